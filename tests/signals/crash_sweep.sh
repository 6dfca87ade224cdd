#!/bin/bash
# A crash at every write-related system call of a save and of the reserve:
# strace kills qvsedit-run (SIGKILL) at the N-th call of each, for every N
# until a run gets through. Then a second run (the reserve tool) starts in
# the same folder. At every point the galaxy from before the crash must be
# whole: SAVE7.GAM holds it or the whole save, SAVE7.BAK (if any) a whole
# galaxy, the second run's backup is never a half-saved file, and no
# journal is left behind.
set -eu
: "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${WORK:?}"

if ! command -v strace >/dev/null 2>&1; then
  echo "SKIP: strace is not installed (tools/install-deps test)"
  exit 77
fi

. "$(dirname "$0")/two_writers.sh"

# Only the planetary reserve's four bytes (29717 to 29720, counted from 1
# as cmp counts) may differ between the second run's backup and its result.
only_reserve_differs() {
  cmp -l "$1" "$2" | awk '$1 < 29717 || $1 > 29720 { bad = 1 } END { exit bad }'
}

calls="pwrite64 write fsync rename unlink openat close fchmod"
points=0
for writer in session reserve; do
  saved=$WORK/$writer-reference/SAVE7.GAM
  for call in $calls; do
    n=1
    while :; do
      dir=$WORK/crash/$writer-$call-$n
      rm -rf "$dir"
      mkdir -p "$dir"
      cp "$original" "$dir/SAVE7.GAM"
      # In a subshell that outlives it, so the shell's note of the kill
      # goes nowhere.
      # (LeakSanitizer cannot run under ptrace: a sanitizer build's leak
      # check is off for the traced run.)
      status=$( (
        ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" strace -f -o /dev/null -e trace="$call" -e inject="$call:signal=SIGKILL:when=$n" \
          "$QVSEDIT_RUN" --dir "$dir" "$WORK/$writer" >/dev/null 2>"$dir.err"
        echo $?
      ) 2>/dev/null)
      [ "$status" -eq 0 ] && break  # the run got through: every call of this kind was a crash point
      [ "$status" -eq 137 ] || fail "$writer, $call #$n: status $status, not a kill: $(cat "$dir.err")"
      points=$((points + 1))
      where="$writer killed at $call #$n"

      if cmp -s "$dir/SAVE7.GAM" "$original"; then
        :
      elif cmp -s "$dir/SAVE7.GAM" "$saved"; then
        :
      else
        # Half saved: the journal must be there, whole, to put it back.
        [ -e "$dir/SAVE7.JNL" ] || fail "$where: SAVE7.GAM half saved and no SAVE7.JNL"
      fi
      if [ -e "$dir/SAVE7.BAK" ]; then
        cmp -s "$dir/SAVE7.BAK" "$original" || fail "$where: SAVE7.BAK is not the galaxy from before"
      fi

      # The next run: the reserve, with its own backup.
      second=0
      "$QVSEDIT_RUN" --dir "$dir" "$WORK/reserve" >/dev/null 2>"$dir.second.err" || second=$?
      [ "$second" -eq 0 ] || fail "$where: the next run ended with $second: $(cat "$dir.second.err")"
      [ ! -e "$dir/SAVE7.JNL" ] || fail "$where: the next run left SAVE7.JNL"
      cmp -s "$dir/SAVE7.BAK" "$original" || cmp -s "$dir/SAVE7.BAK" "$saved" ||
        fail "$where: the next run backed up a half-saved file"
      only_reserve_differs "$dir/SAVE7.BAK" "$dir/SAVE7.GAM" ||
        fail "$where: after the next run SAVE7.GAM is not its backup plus the reserve"
      n=$((n + 1))
      [ "$n" -le 200 ] || fail "$writer: more than 200 calls of $call"
    done
    echo "-- $writer: $((n - 1)) crash points at $call, each followed by a whole galaxy"
  done
done
[ "$points" -gt 0 ] || fail "no crash point was reached"
echo "-- $points crash points in all"
