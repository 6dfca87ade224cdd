# shellcheck shell=bash
# Sourced by the signal tests. The sample galaxy in $WORK/sample, and the two
# programs that write it: an editing session that types sizes for stars 1 to
# 4 and presses S ($WORK/session), and the reserve tool ($WORK/reserve).
# $WORK/<writer>-reference/SAVE7.GAM is what each leaves when nothing
# disturbs it. Needs QVSEDIT_RUN, QVSEDIT_SAMPLE and WORK.
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/map_geometry.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$WORK"
mkdir -p "$WORK/sample"
"$QVSEDIT_SAMPLE" "$WORK/sample" >/dev/null
original=$WORK/sample/SAVE7.GAM

{
  echo "key 2"
  for s in 1 2 3 4; do
    read -r px py < <(star_pixel "$original" "$s")
    echo "click $px $py"
    echo "click 560 $(row_y 4)"
    echo "type 7$s"
    echo "key Enter"
  done
  echo "key S"
  echo "key x"
} >"$WORK/session"
printf 'key 3\ntype 4321\nkey Enter\nwait 2500\nkey Enter\nkey 5\n' >"$WORK/reserve"

for writer in session reserve; do
  mkdir -p "$WORK/$writer-reference"
  cp "$original" "$WORK/$writer-reference/SAVE7.GAM"
  "$QVSEDIT_RUN" --dir "$WORK/$writer-reference" "$WORK/$writer" >/dev/null
  ! cmp -s "$WORK/$writer-reference/SAVE7.GAM" "$original" || fail "the $writer wrote nothing; the test would prove nothing"
done

# Starts the slowed save of $2 (session or reserve) on a copy of the
# sample in the folder $1, in the background (its pid in $pid), and waits
# until it has begun to save.
start_slow_save() {
  dir=$1
  mkdir -p "$dir"
  cp "$original" "$dir/SAVE7.GAM"
  "$QVS_SLOW_SAVE" "$dir" "$WORK/$2" "$DELAY_MS" >"$dir.out" 2>"$dir.err" &
  pid=$!
  for _ in $(seq 200); do
    grep -q '^saving$' "$dir.out" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  grep -q '^saving$' "$dir.out" || fail "$2: the save never began: $(cat "$dir.err")"
}
