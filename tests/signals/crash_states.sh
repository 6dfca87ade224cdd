#!/bin/bash
# The states a power cut may leave while a save and the reserve write:
# each run's system calls are recorded (strace), and qvs-crash-states lays
# out every state the weakest POSIX file system and ext4's ordered mode may
# keep after a cut at each call, recovers each with a start and checks it.
# CRASH_STATES_SAMPLE states per writer and model (all of them when empty);
# with CRASH_STATES_WIDE=N, also a session that edits stars 1 to N, whose
# N writes may reach the disk in 2^N ways.
set -eu
: "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${QVS_CRASH_STATES:?}" "${WORK:?}"
sample=${CRASH_STATES_SAMPLE-60}
wide=${CRASH_STATES_WIDE:-}

if ! command -v strace >/dev/null 2>&1; then
  echo "SKIP: strace is not installed (tools/install-deps test)"
  exit 77
fi

. "$(dirname "$0")/two_writers.sh"

printf 'key 5\n' >"$WORK/start"
writers="session reserve"
if [ -n "$wide" ]; then
  {
    echo "key 2"
    for s in $(seq "$wide"); do
      read -r px py < <(star_pixel "$original" "$s")
      echo "click $px $py"
      echo "click 560 $(row_y 4)"
      echo "type 8$s"
      echo "key Enter"
    done
    echo "key S"
    echo "key x"
  } >"$WORK/wide"
  mkdir -p "$WORK/wide-reference"
  cp "$original" "$WORK/wide-reference/SAVE7.GAM"
  "$QVSEDIT_RUN" --dir "$WORK/wide-reference" "$WORK/wide" >/dev/null
  writers="$writers wide"
fi
for writer in $writers; do
  dir=$WORK/traced-$writer
  mkdir -p "$dir"
  cp "$original" "$dir/SAVE7.GAM"
  # (LeakSanitizer cannot run under ptrace.)
  ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0" strace -f -y -xx -s 1000000 \
    -e trace=openat,write,pwrite64,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,close \
    -o "$WORK/$writer.trace" "$QVSEDIT_RUN" --dir "$dir" "$WORK/$writer" >/dev/null
  cmp -s "$dir/SAVE7.GAM" "$WORK/$writer-reference/SAVE7.GAM" || fail "the traced $writer saved otherwise"
  for model in weak ext4; do
    echo "-- $writer:"
    "$QVS_CRASH_STATES" "$WORK/$writer.trace" "$dir" "$original" "$WORK/$writer-reference/SAVE7.GAM" \
      "$QVSEDIT_RUN" "$WORK/start" "$WORK/reserve" "$WORK/check-$writer-$model" --model "$model" \
      ${sample:+--sample "$sample"} || fail "$writer, $model: a state is not recovered whole"
  done
done
