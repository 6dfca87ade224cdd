#!/bin/bash
# Closing the window as a window manager's close button does (a
# WM_DELETE_WINDOW request). With nothing unsaved the program ends at once
# with status 0, writes nothing and prints nothing (it did not end by
# itself). With stars changed and not saved (in
# the editing loop after edits, in a choice menu, in a typed entry, with a
# star picked up) it first asks: Discard changes ends it the same way,
# Keep editing (or Escape) goes back to the session as it was, and a
# signal while it asks still ends it at once, the question with it. Where
# the editing loop waits for its key, Save and quit is offered too: it
# saves as S does, shows the save's screen a moment and ends with status 0.
#
# In parts, so they run side by side; E2E_PART names one, unset runs all.
# ctest parts: unchanged discard_in_loop discard_in_editors keep_editing save_and_quit signal_and_manager
. "$(dirname "$0")/lib.sh"

part=${E2E_PART:-all}
parts=$(sed -n 's/^# ctest parts: //p' "$0")
case " all $parts " in
  *" $part "*) ;;
  *) fail "no part '$part' (all $parts)" ;;
esac
wants() { [ "$part" = all ] || [ "$part" = "$1" ]; }

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original.gam"

write_editing_session "$game" >"$E2E_WORK/session"
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

# Plays the session up to the screen $1 in a fresh copy of the game.
play_until() {
  cp "$E2E_WORK/original.gam" "$game/SAVE7.GAM"
  session_until "$E2E_WORK/session" "$1" >"$E2E_WORK/session-$1"
  start_editor "$game"
  play_in_window "$E2E_WORK/session-$1" "$E2E_WORK/reference"
}

# The editor ends with status ${2:-0}, the file and the terminal untouched.
expect_unchanged_exit() {
  wait_editor_exit
  [ "$APP_STATUS" -eq "${2:-0}" ] || fail "$1: closing ended with status $APP_STATUS, not ${2:-0}"
  cmp "$game/SAVE7.GAM" "$E2E_WORK/original.gam" || fail "$1: closing the window changed SAVE7.GAM"
  [ ! -s "$E2E_WORK/stdout" ] || fail "$1: closing the window printed '$(cat "$E2E_WORK/stdout")'"
  note "closed $1: status ${2:-0}, SAVE7.GAM unchanged, nothing printed"
}

# Closed on the text menu: the menu is the program's screen, but the program
# did not end by itself, so it is not printed.
if wants unchanged; then
  cp "$E2E_WORK/original.gam" "$game/SAVE7.GAM"
  start_editor "$game"
  "$QVS_X11_PROBE" close "$WIN" || fail "menu: could not send the close request"
  expect_unchanged_exit "on the menu"
fi

# The screen after which the window is closed, what stands open then,
# whether anything is unsaved, and the part that closes there.
# With the question: its buttons (3 with Save and quit).
moments="
star-2-selected   editing-loop-before-edits  saved    unchanged          -
star-1-moved      editing-loop-after-edits   unsaved  discard_in_loop    3
move-prompt       star-picked-up             unsaved  discard_in_loop    2
environment-menu  choice-menu                unsaved  discard_in_editors 2
size-entry-open   typed-entry                unsaved  discard_in_editors 2
"

while read -r screen what unsaved in_part buttons; do
  [ -n "$screen" ] || continue
  wants "$in_part" || continue
  play_until "$screen"
  "$QVS_X11_PROBE" close "$WIN" || fail "$what: could not send the close request"
  if [ "$unsaved" = unsaved ]; then
    find_close_question
    if [ -n "${QVS_WINDOWS_EXE:-}" ]; then buttons=""; fi  # not counted there
    click_close_question 1 ${buttons:+"$buttons"}
  fi
  expect_unchanged_exit "in the $what"
  "$QVS_X11_PROBE" gone "Unsaved changes" 5000 || fail "$what: the question stays after the end"
done <<<"$moments"

