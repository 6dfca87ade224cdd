#!/bin/bash
# Menu key 3 in the real window: the amount typed with the keyboard
# (Backspace included) is added to the reserve, the screens are the
# scripted host's, and the file ends byte for byte as the scripted host
# leaves it, with the file as it was in SAVE7.BAK; with --no-backup, the
# same without SAVE7.BAK.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
cp "$game/SAVE7.GAM" "$E2E_WORK/original.gam"

cat >"$E2E_WORK/session" <<'SESSION'
screen menu
key 3
screen reserve
type 12345
key Backspace Backspace
key Enter
wait 2500
screen reserve-total
key Enter
screen menu-again
key 5
SESSION
reference_run "$E2E_WORK/session" "$game" "$E2E_WORK/reference"
grep -qx "end: quit" "$E2E_WORK/reference/report" || fail "the scripted host did not quit with key 5"
! cmp -s "$E2E_WORK/reference/game/SAVE7.GAM" "$E2E_WORK/original.gam" ||
  fail "the scripted run changed nothing; the test would prove nothing"

start_editor "$game"
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"
wait_editor_exit

[ "$APP_STATUS" -eq 0 ] || fail "key 5 after the reserve ended with status $APP_STATUS"
cmp "$game/SAVE7.GAM" "$E2E_WORK/reference/game/SAVE7.GAM" ||
  fail "SAVE7.GAM after the reserve differs from the scripted host's"
cmp "$game/SAVE7.BAK" "$E2E_WORK/original.gam" || fail "SAVE7.BAK is not the file as it was before the reserve's write"
note "reserve: SAVE7.GAM byte for byte as the scripted host wrote it, the old file in SAVE7.BAK"

# With --no-backup the same session writes the same, and makes no backup.
rm "$game/SAVE7.BAK"
cp "$E2E_WORK/original.gam" "$game/SAVE7.GAM"
start_editor "$game" --no-backup
play_in_window "$E2E_WORK/session" "$E2E_WORK/reference"
wait_editor_exit
[ "$APP_STATUS" -eq 0 ] || fail "--no-backup: key 5 after the reserve ended with status $APP_STATUS"
cmp "$game/SAVE7.GAM" "$E2E_WORK/reference/game/SAVE7.GAM" || fail "--no-backup: SAVE7.GAM differs from the scripted host's"
[ ! -e "$game/SAVE7.BAK" ] || fail "--no-backup made SAVE7.BAK"
note "reserve with --no-backup: the same SAVE7.GAM, no SAVE7.BAK"
