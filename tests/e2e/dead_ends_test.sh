#!/bin/bash
# No dead end in the real window, every screen the scripted host's: a star
# with nowhere to go is not picked up, with the beep, and Q still quits; a
# picked-up star goes back with Escape and S then writes nothing; on a map
# 8000 units wide, stars the pick window alone would miss are selected by
# a click on their drawn centre and saved renamed; in a typed entry, Tab
# is passed over and Escape keeps the old value; and a reserve total past
# 32 bits is refused, the reserve and the file as they were, back to the
# menu.
#
# In parts, so they run side by side; E2E_PART names one, unset runs all.
# ctest parts: nowhere escape_move wide_map entry_escape reserve_past_32_bits
. "$(dirname "$0")/lib.sh"

part=${E2E_PART:-all}
parts=$(sed -n 's/^# ctest parts: //p' "$0")
case " all $parts " in
  *" $part "*) ;;
  *) fail "no part '$part' (all $parts)" ;;
esac
wants() { [ "$part" = all ] || [ "$part" = "$1" ]; }

start_x_server

# A game folder $1 holding the stars "X Y" given after it.
make_crafted_game() {
  dir="$E2E_WORK/$1"
  shift
  mkdir -p "$dir"
  probe galaxy "$dir/SAVE7.GAM" "$@" || fail "qvsedit-probe could not write the galaxy into $dir"
  echo "$dir"
}

# Plays the session $2 on the game $1 in both hosts (the reference into
# $E2E_WORK/$3), leaving the window open at its end.
play_both() {
  reference_run "$2" "$1" "$E2E_WORK/$3"
  start_editor "$1"
  play_in_window "$2" "$E2E_WORK/$3"
}

# The panel of the scripted host shows star name $2 after the script $1.
expect_selected() {
  mkdir -p "$E2E_WORK/check"
  cp "$game/SAVE7.GAM" "$E2E_WORK/check/SAVE7.GAM"
  "$QVSEDIT_RUN" --dir "$E2E_WORK/check" "$1" | grep -qE "\? $2 +\?\$" ||
    fail "the scripted host does not select $2 after $(tr '\n' ' ' <"$1")"
}

expect_exit_unchanged() {
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "$1 ended with status $APP_STATUS, not 0"
  cmp "$game/SAVE7.GAM" "$E2E_WORK/$2" || fail "$1 changed SAVE7.GAM"
  [ ! -e "$game/SAVE7.BAK" ] || fail "$1 made a backup although nothing was written"
}

expect_saved_as_reference() {
  wait_editor_exit
  [ "$APP_STATUS" -eq 0 ] || fail "S ended with status $APP_STATUS, not 0"
  cmp "$game/SAVE7.GAM" "$E2E_WORK/$1/game/SAVE7.GAM" ||
    fail "SAVE7.GAM saved in the window differs from the scripted host's"
}

# Nine stars 10 apart: no place on the map is 15 from all the others.
if wants nowhere; then
  game=$(make_crafted_game grid 0 0 10 0 20 0 0 10 10 10 20 10 0 20 10 20 20 20)
  cp "$game/SAVE7.GAM" "$E2E_WORK/grid.gam"
  read -r cx cy <<<"$(star_pixel "$game/SAVE7.GAM" 5)"
  printf '%s\n' "key 2" "screen map" "click $cx $cy right" "screen refused" >"$E2E_WORK/nowhere"
  play_both "$game" "$E2E_WORK/nowhere" nowhere-reference
  grep -qx "tones: 1" "$E2E_WORK/nowhere-reference/report" || fail "the refusal did not beep once"
  expect_selected "$E2E_WORK/nowhere-reference/session.script" S5
  xdotool key q
  expect_exit_unchanged "Q after a refused pick-up" grid.gam
  note "a star with nowhere to go stays, selected, with the beep; Q quits"
fi

if wants escape_move; then
  game=$(make_game_dir sample)
  cp "$game/SAVE7.GAM" "$E2E_WORK/sample.gam"
  read -r sx sy <<<"$(star_pixel "$game/SAVE7.GAM" 1)"
  printf '%s\n' "key 2" "screen map" "click $sx $sy right" "screen move-prompt" "key Escape" \
    "screen put-back" "key s" "screen saved" >"$E2E_WORK/escape"
  play_both "$game" "$E2E_WORK/escape" escape-reference
  xdotool key space
  expect_exit_unchanged "S after a move put back with Escape" sample.gam
  note "Escape puts a picked-up star back; S then writes nothing"
