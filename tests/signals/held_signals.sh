#!/bin/bash
# A signal sent while S or the reserve tool is writing (from the backup to
# the flush of the last write) is held until the save is whole: whatever
# the signal, SAVE7.GAM ends up exactly as an undisturbed save leaves it,
# SAVE7.BAK holds the file as it was, and only then does the signal end
# the process, with 128 + the signal, standard error saying the file was
# saved first. The writes are slowed through the test file
# layer (qvs-slow-save), so the signal surely lands in the middle.
set -eu
: "${QVSEDIT_RUN:?}" "${QVSEDIT_SAMPLE:?}" "${QVS_SLOW_SAVE:?}" "${WORK:?}"

DELAY_MS=150
ulimit -c 0  # SIGQUIT's default action would leave a core file
# With job control, a job in the background keeps SIGINT and SIGQUIT as
# they are, instead of ignoring them as a script's background jobs do.
set -m

. "$(dirname "$0")/two_writers.sh"

for writer in session reserve; do
  for signal in HUP INT QUIT TERM USR1 USR2 ALRM PIPE; do
    start_slow_save "$WORK/$writer-$signal" "$writer"
    # Into the backup or the first write.
    sleep 0.2
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?

    cmp -s "$dir/SAVE7.GAM" "$WORK/$writer-reference/SAVE7.GAM" ||
      fail "SIG$signal in the middle of the $writer's writes: SAVE7.GAM is not the whole save"
    cmp -s "$dir/SAVE7.BAK" "$original" || fail "SIG$signal during the $writer: SAVE7.BAK is not the file as it was"
    # Held, not lost: once the save is whole, the signal ends the process.
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || fail "SIG$signal during the $writer: status $status, not $expected"
    # ... and says that the file was saved before the stop.
    said="qvsedit-run: SAVE7.GAM saved; stopped by SIG$signal"
    [ "$(cat "$dir.err")" = "$said" ] ||
      fail "SIG$signal during the $writer: standard error is '$(cat "$dir.err")', not '$said'"
    echo "-- SIG$signal during the $writer's writes: the save is whole, then the signal ended it"
  done
done
