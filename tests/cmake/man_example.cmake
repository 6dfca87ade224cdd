# The example of qvsedit-run(6) does what the page says: on the galaxy of
# qvsedit-sample its script reports what the page shows, takes its picture
# and saves the star it changed. Run with cmake -P as the check.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME man.qvsedit_run_example_runs
    COMMAND ${CMAKE_COMMAND} -DRUN=$<TARGET_FILE:qvsedit-run> -DSAMPLE=$<TARGET_FILE:qvsedit-sample>
      -DPAGE=${CMAKE_SOURCE_DIR}/data/man/qvsedit-run.6 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/man_example
      -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/galaxy")
file(READ "${PAGE}" page)
string(REGEX MATCH "\n# edit\\.script\n([^.][^\n]*\n)+" script "${page}")
if(NOT script)
  message(FATAL_ERROR "no example script in ${PAGE}")
endif()
string(REPLACE "\\-" "-" script "${script}")
file(WRITE "${WORK}/edit.script" "${script}")
execute_process(COMMAND "${SAMPLE}" "${WORK}/galaxy" RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qvsedit-sample failed (${status})")
endif()
file(READ "${WORK}/galaxy/SAVE7.GAM" before HEX)
execute_process(COMMAND "${RUN}" --dir "${WORK}/galaxy" "${WORK}/edit.script"
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
# The report begins as the page shows it.
string(REGEX MATCH "edit\\.script\n(end: [^.]*)\\.fi" shown "${page}")
set(shown "${CMAKE_MATCH_1}")
string(LENGTH "${shown}" length)
string(SUBSTRING "${out}" 0 ${length} begins)
if(NOT status EQUAL 0 OR length EQUAL 0 OR NOT begins STREQUAL shown)
  message(FATAL_ERROR "the example does not end as the page shows (${status}):\n"
                      "--- the page:\n${shown}--- the run:\n${out}${err}")
endif()
if(NOT EXISTS "${WORK}/env.png")
  message(FATAL_ERROR "the example took no picture")
endif()
file(READ "${WORK}/galaxy/SAVE7.GAM" after HEX)
if(before STREQUAL after)
  message(FATAL_ERROR "the example saved nothing")
endif()
