#!/bin/bash
# Runs one of the Linux window tests (tests/e2e/NAME_test.sh, given as $1),
# or a window test of the Windows build's own, on qvsedit.exe under Wine:
# the test starts $QVSEDIT, which here is run-under-wine. Wine's own processes of the run are waited for before
# and after, so each test finds the prefix idle and leaves it so.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine.sh"
# $2, when given, is how the program is started instead (run-*-under-wine).
QVSEDIT=$here/${2:-run-under-wine}
# A signal sent to the Windows program is Wine's to handle, not the
# program's; the tests leave out what they would send.
E2E_NO_POSIX_SIGNALS=1
# A missing file's reason is the system's own words: Wine's for
# ERROR_FILE_NOT_FOUND (FormatMessage).
E2E_MISSING_FILE_REASON="File not found"
export QVSEDIT E2E_NO_POSIX_SIGNALS E2E_MISSING_FILE_REASON
"$WINESERVER" -w
status=0
bash "$1" || status=$?
"$WINESERVER" -w
exit "$status"