fi

# Stars 3 and 4 lie 8 units from the galaxy point their pixel reads back
# as, out of the pick window's reach.
if wants wide_map; then
  game=$(make_crafted_game wide -4000 -4000 4000 4000 8 8 1009 -991)
  read -r ax ay <<<"$(star_pixel "$game/SAVE7.GAM" 3)"
  read -r bx by <<<"$(star_pixel "$game/SAVE7.GAM" 4)"
  printf '%s\n' "key 2" "click $ax $ay" >"$E2E_WORK/wide-3"
  expect_selected "$E2E_WORK/wide-3" S3
  printf '%s\n' "key 2" "click $bx $by" >"$E2E_WORK/wide-4"
  expect_selected "$E2E_WORK/wide-4" S4
  printf '%s\n' "key 2" "screen map" "click $ax $ay" "screen star-3" "click $bx $by" "screen star-4" \
    "click 560 $(row_y 2)" "type Far" "key Enter" "screen renamed" "key s" "screen saved" \
    >"$E2E_WORK/wide.session"
  play_both "$game" "$E2E_WORK/wide.session" wide-reference
  xdotool key space
  expect_saved_as_reference wide-reference
  [ "$(dd if="$game/SAVE7.GAM" bs=1 skip=$((184 * 3)) count=4 2>/dev/null | od -An -c | tr -d ' ')" = 'Far\0' ] ||
    fail "star 4 was not saved as Far"
  note "on a map 8000 units wide, a click on a star's centre selects it"
fi

if wants entry_escape; then
  game=$(make_game_dir sample)
  cp "$game/SAVE7.GAM" "$E2E_WORK/sample.gam"
  read -r sx sy <<<"$(star_pixel "$game/SAVE7.GAM" 1)"
  printf '%s\n' "key 2" "click $sx $sy" "screen selected" "click 560 $(row_y 2)" "type Nov" \
    "key Escape" "screen name-kept" "click 560 $(row_y 4)" "type 12" "key Escape" "screen size-kept" \
    "click 560 $(row_y 2)" "type No" "key Tab" "type va" "key Enter" "screen nova" "key s" \
    "screen saved" >"$E2E_WORK/entry"
  play_both "$game" "$E2E_WORK/entry" entry-reference
  xdotool key space
  expect_saved_as_reference entry-reference
  [ "$(dd if="$game/SAVE7.GAM" bs=1 count=5 2>/dev/null | od -An -c | tr -d ' ')" = 'Nova\0' ] ||
    fail "star 1 was not saved as Nova (a Tab stored?)"
  note "Escape keeps the old value of an entry; Tab is passed over"
fi

if wants reserve_past_32_bits; then
  game=$(make_game_dir reserve)
  cp "$game/SAVE7.GAM" "$E2E_WORK/reserve.gam"
  printf '%s\n' "key 3" "screen reserve" "type 1E10" "key Enter" "wait 2500" "screen refused-total" \
    "key Enter" "screen menu-again" >"$E2E_WORK/reserve.session"
  play_both "$game" "$E2E_WORK/reserve.session" reserve-reference
  mkdir -p "$E2E_WORK/reserve-check"
  cp "$E2E_WORK/reserve.gam" "$E2E_WORK/reserve-check/SAVE7.GAM"
  printf '%s\n' "key 3" "type 1E10" "key Enter" >"$E2E_WORK/reserve-check.script"
  "$QVSEDIT_RUN" --dir "$E2E_WORK/reserve-check" "$E2E_WORK/reserve-check.script" |
    grep -q "Total Reserves now are:  4250 BC\.\$" || fail "the scripted host shows no unchanged total"
  xdotool key 5
  expect_exit_unchanged "a reserve total past 32 bits" reserve.gam
  [ ! -s "$E2E_WORK/stderr" ] || fail "the refused total said '$(cat "$E2E_WORK/stderr")'"
  note "1E10 is refused: the old total shown, back to the menu, SAVE7.GAM as it was"
fi
