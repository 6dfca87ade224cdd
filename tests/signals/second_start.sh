#!/bin/bash
# A second QVSEDIT started again and again while a save runs (slowed down
# through the test file layer, so the first is caught in every part of
# it): the second never takes the running save's journal for a crash, never
# rolls the file back or removes the journal; its own write is refused
# ("another QVSEDIT is saving this galaxy") or finds the file changed. The
# first ends saved, whole; a second that got through after it added to it.
set -eu
: "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${QVS_SLOW_SAVE:?}" "${WORK:?}"

DELAY_MS=120
. "$(dirname "$0")/two_writers.sh"

printf 'key 3\ntype 7\nkey Enter\nwait 2500\nkey Enter\nkey 5\n' >"$WORK/other"
for writer in session reserve; do
  # The first's save with the other's reserve after it.
  mkdir -p "$WORK/$writer-then-other"
  cp "$WORK/$writer-reference/SAVE7.GAM" "$WORK/$writer-then-other/SAVE7.GAM"
  "$QVSEDIT_RUN" --dir "$WORK/$writer-then-other" "$WORK/other" >/dev/null

  start_slow_save "$WORK/second-$writer" "$writer"

  refused=0 through=0 runs=0
  while kill -0 "$pid" 2>/dev/null; do
    status=0
    "$QVSEDIT_RUN" --status --dir "$dir" "$WORK/other" >/dev/null 2>"$dir.second.err" || status=$?
    runs=$((runs + 1))
    if [ "$status" -eq 0 ]; then
      through=$((through + 1))
      break  # the first's save is over: one more run would add again
    fi
    said=$(cat "$dir.second.err")
    case $said in
      *"another QVSEDIT is saving this galaxy"*) refused=$((refused + 1)) ;;
      *"changed since it was read"*) ;;
      *) fail "$writer: a second start during the save ended with $status: $said" ;;
    esac
  done
  first=0
  wait "$pid" || first=$?
  [ "$first" -eq 0 ] || fail "$writer: the first run ended with $first: $(cat "$dir.err")"
  [ ! -e "$dir/SAVE7.JNL" ] || fail "$writer: a journal was left behind"
  if [ "$through" -eq 0 ]; then
    cmp -s "$dir/SAVE7.GAM" "$WORK/$writer-reference/SAVE7.GAM" || fail "$writer: SAVE7.GAM is not the first's whole save"
  else
    cmp -s "$dir/SAVE7.GAM" "$WORK/$writer-then-other/SAVE7.GAM" ||
      fail "$writer: SAVE7.GAM is not the first's save with the second's reserve after it"
  fi
  # Each run backs up what it read: the second, the first's save.
  if [ "$through" -eq 0 ]; then backed_up=$original; else backed_up=$WORK/$writer-reference/SAVE7.GAM; fi
  cmp -s "$dir/SAVE7.BAK" "$backed_up" || fail "$writer: SAVE7.BAK is not the galaxy its run read"
  [ "$refused" -gt 0 ] || fail "$writer: no second start came inside the save ($runs runs); the test proves nothing"
  echo "-- $writer: $runs second starts during the save, $refused refused by its lock, $through got through after it"
done
