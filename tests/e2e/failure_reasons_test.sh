#!/bin/bash
# Every failure end says why on standard error, in one line naming the file
# and the cause, while the window shows the program's four lines: a file too
# short for a saved game, and a save file replaced or removed since it was
# read (in a session and in the reserve tool), which is then not written at
# all. (A reserve total out of range is refused: tests/e2e/dead_ends_test.sh.)
. "$(dirname "$0")/lib.sh"

start_x_server
expected_error_screen=$E2E_WORK/error-lines.png

# The four lines as the scripted host shows them.
mkdir -p "$E2E_WORK/no-vga"
printf 'key 2\nwait 100\nsnap %s\n' "$expected_error_screen" >"$E2E_WORK/no-vga/script"
"$QVSEDIT_RUN" --no-vga --dir "$E2E_WORK/no-vga" "$E2E_WORK/no-vga/script" >/dev/null 2>&1 ||
  fail "qvsedit-run could not show the error lines"

# Ends the failing run: the four lines, the reason $2 on standard error
# and in a box at once, before any key; the box closed, the screen still
# waits, then its key (or, with END=close, the window's close) ends it
# with status 1. $1 names the case.
expect_failure_end() {
  expect_screen "$expected_error_screen"
  [ "$(cat "$E2E_WORK/stderr")" = "$2" ] || fail "$1: standard error is '$(cat "$E2E_WORK/stderr")', not '$2'"
  answer_failure_box
  sleep 0.3
  kill -0 "$APP_PID" 2>/dev/null || fail "$1: the failure screen did not wait for its key"
  expect_screen "$expected_error_screen"
  if [ "${END:-key}" = close ]; then
    "$QVS_X11_PROBE" close "$WIN" || fail "$1: could not send the close request"
  else
    xdotool key x
  fi
  wait_editor_exit
  [ "$APP_STATUS" -eq 1 ] || fail "$1: status $APP_STATUS, not 1"
  grep -q "^This program requires a VGA adapter" "$E2E_WORK/stdout" || fail "$1: the last screen was not printed"
}

# A file that ends before the star count.
game=$(make_game_dir short)
head -c 30000 "$game/SAVE7.GAM" >"$game/short" && mv "$game/short" "$game/SAVE7.GAM"
cp "$game/SAVE7.GAM" "$E2E_WORK/short.original"
start_editor "$game"
xdotool key 2
END=close expect_failure_end "short file" "qvsedit: SAVE7.GAM: 30000 bytes, too short for a saved game"
cmp -s "$game/SAVE7.GAM" "$E2E_WORK/short.original" || fail "short file: SAVE7.GAM changed"
note "a short file: the four lines, its length on standard error, status 1 though the window was closed"

# The file swapped between reading and writing: by another file moved onto
# its name, or removed; in a session before S, and in the reserve tool
# before the amount is entered.
for swap in moved removed; do
  for writer in session reserve; do
    case_name="$writer-$swap"
    game=$(make_game_dir "$case_name")
    cp "$game/SAVE7.GAM" "$E2E_WORK/$case_name.original"
    start_editor "$game"
    if [ "$writer" = session ]; then
      read -r px py <<<"$(star_pixel "$game/SAVE7.GAM" 1)"
      printf 'key 2\nscreen map\nclick %s %s\nclick 560 %s\ntype 77\nkey Enter\nscreen edited\n' \
        "$px" "$py" "$(row_y 4)" >"$E2E_WORK/$case_name.session"
      reference_run "$E2E_WORK/$case_name.session" "$game" "$E2E_WORK/$case_name.reference"
      play_in_window "$E2E_WORK/$case_name.session" "$E2E_WORK/$case_name.reference"
    else
      xdotool key 3
      sleep 0.5
    fi
    ln "$game/SAVE7.GAM" "$E2E_WORK/$case_name.read"  # the file that was read, kept
    if [ "$swap" = moved ]; then
      head -c 58071 /dev/zero >"$game/new"
      mv "$game/new" "$game/SAVE7.GAM"
    else
      rm "$game/SAVE7.GAM"
    fi
    if [ "$writer" = session ]; then xdotool key S; else xdotool type --delay 60 5 && xdotool key Return; fi
    expect_failure_end "$case_name" "qvsedit: SAVE7.GAM was replaced since it was read; nothing written"
    cmp -s "$E2E_WORK/$case_name.read" "$E2E_WORK/$case_name.original" || fail "$case_name: the file that was read was written"
    if [ "$swap" = moved ]; then
      cmp -s "$game/SAVE7.GAM" <(head -c 58071 /dev/zero) || fail "$case_name: the new SAVE7.GAM was written"
      [ "$(cd "$game" && ls -A)" = SAVE7.GAM ] || fail "$case_name: the folder holds $(cd "$game" && ls -A)"
    else
      [ -z "$(cd "$game" && ls -A)" ] || fail "$case_name: the folder holds $(cd "$game" && ls -A)"
    fi
    note "$writer, SAVE7.GAM $swap meanwhile: nothing written, the reason on standard error"
  done
done
