#!/bin/bash
# With no save file, or an empty one, an editing session (key 2) and the
# reserve tool (key 3) end the program with status 1, the missing-file line
# on standard output and the file and the cause on standard error. The
# empty SAVE7.GAM the open creates is removed again; an empty file that was
# there stays.
. "$(dirname "$0")/lib.sh"

start_x_server
expected="Unable to find SAVE7.GAM file.  Are we in the right directory?"

cases="
2 absent
2 empty
3 absent
3 empty
"
while read -r key file; do
  [ -n "$key" ] || continue
  dir="$E2E_WORK/key$key-$file"
  mkdir -p "$dir"
  [ "$file" = empty ] && : >"$dir/save7.gam"

  start_editor "$dir"
  xdotool key "$key"
  wait_editor_exit

  [ "$APP_STATUS" -eq 1 ] || fail "key $key, file $file: status $APP_STATUS, not 1"
  [ "$(cat "$E2E_WORK/stdout")" = "$expected" ] ||
    fail "key $key, file $file: standard output is '$(cat "$E2E_WORK/stdout")'"
  listing=$(cd "$dir" && ls -A)
  case $file in
    absent)
      [ -z "$listing" ] || fail "key $key, no file: the folder holds '$listing', not nothing"
      why="qvsedit: SAVE7.GAM: No such file or directory"
      ;;
    empty)
      [ "$listing" = save7.gam ] || fail "key $key, empty file: the folder holds '$listing'"
      [ ! -s "$dir/$listing" ] || fail "key $key, empty file: $listing is not empty"
      why="qvsedit: save7.gam: the file is empty"
      ;;
  esac
  [ "$(cat "$E2E_WORK/stderr")" = "$why" ] ||
    fail "key $key, file $file: standard error is '$(cat "$E2E_WORK/stderr")', not '$why'"
  note "key $key with the file $file: the line on standard output, status 1"
done <<<"$cases"

# The same end with standard output a pipe nobody reads any more, as in
# `qvsedit | true`: the line cannot be printed, which is an error said on
# standard error (status 1), not the end of the process by SIGPIPE (141).
dir="$E2E_WORK/broken-pipe"
mkdir -p "$dir"
(cd "$dir" && exec "$QVSEDIT") 2>"$E2E_WORK/stderr" > >(exit 0) &
APP_PID=$!
echo "$APP_PID" >"$E2E_WORK/app.pid"
WIN=$("$QVS_X11_PROBE" window QVSEDIT 10000) || fail "broken pipe: no QVSEDIT window"
xdotool windowfocus "$WIN" 2>/dev/null || true
expect_screen "$(menu_picture)"
xdotool key 2
wait_editor_exit
[ "$APP_STATUS" -eq 1 ] || fail "broken pipe: status $APP_STATUS, not 1"
grep -q "^qvsedit: cannot write the last screen to standard output" "$E2E_WORK/stderr" ||
  fail "broken pipe: standard error is '$(cat "$E2E_WORK/stderr")'"
note "standard output a broken pipe: status 1 and the reason on standard error, no SIGPIPE"
