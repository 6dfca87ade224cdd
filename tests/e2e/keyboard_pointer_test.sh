#!/bin/bash
# The mouse worked from the keyboard, in the real window with no pointer
# event at all: PageDown goes to star 1 and Enter selects it; the arrows
# reach its name row and Enter opens the entry; a new name is typed;
# PageDown, Shift+Enter, the arrows and Enter move the star; S saves. Each
# screen on the way is the one the same edit made with clicks shows, and
# SAVE7.GAM ends byte for byte as those clicks leave it.
. "$(dirname "$0")/lib.sh"

start_x_server
game=$(make_game_dir game)
gamefile=$game/SAVE7.GAM
read -r s1x s1y <<<"$(star_pixel "$gamefile" 1)" || fail "no star 1 in $gamefile"
read -r fx fy <<<"$(free_place "$gamefile" 1 25)" || fail "no free place on the map of $gamefile"
name_y=$(row_y 2)

# The arrow keys that take the pointer from ($1, $2) to ($3, $4): tens
# with Shift, then ones.
arrow_keys() {
  local dx=$(($3 - $1)) dy=$(($4 - $2)) keys=()
  local h=Right v=Down
  [ "$dx" -lt 0 ] && h=Left dx=$((-dx))
  [ "$dy" -lt 0 ] && v=Up dy=$((-dy))
  for ((i = 0; i < dx / 10; i++)); do keys+=("Shift+$h"); done
  for ((i = 0; i < dx % 10; i++)); do keys+=("$h"); done
  for ((i = 0; i < dy / 10; i++)); do keys+=("Shift+$v"); done
  for ((i = 0; i < dy % 10; i++)); do keys+=("$v"); done
  [ ${#keys[@]} -eq 0 ] || echo "key ${keys[*]}"
}

cat >"$E2E_WORK/clicks" <<SESSION
key 2
screen map
click $s1x $s1y
screen star-1-selected
click 560 $name_y
type Nova
key Enter
screen renamed-nova
click $s1x $s1y right
screen move-prompt
click $fx $fy
screen star-1-moved
key s
screen saved
key Space
SESSION
reference_run "$E2E_WORK/clicks" "$game" "$E2E_WORK/reference"
grep -qx "end: quit" "$E2E_WORK/reference/report" ||
  fail "the scripted host did not quit after S: $(head -1 "$E2E_WORK/reference/report")"

{
  echo "key 2"
  echo "screen map"
  echo "key PageDown Enter"
  echo "pointer-at $s1x,$s1y"
  echo "screen star-1-selected"
  arrow_keys "$s1x" "$s1y" 560 "$name_y"
  echo "key Enter"
  echo "type Nova"
  echo "key Enter"
  echo "pointer-at 560,$name_y"
  echo "screen renamed-nova"
  echo "key PageDown Shift+Enter"
  echo "pointer-at $s1x,$s1y"
  echo "screen move-prompt"
  arrow_keys "$s1x" "$s1y" "$fx" "$fy"
  echo "key Enter"
  echo "pointer-at $fx,$fy"
  echo "screen star-1-moved"
  echo "key s"
  echo "screen saved"
  echo "key Space"
} >"$E2E_WORK/keys"

start_editor "$game"
play_in_window "$E2E_WORK/keys" "$E2E_WORK/reference"
wait_editor_exit

[ "$APP_STATUS" -eq 0 ] || fail "S ended with status $APP_STATUS, not 0"
if ! cmp "$gamefile" "$E2E_WORK/reference/game/SAVE7.GAM"; then
  cmp -l "$gamefile" "$E2E_WORK/reference/game/SAVE7.GAM" | head -20 >&2
  fail "SAVE7.GAM edited from the keyboard differs from the one edited with clicks (byte, keys, clicks above)"
fi
note "keys only: every screen and SAVE7.GAM byte for byte as with clicks"
