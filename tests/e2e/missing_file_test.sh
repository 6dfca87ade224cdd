#!/bin/bash
# With no save file, an empty one, or a link to nothing, an editing session
# (key 2) and the reserve tool (key 3) end the program with status 1, the
# missing-file line on standard output and the file and the cause on
# standard error. Nothing
# is created, also in a folder the player may not write; an empty file that
# was there stays. The window keeps that last screen until it is dismissed by
# a key, a click, a close request or the box that says why, so the line can
# be read; only then does the program exit. The folder is named on the
# command line, so nothing asks for another.
. "$(dirname "$0")/lib.sh"

start_x_server
expected="Unable to find SAVE7.GAM file.  Are we in the right directory?"

# The screen the scripted host ends on, for each key.
for key in 2 3; do
  mkdir -p "$E2E_WORK/reference-$key"
  printf 'key %s\n' "$key" >"$E2E_WORK/reference-$key.script"
  "$QVSEDIT_RUN" --dir "$E2E_WORK/reference-$key" --png "$E2E_WORK/missing-file-$key.png" \
    "$E2E_WORK/reference-$key.script" >"$E2E_WORK/reference-$key.report" || true
  grep -qx "end: missing-file" "$E2E_WORK/reference-$key.report" ||
    fail "the scripted host did not end by the missing file on key $key"
done

dismiss() {
  # Windows' box is modal: the window takes no key, click or close while
  # it shows, so there the box is what ends the hold.
  if [ -n "${QVS_WINDOWS_EXE:-}" ]; then
    answer_failure_box
    return
  fi
  case $1 in
    key) xdotool key space ;;
    click) xdotool click 1 ;;
    close) "$QVS_X11_PROBE" close "$WIN" || fail "could not send the close request" ;;
    box) answer_failure_box ;;
  esac
}

cases="
2 absent key
2 empty click
3 absent close
3 empty key
2 absent box
3 read-only key
2 dangling key
3 dangling click
"
while read -r key file how; do
  [ -n "$key" ] || continue
  # A link to nothing is a POSIX folder's; Wine's drive takes none.
  [ "$file" = dangling ] && [ -n "${QVS_WINDOWS_EXE:-}" ] && continue
  dir="$E2E_WORK/key$key-$file"
  mkdir -p "$dir"
  [ "$file" = empty ] && : >"$dir/save7.gam"
  [ "$file" = dangling ] && ln -s "$dir/elsewhere/SAVE7.GAM" "$dir/SAVE7.GAM"
  [ "$file" = read-only ] && chmod 555 "$dir"

  start_editor "$dir" .
  xdotool key "$key"
  expect_screen "$E2E_WORK/missing-file-$key.png"
  sleep 0.5
  kill -0 "$APP_PID" 2>/dev/null || fail "key $key, file $file: the window closed before it was dismissed"
  expect_screen "$E2E_WORK/missing-file-$key.png"
  dismiss "$how"
  wait_editor_exit

  [ "$APP_STATUS" -eq 1 ] || fail "key $key, file $file: status $APP_STATUS, not 1"
  [ "$(cat "$E2E_WORK/stdout")" = "$expected" ] ||
    fail "key $key, file $file: standard output is '$(cat "$E2E_WORK/stdout")'"
  listing=$(cd "$dir" && ls -A)
  case $file in
    absent | read-only)
      [ -z "$listing" ] || fail "key $key, no file: the folder holds '$listing', not nothing"
      why="qvsedit: SAVE7.GAM: ${E2E_MISSING_FILE_REASON:-No such file or directory}"
      ;;
    empty)
      [ "$listing" = save7.gam ] || fail "key $key, empty file: the folder holds '$listing'"
      [ ! -s "$dir/$listing" ] || fail "key $key, empty file: $listing is not empty"
      why="qvsedit: save7.gam: the file is empty"
      ;;
    dangling)
      if [ "$listing" != SAVE7.GAM ] || [ ! -L "$dir/SAVE7.GAM" ] || [ -e "$dir/elsewhere" ]; then
        fail "key $key, a link to nothing: the folder holds '$listing'"
      fi
      why="qvsedit: SAVE7.GAM: a symbolic link to a file that does not exist"
      ;;
  esac
  [ "$(cat "$E2E_WORK/stderr")" = "$why" ] ||
    fail "key $key, file $file: standard error is '$(cat "$E2E_WORK/stderr")', not '$why'"
  note "key $key with the file $file: the screen held until a $how, the line on standard output, status 1"
done <<<"$cases"

# A stop signal while the screen is held dismisses it too; the program has
# ended by then, so its status and its line stand.
dir="$E2E_WORK/signal-while-held"
mkdir -p "$dir"
# (Not for a Windows program under Wine, E2E_NO_POSIX_SIGNALS: there
# SIGTERM is Wine's, and ends the process as Windows ends one.)
if [ -z "${E2E_NO_POSIX_SIGNALS:-}" ]; then
  start_editor "$dir" .
  xdotool key 2
  expect_screen "$E2E_WORK/missing-file-2.png"
  kill -s TERM "$APP_PID"
  wait_editor_exit
  [ "$APP_STATUS" -eq 1 ] || fail "SIGTERM while held: status $APP_STATUS, not 1"
  [ "$(cat "$E2E_WORK/stdout")" = "$expected" ] ||
    fail "SIGTERM while held: standard output is '$(cat "$E2E_WORK/stdout")'"
  note "SIGTERM while the screen is held: the program's status 1 and its line"
fi

# The same end with standard output a pipe nobody reads any more, as in
# `qvsedit | true`: the line cannot be printed, which is an error said on
# standard error (status 1), not the end of the process by SIGPIPE (141).
dir="$E2E_WORK/broken-pipe"
mkdir -p "$dir"
(cd "$dir" && exec "$QVSEDIT" .) 2>"$E2E_WORK/stderr" > >(exit 0) &
APP_PID=$!
echo "$APP_PID" >"$E2E_WORK/app.pid"
WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "broken pipe: no QVSEDIT window"
xdotool windowfocus "$WIN" 2>/dev/null || true
expect_screen "$(menu_picture)"
xdotool key 2
expect_screen "$E2E_WORK/missing-file-2.png"
dismiss key
wait_editor_exit
[ "$APP_STATUS" -eq 1 ] || fail "broken pipe: status $APP_STATUS, not 1"
grep -q "^qvsedit: cannot write the last screen to standard output" "$E2E_WORK/stderr" ||
  fail "broken pipe: standard error is '$(cat "$E2E_WORK/stderr")'"
note "standard output a broken pipe: status 1 and the reason on standard error, no SIGPIPE"
