# Every script in tools/ answers --help with its usage line on standard
# output (after a description, if it likes) and status 0, and refuses an option it does not know with status 2
# and the usage on standard error, before it installs, builds or runs
# anything. Run with cmake -P as the check.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME tools.scripts_have_usage_and_refuse_unknown_options
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(tools.scripts_have_usage_and_refuse_unknown_options PROPERTIES TIMEOUT 60)
  return()
endif()

cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE candidates LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/tools/*")
set(scripts "")
foreach(path ${candidates})
  # Scripts only (shell or Python): the C++ sources and node modules
  # beside them take no command line of their own.
  if(path MATCHES "\\.[a-z]+$")
    continue()
  endif()
  file(STRINGS "${ROOT}/${path}" first LIMIT_COUNT 1)
  if(first MATCHES "^#!.*(sh|python3?)$")
    list(APPEND scripts "${path}")
  endif()
endforeach()
list(LENGTH scripts found)
if(found EQUAL 0)
  message(FATAL_ERROR "no scripts found in ${ROOT}/tools")
endif()

set(failures "")
foreach(script ${scripts})
  execute_process(COMMAND "${ROOT}/${script}" --help
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT status EQUAL 0 OR NOT out MATCHES "(^|\n)usage: ")
    string(APPEND failures "${script} --help: status ${status}, output \"${out}\" ${err}\n")
  endif()
  foreach(wrong --no-such-option "-x")
    execute_process(COMMAND "${ROOT}/${script}" ${wrong}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    if(NOT status EQUAL 2 OR NOT err MATCHES "usage: " OR NOT out STREQUAL "")
      string(APPEND failures
             "${script} ${wrong}: status ${status} (not 2), output \"${out}\", error \"${err}\"\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${found} scripts: usage lines and refusals as they should be")
