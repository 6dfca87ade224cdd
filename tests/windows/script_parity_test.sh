#!/bin/bash
# qvsedit-run.exe under Wine against the Linux qvsedit-run: the same
# scripts in the same game folders give the same exit status, the same
# report and error lines (paths in them aside, which use Windows' "\"),
# the same pictures and the same files left in the folder, byte for byte. The game folder has a name no ANSI code page
# spells, so the Windows runs go through UTF-16 paths all the way.
#
# Needs QVS_WINDOWS_BUILD, QVSEDIT_RUN_EXE (the Windows program),
# QVSEDIT_RUN and QVSEDIT_SAMPLE (the Linux ones), PARITY_WORK.
set -eu
here=$(dirname "$0")
. "$here/wine.sh"
. "$here/../e2e/map_geometry.sh"
: "${QVSEDIT_RUN_EXE:?}" "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${PARITY_WORK:?}"

GAME="Spielstände ゲーム Ω"
rm -rf "$PARITY_WORK"
mkdir -p "$PARITY_WORK/sample"
"$QVSEDIT_SAMPLE" "$PARITY_WORK/sample" >/dev/null
SAMPLE=$PARITY_WORK/sample/SAVE7.GAM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

read -r s1x s1y <<<"$(star_pixel "$SAMPLE" 1)"
read -r s2x s2y <<<"$(star_pixel "$SAMPLE" 2)"
read -r fx fy <<<"$(free_place "$SAMPLE" 1 25)"
row_y_of() { row_y "$1"; }

# name, what the game folder holds (sample, empty, short), options, script
cases() {
  cat <<CASES
menu-and-text-screens|sample||snap menu.png;key 1;wait 100;snap instructions.png;key Enter;key 4;wait 100;snap credits.png;key Space;key 5
edit-and-save|sample||key 2;wait 100;snap map.png;click $s2x $s2y;click $s1x $s1y;wait 100;snap selected.png;click 560 $(row_y_of 6);wait 100;snap environment-menu.png;click 560 $(row_y_of 7);click 560 $(row_y_of 4);type 150;key Enter;click 560 $(row_y_of 2);type Novx;key Backspace;type a;key Enter;wait 100;snap edited.png;click $s1x $s1y right;click $fx $fy;wait 100;snap moved.png;key s;wait 100;snap saved.png;key Space
save-without-backup|sample|--no-backup|key 2;click $s1x $s1y;click 560 $(row_y_of 4);type 99;key Enter;key s;key Space
move-refused-then-quit|sample||key 2;click $s1x $s1y right;click $s2x $s2y;wait 500;snap refused.png;click $fx $fy;key q
reserve|sample||key 3;type 12345;key Backspace Backspace;key Enter;wait 2500;snap total.png;key Enter;key 5
missing-file|empty|--status|key 2;wait 100
short-file|short|--status|key 2;wait 100;snap error.png;key x
no-vga|sample|--no-vga|key 2;wait 100;key x;key 5
script-on-standard-input|sample|-|key 1;wait 100;key Enter;key 5
CASES
}

make_game() {  # folder, kind
  mkdir -p "$1"
  case $2 in
    sample) cp "$SAMPLE" "$1/SAVE7.GAM" ;;
    empty) ;;
    short) head -c 30000 "$SAMPLE" >"$1/SAVE7.GAM" ;;
  esac
}

# run HOST_DIR PROGRAM... : one run in HOST_DIR, which holds the script.
run() {
  dir=$1
  shift
  status=0
  if [ "$options" = "-" ]; then
    (cd "$dir" && "$@" --dir "$GAME" --png final.png - <script >report 2>errors) || status=$?
  else
    # shellcheck disable=SC2086
    (cd "$dir" && "$@" --dir "$GAME" $options --png final.png script >report 2>errors) || status=$?
  fi
  echo "$status" >"$dir/status"
}

