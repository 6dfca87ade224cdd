# shellcheck shell=bash
# Sourced by the window tests: an X server of their own, the real qvsedit
# in a scratch folder, real X input, and the cleaning up of everything
# started here, however the test ends.
#
# Needs from the environment (CTest sets them): QVSEDIT, QVSEDIT_RUN,
# QVSEDIT_SAMPLE, QVS_X11_PROBE, and E2E_WORK, a folder of the test's own
# that is emptied first and left behind for a look after a failure.

set -eu

: "${QVSEDIT:?}" "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${QVS_X11_PROBE:?}" "${E2E_WORK:?}"

# Waits are bounded so that the test, not CTest's timeout, ends a hang and
# the clean-up below still runs.
SCREEN_TIMEOUT_MS=${SCREEN_TIMEOUT_MS:-15000}
EXIT_TIMEOUT_S=${EXIT_TIMEOUT_S:-15}

XVFB_PID=""
WM_PID=""
APP_PID=""
WATCHDOG_PID=""
WIN=""

rm -rf "$E2E_WORK"
mkdir -p "$E2E_WORK"
# The settings the editor remembers are the test's own, fresh each time.
XDG_CONFIG_HOME=$E2E_WORK/config
export XDG_CONFIG_HOME

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_WORK/stderr" ]; then
    echo "qvsedit's standard error:" >&2
    tail -n 20 "$E2E_WORK/stderr" >&2
  fi
  exit 1
}

note() {
  echo "-- $*"
}

