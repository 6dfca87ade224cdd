# SIGINT, SIGTERM and SIGKILL sent to the real qvsedit during a session,
# under an X server of the test's own (tests/e2e/stop_signals.sh).
if(NOT QVS_BUILD_SDL OR NOT TARGET qvs-x11-probe)
  return()
endif()

add_test(NAME e2e.stop_signals COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/stop_signals.sh)
set_tests_properties(e2e.stop_signals PROPERTIES
  TIMEOUT 240
  ENVIRONMENT "QVSEDIT=$<TARGET_FILE:qvsedit>;QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_PROBE=$<TARGET_FILE:qvsedit-probe>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;QVS_X11_PROBE=$<TARGET_FILE:qvs-x11-probe>;E2E_WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/stop_signals"
  LABELS window)
