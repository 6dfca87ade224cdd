#!/bin/bash
# A whole editing session in the real window, ended with S and a key:
# every screen on the way is the scripted host's, pixel for pixel, and
# SAVE7.GAM ends byte for byte as the scripted host leaves it after the
# same actions.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original.gam"

write_editing_session "$game" >"$E2E_WORK/session"
{
  cat "$E2E_WORK/session"
  printf '%s\n' "key s" "screen saved" "key Space"
} >"$E2E_WORK/session-and-save"
reference_run "$E2E_WORK/session-and-save" "$game" "$E2E_WORK/reference"
grep -qx "end: quit" "$E2E_WORK/reference/report" ||
  fail "the scripted host did not quit after S: $(head -1 "$E2E_WORK/reference/report")"
! cmp -s "$E2E_WORK/reference/game/SAVE7.GAM" "$E2E_WORK/original.gam" ||
  fail "the scripted session saved nothing; the test would prove nothing"

start_editor "$game"
play_in_window "$E2E_WORK/session-and-save" "$E2E_WORK/reference"
wait_editor_exit

[ "$APP_STATUS" -eq 0 ] || fail "S ended with status $APP_STATUS, not 0"
[ ! -s "$E2E_WORK/stdout" ] || fail "S left text on the screen: $(cat "$E2E_WORK/stdout")"
if ! cmp "$game/SAVE7.GAM" "$E2E_WORK/reference/game/SAVE7.GAM"; then
  cmp -l "$game/SAVE7.GAM" "$E2E_WORK/reference/game/SAVE7.GAM" | head -20 >&2
  fail "SAVE7.GAM saved in the window differs from the scripted host's (byte, window, script above)"
fi
[ "$(stat -c %s "$game/SAVE7.GAM")" -eq "$(stat -c %s "$E2E_WORK/original.gam")" ] ||
  fail "saving changed the file's length"
cmp "$game/SAVE7.BAK" "$E2E_WORK/original.gam" || fail "SAVE7.BAK is not the file as it was before S"
note "S: status 0, SAVE7.GAM byte for byte as the scripted host saved it, the old file in SAVE7.BAK"