cleanup() {
  status=$?
  trap - EXIT
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
  fi
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "$WATCHDOG_PID" ]; then
    kill "$WATCHDOG_PID" 2>/dev/null || true
    wait "$WATCHDOG_PID" 2>/dev/null || true
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Should this shell be killed outright (CTest's timeout sends SIGKILL), the
# watchdog still ends the X server and the editor it started.
# One per test, however many X servers it starts in turn; it reads what
# to end from the files, so it ends what runs last.
start_watchdog() {
  [ -z "$WATCHDOG_PID" ] || return 0
  test_pid=$$
  (
    trap - EXIT
    while kill -0 "$test_pid" 2>/dev/null; do sleep 1; done
    for f in app wm xvfb; do
      [ -s "$E2E_WORK/$f.pid" ] && kill "$(cat "$E2E_WORK/$f.pid")" 2>/dev/null
    done
  ) >/dev/null 2>&1 &
  WATCHDOG_PID=$!
}

# An X server on a display number it picks itself among the free ones, so
# tests run side by side; 800x600 unless told another size.
start_x_server() {
  size=${1:-800x600}
  : >"$E2E_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$E2E_WORK/display" >"$E2E_WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  echo "$XVFB_PID" >"$E2E_WORK/xvfb.pid"
  for _ in $(seq 100); do
    [ -s "$E2E_WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
    sleep 0.1
  done
  [ -s "$E2E_WORK/display" ] || fail "Xvfb gave no display number within 10 s"
  DISPLAY=":$(tr -dc 0-9 <"$E2E_WORK/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  # The editor has no sound to give here; SDL falls back to silence.
  export SDL_AUDIODRIVER=dummy
  start_watchdog
  note "X server on $DISPLAY ($size)"
}

# Ends the X server (for a test that goes on with another).
stop_x_server() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  : >"$E2E_WORK/xvfb.pid"
}

# A window manager (openbox, as small as they come) on the X server: it
# frames windows, gives them the focus, honours size limits and full
# screen requests. Waits until it has taken over the screen.
start_window_manager() {
  command -v openbox >/dev/null || fail "openbox is not installed (tools/install-deps test)"
  mkdir -p "$E2E_WORK/wm-config"
  XDG_CONFIG_HOME="$E2E_WORK/wm-config" openbox --sm-disable >"$E2E_WORK/wm.log" 2>&1 &
  WM_PID=$!
  echo "$WM_PID" >"$E2E_WORK/wm.pid"
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$E2E_WORK/wm.log")"
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    fail "openbox did not take over the screen within 10 s"
  note "window manager openbox (pid $WM_PID)"
}

stop_window_manager() {
  [ -n "$WM_PID" ] || return 0
  kill "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=""
  : >"$E2E_WORK/wm.pid"
}

# The window's size inside its frame, as "WxH".
window_size() {
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  echo "${WIDTH}x$HEIGHT"
}

# Waits until the window's size is $1 (the window manager and the X
# server answer a resize or full screen request in their own time).
expect_window_size() {
  for _ in $(seq 100); do
    [ "$(window_size)" = "$1" ] && { note "window is $1"; return 0; }
    sleep 0.05
  done
  fail "the window is $(window_size), not $1"
}

# Waits until the window's title is $1.
expect_title() {
  for _ in $(seq 100); do
    [ "$("$QVS_X11_PROBE" title "$WIN")" = "$1" ] && { note "title is '$1'"; return 0; }
    sleep 0.05
  done
  fail "the window's title is '$("$QVS_X11_PROBE" title "$WIN")', not '$1'"
}

# A scratch game directory holding the sample galaxy; prints its path.
make_game_dir() {
  dir="$E2E_WORK/$1"
  mkdir -p "$dir"
  "$QVSEDIT_SAMPLE" "$dir" >/dev/null || fail "qvsedit-sample could not write into $dir"
  echo "$dir"
}

# Starts qvsedit in the directory $1, with the arguments after it, and
# finds its window. Each start is a first one (--no-settings), unless
# E2E_SETTINGS=1 lets it read and write the test's own settings.
start_editor() {
  app_dir=$1
  shift
  [ "${E2E_SETTINGS:-0}" = 1 ] || set -- --no-settings "$@"
  (cd "$app_dir" && exec "$QVSEDIT" "$@") >"$E2E_WORK/stdout" 2>"$E2E_WORK/stderr" &
  APP_PID=$!
  echo "$APP_PID" >"$E2E_WORK/app.pid"
  # Generous: a first start under Wine on a loaded two-core machine can
  # take longer than ten seconds; a start that works is not slowed.
  WIN=$("$QVS_X11_PROBE" window QVSEDIT 30000) ||
    fail "no QVSEDIT window; stderr: $(cat "$E2E_WORK/stderr")"
  # No window manager gives the focus; keys go to the focused window.
  xdotool windowfocus "$WIN" 2>/dev/null || true
  xdotool mousemove --window "$WIN" 320 470
  note "qvsedit (pid $APP_PID) shows window $WIN"
  # Keys typed while the window is still being set up can be lost, as for
  # any program; a person sees the menu before typing, and so does the test.
  menu=$(menu_picture)
  expect_screen "$menu"
}

# The menu as the scripted host shows it, made once per test.
menu_picture() {
  picture=$E2E_WORK/menu-at-start.png
  if [ ! -s "$picture" ]; then
    mkdir -p "$E2E_WORK/menu-at-start"
    printf 'snap %s\n' "$picture" >"$E2E_WORK/menu-at-start/script"
    "$QVSEDIT_RUN" --dir "$E2E_WORK/menu-at-start" "$E2E_WORK/menu-at-start/script" >/dev/null ||
      fail "qvsedit-run could not show the menu"
  fi
  echo "$picture"
}

# The question asked before closing over unsaved changes: waits for its
# window and sets BOX.
find_close_question() {
  BOX=$("$QVS_X11_PROBE" window "Unsaved changes" 10000) || fail "no question before closing"
  note "the close question shows (window $BOX)"
}

# Waits for the box that says why the program failed, and closes it with
# its one button (Return).
answer_failure_box() {
  FAILURE_BOX=$("$QVS_X11_PROBE" window "QVSEDIT failed" 10000) || fail "no box saying why it failed"
  note "the failure box shows (window $FAILURE_BOX)"
  sleep 0.2
  xdotool windowfocus "$FAILURE_BOX" 2>/dev/null || true
  sleep 0.1
  xdotool key Return
  "$QVS_X11_PROBE" gone "QVSEDIT failed" 5000 || fail "the failure box stays once answered"
  # The window may still wait for its key: the keyboard back to it (Wine
  # gives it back on a click, which the program's key wait ignores).
  sleep 0.2
  [ -z "${WIN:-}" ] || xdotool windowfocus "$WIN" 2>/dev/null || true
  if [ -n "${QVS_WINDOWS_EXE:-}" ] && [ -n "${WIN:-}" ]; then
    xdotool mousemove --window "$WIN" 320 240 click 1 2>/dev/null || true
    sleep 0.3
  fi
}

# Clicks button $1 (1 = Discard changes, 2 = Keep editing, 3 = Save and
# quit, offered where the editing loop waits) of the question; with $2,
# first checks it shows that many buttons. Sets BUTTONS to the count.
click_close_question() {
  if [ -n "${QVS_WINDOWS_EXE:-}" ]; then
    # Windows draws the box itself, in its own look: answer it by keyboard.
    # Keep editing has the focus; Shift+Tab goes to Discard changes, Tab
    # to Save and quit.
    sleep 0.5
    xdotool windowfocus "$BOX" 2>/dev/null || true
    case $1 in
      1) xdotool key shift+Tab; sleep 0.1; xdotool key space ;;
      3) xdotool key Tab; sleep 0.1; xdotool key space ;;
      *) xdotool key Return ;;
    esac
    return 0
  fi
  buttons="" last=""
  for _ in $(seq 100); do
    buttons=$("$QVS_X11_PROBE" buttons "$BOX" 2>/dev/null) || buttons=""
    # Drawn whole: the same two or three buttons twice running.
    if [ -n "$buttons" ] && [ "$buttons" = "$last" ] && [ "$(echo "$buttons" | wc -l)" -ge 2 ]; then break; fi
    last=$buttons
    sleep 0.05
  done
  BUTTONS=$(echo "$buttons" | wc -l)
  [ "$BUTTONS" -ge 2 ] || fail "the close question shows no buttons to click: $buttons"
  [ -z "${2:-}" ] || [ "$BUTTONS" -eq "$2" ] || fail "the close question shows $BUTTONS buttons, not $2"
  [ "$1" -le "$BUTTONS" ] || fail "the close question has no button $1 of $BUTTONS"
  read -r bx by bw bh <<<"$(echo "$buttons" | sed -n "${1}p")"
  xdotool mousemove --window "$BOX" $((bx + bw / 2)) $((by + bh / 2))
  sleep 0.1
  xdotool click 1
}

