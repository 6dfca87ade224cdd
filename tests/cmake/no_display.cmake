# qvsedit started where no window can be opened says so in plain words,
# naming what it tried, and ends with status 1, printing nothing else.
#
# Included by tests/CMakeLists.txt to register the tests; run with cmake -P
# it is their checker (inputs: QVSEDIT, UNSET, DISPLAY_VALUE, STDERR, a
# regular expression that must match the whole of standard error).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  if(NOT QVS_BUILD_SDL)
    return()
  endif()
  add_test(NAME qvsedit_cli.no_display_variables
    COMMAND ${CMAKE_COMMAND} -DQVSEDIT=$<TARGET_FILE:qvsedit>
      "-DSTDERR=^qvsedit: cannot open a window: no graphical display \\(DISPLAY and WAYLAND_DISPLAY are not set\\)\n$"
      -P ${CMAKE_CURRENT_LIST_FILE})
  add_test(NAME qvsedit_cli.display_that_does_not_answer
    COMMAND ${CMAKE_COMMAND} -DQVSEDIT=$<TARGET_FILE:qvsedit> -DDISPLAY_VALUE=:64999
      "-DSTDERR=^qvsedit: cannot open a window: the X display \":64999\" \\(DISPLAY\\) cannot be opened: [^\n]+\n$"
      -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

cmake_minimum_required(VERSION 3.20)
set(environment --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)
if(DISPLAY_VALUE)
  list(APPEND environment DISPLAY=${DISPLAY_VALUE})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} ${QVSEDIT}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, not 1; standard error: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "standard output is not empty: ${out}")
endif()
if(NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "standard error is '${err}', not matching '${STDERR}'")
endif()
