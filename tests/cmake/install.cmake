# `cmake --install` into a scratch prefix puts the three programs and the
# man page where a Debian user looks for them, and the installed programs
# run from there.
#
# This file is both included by tests/CMakeLists.txt (to register the
# test) and run by that test with `cmake -P` (to do the checking).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(QVS_INSTALL_PROGRAMS qvsedit-run qvsedit-sample)
  if(QVS_BUILD_SDL)
    list(APPEND QVS_INSTALL_PROGRAMS qvsedit)
  endif()
  add_test(NAME install.puts_programs_and_man_page_in_prefix
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-prefix
      "-DPROGRAMS=${QVS_INSTALL_PROGRAMS}"
      -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

cmake_minimum_required(VERSION 3.20)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}):\n${out}")
endif()

foreach(program ${PROGRAMS})
  set(path "${PREFIX}/bin/${program}")
  if(NOT EXISTS "${path}")
    fail("not installed: bin/${program}\n${out}")
  endif()
  if(IS_DIRECTORY "${path}")
    fail("bin/${program} is a directory")
  endif()
  execute_process(COMMAND test -x "${path}" RESULT_VARIABLE not_executable)
  if(not_executable)
    fail("bin/${program} is not executable")
  endif()
endforeach()

set(man "${PREFIX}/share/man/man6/qvsedit.6")
if(NOT EXISTS "${man}")
  fail("man page not installed at share/man/man6/qvsedit.6\n${out}")
endif()
file(READ "${man}" page)
foreach(needed ".TH QVSEDIT 6" ".SH EXIT STATUS" "SAVE7.GAM" "qvsedit-run" "qvsedit-sample")
  string(FIND "${page}" "${needed}" at)
  if(at EQUAL -1)
    fail("installed man page lacks \"${needed}\"")
  endif()
endforeach()

# The installed programs work from the prefix, far from the build tree.
set(scratch "${PREFIX}/scratch")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${PREFIX}/bin/qvsedit-sample" "${scratch}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT EXISTS "${scratch}/SAVE7.GAM")
  fail("installed qvsedit-sample did not write a sample (${status}):\n${out}")
endif()
file(WRITE "${scratch}/quit.script" "key 5\n")
execute_process(COMMAND "${PREFIX}/bin/qvsedit-run" --dir "${scratch}" "${scratch}/quit.script"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("installed qvsedit-run did not quit from the menu with key 5 (${status}):\n${out}")
endif()
if("qvsedit" IN_LIST PROGRAMS)
  execute_process(COMMAND "${PREFIX}/bin/qvsedit" --version
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^qvsedit ")
    fail("installed qvsedit --version failed (${status}):\n${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