# Waits for the editor to end by itself and sets APP_STATUS.
# shellcheck disable=SC2034  # APP_STATUS is read by the tests
wait_editor_exit() {
  for _ in $(seq $((EXIT_TIMEOUT_S * 20))); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      APP_STATUS=0
      wait "$APP_PID" || APP_STATUS=$?
      APP_PID=""
      : >"$E2E_WORK/app.pid"
      return 0
    fi
    sleep 0.05
  done
  fail "qvsedit still runs $EXIT_TIMEOUT_S s after it should have ended"
}

# Waits until the window shows the picture $1 (a PNG of the scripted host)
# scaled as the window scales it (SCALE=fill for filling the window); the
# area under the pointer aside.
expect_screen() {
  name=$(basename "$1" .png)
  fill=""
  [ "${SCALE:-whole}" = fill ] && fill=--fill
  # A pointer moved from the keyboard is drawn where POINTER_AT says.
  [ -n "${POINTER_AT:-}" ] && fill="$fill --pointer-at $POINTER_AT"
  # shellcheck disable=SC2086
  "$QVS_X11_PROBE" match $fill "$WIN" "$1" "$SCREEN_TIMEOUT_MS" "$E2E_WORK/actual-$name.png" ||
    fail "the window does not show the scripted host's '$name' screen (compare $1 with $E2E_WORK/actual-$name.png)"
  note "screen matches $name"
}

# --- One session, two hosts ------------------------------------------------
# A session is written once in the scripted host's own language, plus one
# line of its own: "screen NAME", a moment at which both hosts must show
# the same picture. to_script turns it into a qvsedit-run script (a snap of
# NAME.png into the folder $2); play_in_window performs it with real X
# input and checks each screen against those snaps. A line "pointer-at
# X,Y" (window only) says where keys have put the pointer, for the screens
# that follow.

to_script() {
  awk -v refs="$2" '
    $1 == "screen" { print "wait 100"; print "snap " refs "/" $2 ".png"; next }
    { print }
  ' "$1"
}

x_key_name() {
  case $1 in
    Shift+*) echo "shift+$(x_key_name "${1#Shift+}")" ;;
    Menu) echo Menu ;;
    Enter) echo Return ;;
    Backspace) echo BackSpace ;;
    Space) echo space ;;
    Escape | Tab | Up | Down | Left | Right | Home | End | Insert | Delete) echo "$1" ;;
    PageUp) echo Prior ;;
    PageDown) echo Next ;;
    F[0-9] | F1[0-2]) echo "$1" ;;
    ?) printf '%s\n' "$1" ;;
    *) fail "no X key for '$1'" ;;
  esac
}

x_button() {
  case ${1:-left} in
    left) echo 1 ;;
    middle) echo 2 ;;
    right) echo 3 ;;
    *) fail "no X button for '$1'" ;;
  esac
}

