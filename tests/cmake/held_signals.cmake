# Each signal sent into the middle of a save and of the reserve write,
# slowed down through the test file layer; no display needed.
add_executable(qvs-slow-save ${CMAKE_SOURCE_DIR}/tests/signals/slow_save.cpp)
target_link_libraries(qvs-slow-save PRIVATE qvs_script_host qvs_test_support)

add_test(NAME signals.held_during_a_save COMMAND bash ${CMAKE_SOURCE_DIR}/tests/signals/held_signals.sh)
set_tests_properties(signals.held_during_a_save PROPERTIES
  TIMEOUT 240
  ENVIRONMENT "QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_PROBE=$<TARGET_FILE:qvsedit-probe>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;QVS_SLOW_SAVE=$<TARGET_FILE:qvs-slow-save>;WORK=${CMAKE_CURRENT_BINARY_DIR}/signals/held")

# A crash (SIGKILL through strace) at every write-related system call of a
# save and of the reserve, each followed by a second run.
add_test(NAME signals.crash_at_every_write COMMAND bash ${CMAKE_SOURCE_DIR}/tests/signals/crash_sweep.sh)
set_tests_properties(signals.crash_at_every_write PROPERTIES
  TIMEOUT 600
  SKIP_RETURN_CODE 77
  ENVIRONMENT "QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;WORK=${CMAKE_CURRENT_BINARY_DIR}/signals/crash")

# Every state a power cut may leave during a save and the reserve write,
# recovered and checked; a sample of each writer's here (one of six stars
# among them), every one of them in tools/crash-states.
add_executable(qvs-crash-states ${CMAKE_SOURCE_DIR}/tests/signals/crash_states.cpp)
add_test(NAME signals.crash_states COMMAND bash ${CMAKE_SOURCE_DIR}/tests/signals/crash_states.sh)
set_tests_properties(signals.crash_states PROPERTIES
  TIMEOUT 600
  SKIP_RETURN_CODE 77
  ENVIRONMENT "QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;QVS_CRASH_STATES=$<TARGET_FILE:qvs-crash-states>;CRASH_STATES_WIDE=6;WORK=${CMAKE_CURRENT_BINARY_DIR}/signals/states")

# A second start again and again while a save runs, slowed down.
add_test(NAME signals.second_start_during_a_save COMMAND bash ${CMAKE_SOURCE_DIR}/tests/signals/second_start.sh)
set_tests_properties(signals.second_start_during_a_save PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;QVS_SLOW_SAVE=$<TARGET_FILE:qvs-slow-save>;WORK=${CMAKE_CURRENT_BINARY_DIR}/signals/second")