# Keep editing, from the button and from Escape: the session goes on as it
# stood, and S then saves every edit made before the question.
if wants keep_editing; then
  { cat "$E2E_WORK/session"; printf 'key S\nkey x\n'; } >"$E2E_WORK/saved-session"
  mkdir -p "$E2E_WORK/saved-before"
  cp "$E2E_WORK/original.gam" "$E2E_WORK/saved-before/SAVE7.GAM"
  # In a subshell: it sets game= of its own.
  (reference_run "$E2E_WORK/saved-session" "$E2E_WORK/saved-before" "$E2E_WORK/saved")
  for how in button escape; do
    play_until star-1-moved
    "$QVS_X11_PROBE" close "$WIN" || fail "could not send the close request"
    find_close_question
    if [ $how = button ]; then
      click_close_question 2
    else
      xdotool windowfocus "$BOX" 2>/dev/null || true
      sleep 0.1
      xdotool key Escape
    fi
    "$QVS_X11_PROBE" gone "Unsaved changes" 5000 || fail "keep editing ($how): the question stays"
    kill -0 "$APP_PID" 2>/dev/null || fail "keep editing ($how): the editor ended"
    xdotool windowfocus "$WIN" 2>/dev/null || true
    # The pointer is where the box was: a move shows it there.
    xdotool mousemove --window "$WIN" 601 451
    sleep 0.05
    xdotool mousemove --window "$WIN" 600 450
    expect_screen "$E2E_WORK/reference/star-1-moved.png"
    xdotool key S
    sleep 0.3
    xdotool key x
    wait_editor_exit
    [ "$APP_STATUS" -eq 0 ] || fail "keep editing ($how), then S: status $APP_STATUS"
    cmp "$game/SAVE7.GAM" "$E2E_WORK/saved/game/SAVE7.GAM" ||
      fail "keep editing ($how), then S: the file is not the one the session saves"
    note "keep editing ($how): the session went on and S saved every edit"
  done
fi

# Save and quit: the save's own screens, then the end, status 0, with the
# file as S saves it.
if wants save_and_quit; then
  { cat "$E2E_WORK/session"; printf 'key S\nkey x\n'; } >"$E2E_WORK/saved-session"
  mkdir -p "$E2E_WORK/saved-before"
  cp "$E2E_WORK/original.gam" "$E2E_WORK/saved-before/SAVE7.GAM"
  # In a subshell: it sets game= of its own.
  (reference_run "$E2E_WORK/saved-session" "$E2E_WORK/saved-before" "$E2E_WORK/saved")
  play_until star-1-moved
  "$QVS_X11_PROBE" close "$WIN" || fail "could not send the close request"
  find_close_question
  click_close_question 3
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "save and quit: status $APP_STATUS"
  cmp "$game/SAVE7.GAM" "$E2E_WORK/saved/game/SAVE7.GAM" ||
    fail "save and quit: the file is not the one S saves"
  cmp -s "$game/SAVE7.BAK" "$E2E_WORK/original.gam" || fail "save and quit: SAVE7.BAK is not the original"
  "$QVS_X11_PROBE" gone "Unsaved changes" 5000 || fail "save and quit: the question stays after the end"
  note "save and quit: saved as S saves, SAVE7.BAK the original, status 0"
fi

# (Not for a Windows program under Wine, E2E_NO_POSIX_SIGNALS: it has no
# POSIX signals; its console events are tested in the unit tests.)
if wants signal_and_manager && [ -z "${E2E_NO_POSIX_SIGNALS:-}" ]; then
  # A signal while the question waits ends the program at once (with the
  # shell's status for it), and the question goes with it.
  play_until star-1-moved
  "$QVS_X11_PROBE" close "$WIN" || fail "could not send the close request"
  find_close_question
  # The thread that asks holds every signal, as SDL's own threads do: the
  # program's thread takes them (and a save's hold keeps them out).
  asking=0
  for status in /proc/"$APP_PID"/task/*/status; do
    [ "$(basename "$(dirname "$status")")" = "$APP_PID" ] && continue
    mask=$(awk '$1 == "SigBlk:" { print $2 }' "$status")
    for signal in HUP INT TERM; do
      bit=$(($(kill -l "$signal") - 1))
      (((0x$mask >> bit) & 1)) || fail "a thread takes SIG$signal while the question is open"
    done
    asking=$((asking + 1))
  done
  [ "$asking" -gt 0 ] || fail "no thread asks the question"
  kill -s TERM "$APP_PID"
  expect_unchanged_exit "by SIGTERM during the question" 143
  "$QVS_X11_PROBE" gone "Unsaved changes" 5000 || fail "the question outlives the program"
fi

# The same question with a window manager framing both windows.
if wants signal_and_manager; then
  start_window_manager
  play_until move-prompt
  "$QVS_X11_PROBE" close "$WIN" || fail "could not send the close request"
  find_close_question
  click_close_question 1
  expect_unchanged_exit "under a window manager, changes discarded"
fi