# Held long enough for any poll to see it: the program reads the buttons'
# state, as a DOS mouse driver reports it, not a queue of clicks.
HOLD_S=0.15

play_in_window() {
  refs=$2
  while IFS= read -r line || [ -n "$line" ]; do
    # shellcheck disable=SC2086
    set -- $line
    [ $# -eq 0 ] && continue
    case $1 in
      \#*) ;;
      screen) expect_screen "$refs/$2.png" ;;
      pointer-at) POINTER_AT=$2 ;;
      key)
        shift
        for k in "$@"; do xdotool key "$(x_key_name "$k")"; sleep 0.05; done
        ;;
      type) xdotool type --delay 60 "${line#type }" ;;
      move) xdotool mousemove --window "$WIN" "$2" "$3" ;;
      click)
        xdotool mousemove --window "$WIN" "$2" "$3"
        sleep 0.05
        xdotool mousedown "$(x_button "${4:-left}")"
        sleep "$HOLD_S"
        xdotool mouseup "$(x_button "${4:-left}")"
        sleep 0.05
        ;;
      wait) sleep "$(awk -v ms="$2" 'BEGIN { print ms / 1000 }')" ;;
      *) fail "play_in_window: cannot play '$line'" ;;
    esac
  done <"$1"
}

# Runs the session $1 through qvsedit-run in a copy of the game directory
# $2, leaving its snaps and the file it ends with in $3.
reference_run() {
  session=$1 game=$2 out=$3
  mkdir -p "$out/game"
  cp "$game/SAVE7.GAM" "$out/game/SAVE7.GAM"
  to_script "$session" "$out" >"$out/session.script"
  "$QVSEDIT_RUN" --dir "$out/game" "$out/session.script" >"$out/report" 2>"$out/errors" ||
    fail "qvsedit-run failed on the session: $(cat "$out/errors")"
}

. "$(dirname "${BASH_SOURCE[0]}")/map_geometry.sh"

# The editing session the window tests share, for the galaxy in the game
# directory $1: select star 2, then star 1; environment to Gaia from its
# menu; size typed as 150; the name typed with a Backspace; star 1 picked
# up with the right button and put down on a free place. It leaves the
# editing loop waiting, for the test to end it.
write_editing_session() {
  gamefile=$1/SAVE7.GAM
  read -r s1x s1y <<<"$(star_pixel "$gamefile" 1)" || fail "no star 1 in $gamefile"
  read -r s2x s2y <<<"$(star_pixel "$gamefile" 2)" || fail "no star 2 in $gamefile"
  read -r fx fy <<<"$(free_place "$gamefile" 1 25)" || fail "no free place on the map of $gamefile"
  cat <<SESSION
key 2
screen map
click $s2x $s2y
screen star-2-selected
click $s1x $s1y
screen star-1-selected
click 560 $(row_y 6)
screen environment-menu
click 560 $(row_y 7)
screen environment-gaia
click 560 $(row_y 4)
screen size-entry-open
type 150
key Enter
screen size-150
click 560 $(row_y 2)
type Novx
key Backspace
type a
key Enter
screen renamed-nova
click $s1x $s1y right
screen move-prompt
click $fx $fy
screen star-1-moved
SESSION
}

# The session $1 up to and including its line "screen $2".
session_until() {
  awk -v name="$2" '{ print } $1 == "screen" && $2 == name { found = 1; exit } END { exit !found }' "$1" ||
    fail "no screen '$2' in $1"
}

# Fails unless every thread of the editor besides its own holds every stop
# signal a save holds back (a thread that took one would end the process
# half way through a save); $1 says when, for the messages. Prints how
# many such threads there are, and fails when there are none: the check
# would prove nothing.
expect_threads_hold_stop_signals() {
  others=0
  for status in /proc/"$APP_PID"/task/*/status; do
    tid=$(basename "$(dirname "$status")")
    [ "$tid" = "$APP_PID" ] && continue
    others=$((others + 1))
    name=$(awk '$1 == "Name:" { print $2 }' "$status")
    mask=$(awk '$1 == "SigBlk:" { print $2 }' "$status")
    for signal in HUP INT QUIT USR1 USR2 ALRM TERM; do
      bit=$(($(kill -l "$signal") - 1))
      (((0x$mask >> bit) & 1)) || fail "$1, thread $tid ($name) takes SIG$signal (its blocked set is $mask)"
    done
  done
  [ "$others" -gt 0 ] || fail "$1, no thread besides the program's; the test would prove nothing"
  echo "$others"
}
