#!/bin/bash
# qvsedit-sample and qvsedit-run started with standard descriptors closed:
# the files they open never take those numbers, so the save file gets
# exactly what it should and nothing meant for a terminal. qvsedit-run
# without a standard output has lost its report, and says so (status 1).
set -eu
: "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${WORK:?}"
. "$(dirname "$0")/../e2e/map_geometry.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs "$@" with the descriptors in $CLOSED (digits) closed; the others go
# to $OUT and $ERR.
run_closing() {
  (
    exec >"$OUT" 2>"$ERR" </dev/null
    case $CLOSED in *0*) exec 0<&- ;; esac
    case $CLOSED in *1*) exec 1>&- ;; esac
    case $CLOSED in *2*) exec 2>&- ;; esac
    exec "$@"
  )
}

rm -rf "$WORK"
mkdir -p "$WORK/reference"
"$QVSEDIT_SAMPLE" "$WORK/reference" >"$WORK/sample.out"
original=$WORK/reference/SAVE7.GAM
read -r px py <<<"$(star_pixel "$original" 1)"
printf 'key 2\nclick %s %s\nclick 560 %s\ntype 77\nkey Enter\nkey S\nkey x\n' "$px" "$py" "$(row_y 4)" >"$WORK/save.script"
mkdir -p "$WORK/saved"
cp "$original" "$WORK/saved/SAVE7.GAM"
"$QVSEDIT_RUN" --dir "$WORK/saved" "$WORK/save.script" >"$WORK/save.out"

for CLOSED in 0 1 2 01 02 12 012; do
  dir=$WORK/closed-$CLOSED
  mkdir -p "$dir"
  OUT=$dir.out ERR=$dir.err

  status=0
  run_closing "$QVSEDIT_SAMPLE" "$dir" || status=$?
  [ "$status" -eq 0 ] || fail "qvsedit-sample, $CLOSED closed: status $status"
  cmp -s "$dir/SAVE7.GAM" "$original" || fail "qvsedit-sample, $CLOSED closed: SAVE7.GAM differs from the sample"
  case $CLOSED in
    *1*) ;;
    *) [ "$(sed "s|$dir/|DIR/|" "$OUT")" = "$(sed "s|$WORK/reference/|DIR/|" "$WORK/sample.out")" ] ||
      fail "qvsedit-sample, $CLOSED closed: wrong summary" ;;
  esac

  status=0
  run_closing "$QVSEDIT_RUN" --dir "$dir" "$WORK/save.script" || status=$?
  cmp -s "$dir/SAVE7.GAM" "$WORK/saved/SAVE7.GAM" || fail "qvsedit-run, $CLOSED closed: SAVE7.GAM is not the save"
  cmp -s "$dir/SAVE7.BAK" "$original" || fail "qvsedit-run, $CLOSED closed: SAVE7.BAK is not the file as it was"
  case $CLOSED in
    *1*)
      [ "$status" -eq 1 ] || fail "qvsedit-run, stdout closed: status $status, not 1"
      case $CLOSED in *2*) ;; *) grep -q 'standard output is closed' "$ERR" || fail "qvsedit-run, stdout closed: said '$(cat "$ERR")'" ;; esac
      ;;
    *)
      [ "$status" -eq 0 ] || fail "qvsedit-run, $CLOSED closed: status $status"
      cmp -s "$OUT" "$WORK/save.out" || fail "qvsedit-run, $CLOSED closed: wrong report"
      ;;
  esac
  echo "-- descriptors $CLOSED closed: qvsedit-sample and qvsedit-run wrote exactly what they should"
done
