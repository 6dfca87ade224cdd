# qvsedit-sample and qvsedit-run with standard descriptors closed (the
# window's own test is tests/e2e/closed_descriptors_test.sh).
add_test(NAME cli.closed_standard_descriptors COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/closed_descriptors.sh)
set_tests_properties(cli.closed_standard_descriptors PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_PROBE=$<TARGET_FILE:qvsedit-probe>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;WORK=${CMAKE_CURRENT_BINARY_DIR}/cli/closed_descriptors")
