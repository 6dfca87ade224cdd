#!/bin/bash
# The game saves its turn in place (same file, new bytes) while the window
# has the galaxy loaded and edited: S then writes nothing, takes the
# failure end with status 1, and standard error says why; the game's file
# stays as the game left it, and no backup is made of it.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)

write_editing_session "$game" >"$E2E_WORK/session"
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"

start_editor "$game"
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"

# The game's save: a byte of the first star's record rewritten in place.
printf '\x55' | dd of="$game/SAVE7.GAM" bs=1 seek=100 conv=notrunc status=none
cp "$game/SAVE7.GAM" "$E2E_WORK/the-games.gam"

xdotool key s
answer_failure_box  # at once, over the failure screen
xdotool key space   # the failure screen's own key
wait_editor_exit

[ "$APP_STATUS" -eq 1 ] || fail "S over a file the game rewrote ended with status $APP_STATUS, not 1"
said="qvsedit: SAVE7.GAM changed since it was read (saved by the game or another program); nothing written"
[ "$(cat "$E2E_WORK/stderr")" = "$said" ] || fail "standard error is '$(cat "$E2E_WORK/stderr")', not '$said'"
cmp -s "$game/SAVE7.GAM" "$E2E_WORK/the-games.gam" || fail "the editor wrote into the game's newer file"
[ ! -e "$game/SAVE7.BAK" ] || fail "a backup was made of a file that was not saved"
[ ! -e "$game/SAVE7.JNL" ] || fail "a journal was left though nothing was written"
note "S after the game's in-place save: status 1, the reason on standard error, the game's file untouched"
