#!/bin/bash
# The Windows programs' text under Wine: on a console (here a terminal,
# which Wine makes the program's console) the characters themselves, so a
# folder name no code page spells reads right; to a pipe or a file the
# same UTF-8 bytes with LF line ends, from all three programs. Paths are
# printed as they are.
#
# Needs QVS_WINDOWS_BUILD, QVSEDIT_EXE, QVSEDIT_RUN_EXE, QVSEDIT_SAMPLE_EXE,
# CONSOLE_WORK.
set -eu
here=$(dirname "$0")
. "$here/wine.sh"
: "${QVSEDIT_EXE:?}" "${QVSEDIT_RUN_EXE:?}" "${QVSEDIT_SAMPLE_EXE:?}" "${CONSOLE_WORK:?}"
command -v script >/dev/null || { echo "FAIL: script (util-linux) is missing" >&2; exit 1; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$CONSOLE_WORK"
folder="$CONSOLE_WORK/Spielstände ゲーム Ω"
mkdir -p "$folder"
echo "key 5" >"$CONSOLE_WORK/script"
# Relative, so the line fits the console's 80 columns.
absent="Spielstände ゲーム Ω/absent"
expected="qvsedit-run: no such directory: $absent"
cd "$CONSOLE_WORK"

# On a console. The terminal adds its CR, and Wine's console its cursor
# codes: both go before comparing.
on_console=$(LANG=C.UTF-8 script -qec "'$WINE64' '$QVSEDIT_RUN_EXE' --dir '$absent' 'script'" /dev/null |
  sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r')
[ "$on_console" = "$expected" ] || fail "on a console qvsedit-run.exe wrote '$on_console', not '$expected'"
echo "-- a console shows the folder's name as it is"

# To a pipe and a file: the UTF-8 bytes, LF only.
status=0
"$WINE64" "$QVSEDIT_RUN_EXE" --dir "$absent" "$CONSOLE_WORK/script" >"$CONSOLE_WORK/out" 2>"$CONSOLE_WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "qvsedit-run.exe ended with $status for a missing folder"
printf '%s\n' "$expected" | cmp -s - "$CONSOLE_WORK/err" ||
  fail "qvsedit-run.exe's standard error is '$(od -c "$CONSOLE_WORK/err" | head -n 5)'"
echo "-- a file gets the UTF-8 bytes, LF"

"$WINE64" "$QVSEDIT_SAMPLE_EXE" "$folder" >"$CONSOLE_WORK/sample.out" 2>&1 || fail "qvsedit-sample.exe failed"
head -n 1 "$CONSOLE_WORK/sample.out" | grep -q "Spielstände ゲーム Ω" ||
  fail "qvsedit-sample.exe wrote '$(head -n 1 "$CONSOLE_WORK/sample.out")'"
for program in "$QVSEDIT_EXE" "$QVSEDIT_RUN_EXE" "$QVSEDIT_SAMPLE_EXE"; do
  "$WINE64" "$program" --help >"$CONSOLE_WORK/help" 2>&1 || fail "$(basename "$program") --help failed"
  [ -s "$CONSOLE_WORK/help" ] || fail "$(basename "$program") --help wrote nothing"
  ! grep -q $'\r' "$CONSOLE_WORK/help" || fail "$(basename "$program") --help writes CR LF"
done
! grep -q $'\r' "$CONSOLE_WORK/sample.out" || fail "qvsedit-sample.exe writes CR LF"
echo "-- all three programs write LF line ends"