# A fresh game folder and script for one host's run of the case.
prepare() {  # host folder
  rm -rf "$1"
  mkdir -p "$1"
  make_game "$1/$GAME" "$kind"
  printf '%s\n' "$steps" | tr ';' '\n' >"$1/script"
}

count=0
while IFS='|' read -r name kind options steps; do
  [ -n "$name" ] || continue
  prepare "$PARITY_WORK/$name/linux"
  prepare "$PARITY_WORK/$name/windows"
  run "$PARITY_WORK/$name/linux" "$QVSEDIT_RUN"
  run "$PARITY_WORK/$name/windows" "$WINE64" "$QVSEDIT_RUN_EXE"
  # Wine's server, not the program, dropped the run (seen once in many
  # runs): the case is run again, from a fresh folder, once.
  if grep -q '^wine client error' "$PARITY_WORK/$name/windows/errors"; then
    echo "-- $name: Wine lost its server ($(head -n 1 "$PARITY_WORK/$name/windows/errors")); run again"
    "$WINESERVER" -w
    prepare "$PARITY_WORK/$name/windows"
    run "$PARITY_WORK/$name/windows" "$WINE64" "$QVSEDIT_RUN_EXE"
  fi
  # The differences there are to be: error lines name paths with
  # Windows' separator,
  sed -i 's|\\|/|g' "$PARITY_WORK/$name/windows/errors"
  # and a missing file's reason is each system's own words: Windows'
  # (FormatMessage), not POSIX's.
  if [ "$name" = missing-file ]; then
    grep -q ': No such file or directory$' "$PARITY_WORK/$name/linux/errors" ||
      fail "missing-file: qvsedit-run gives no POSIX reason"
    if grep -q ': No such file or directory$' "$PARITY_WORK/$name/windows/errors"; then
      fail "missing-file: qvsedit-run.exe gives POSIX's reason, not Windows' own"
    fi
    sed -i 's|\(SAVE7.GAM\): .*$|\1: (the system'"'"'s reason)|' \
      "$PARITY_WORK/$name/linux/errors" "$PARITY_WORK/$name/windows/errors"
  fi
  if ! diff -r "$PARITY_WORK/$name/linux" "$PARITY_WORK/$name/windows" >"$PARITY_WORK/$name.diff"; then
    cat "$PARITY_WORK/$name.diff" >&2
    fail "$name: qvsedit-run.exe and qvsedit-run differ (both runs are in $PARITY_WORK/$name)"
  fi
  pictures=$(find "$PARITY_WORK/$name/linux" -name '*.png' | wc -l)
  echo "-- $name: status $(cat "$PARITY_WORK/$name/linux/status"), report, $pictures pictures and the game folder alike"
  count=$((count + 1))
done <<<"$(cases)"

# The runs must have done what they are there for, or alike proves little.
grep -qx "end: quit" "$PARITY_WORK/edit-and-save/linux/report" || fail "edit-and-save did not end by quitting"
cmp -s "$SAMPLE" "$PARITY_WORK/edit-and-save/linux/$GAME/SAVE7.GAM" && fail "edit-and-save saved nothing"
cmp -s "$SAMPLE" "$PARITY_WORK/reserve/linux/$GAME/SAVE7.GAM" && fail "the reserve run wrote nothing"
cmp -s "$SAMPLE" "$PARITY_WORK/edit-and-save/linux/$GAME/SAVE7.BAK" || fail "edit-and-save made no backup of the file it read"
[ ! -e "$PARITY_WORK/save-without-backup/linux/$GAME/SAVE7.BAK" ] || fail "--no-backup made a backup"
cmp -s "$SAMPLE" "$PARITY_WORK/save-without-backup/linux/$GAME/SAVE7.GAM" && fail "save-without-backup saved nothing"
grep -qx "end: error" "$PARITY_WORK/short-file/linux/report" || fail "the short file did not end in a failure"
grep -qx "end: missing-file" "$PARITY_WORK/missing-file/linux/report" || fail "the empty folder did not end as a missing file"
echo "-- $count scripts: qvsedit-run.exe and qvsedit-run alike, byte for byte"
