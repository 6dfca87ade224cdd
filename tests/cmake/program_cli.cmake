# Every program answers --help and --version alone with status 0, takes "--" as
# the end of its options, and refuses an unknown option with a message
# naming it and status 2; qvsedit also
# refuses an argument that names no game folder. Run on the real binaries.
#
# Included by tests/CMakeLists.txt, this file defines the tests; run with
# cmake -P it checks one command: PROGRAM, ARGS ('^' between arguments),
# STATUS, STDOUT and STDERR (regular expressions), in the folder WORK.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  file(WRITE "${WORK}/notes.txt" "not a save file\n")
  # Two cases of the save file's name side by side.
  file(WRITE "${WORK}/twins/SAVE7.GAM" "upper\n")
  file(WRITE "${WORK}/twins/save7.gam" "lower\n")
  string(REPLACE "^" ";" args "${ARGS}")
  string(REPLACE "@WORK@" "${WORK}" args "${args}")
  foreach(expected STDOUT STDERR)
    string(REPLACE "\\n" "\n" ${expected} "${${expected}}")
    string(REPLACE "@WORK@" "${WORK}" ${expected} "${${expected}}")
  endforeach()
  # No display: a qvsedit that got past its command line would say so.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          "${PROGRAM}" ${args}
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(problems "")
  if(NOT "${status}" STREQUAL "${STATUS}")
    string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
  endif()
  if(NOT "${out}" MATCHES "${STDOUT}")
    string(APPEND problems "standard output does not match '${STDOUT}'\n")
  endif()
  if(NOT "${err}" MATCHES "${STDERR}")
    string(APPEND problems "standard error does not match '${STDERR}'\n")
  endif()
  if(problems)
    message(FATAL_ERROR "${problems}--- command: ${PROGRAM} ${args}\n--- stdout:\n${out}--- stderr:\n${err}")
  endif()
  return()
endif()

function(qvs_program_cli_test program name)
  cmake_parse_arguments(T "" "STATUS;STDOUT;STDERR" "ARGS" ${ARGN})
  string(JOIN "^" args ${T_ARGS})
  add_test(NAME cli.${program}.${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DARGS=${args}"
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/program_cli/${program}.${name}
      -DSTATUS=${T_STATUS} "-DSTDOUT=${T_STDOUT}" "-DSTDERR=${T_STDERR}"
      -P ${CMAKE_CURRENT_LIST_FILE})
endfunction()

set(QVS_CLI_PROGRAMS qvsedit-run qvsedit-sample)
if(QVS_BUILD_SDL)
  list(APPEND QVS_CLI_PROGRAMS qvsedit)
endif()
foreach(program ${QVS_CLI_PROGRAMS})
  qvs_program_cli_test(${program} help ARGS --help
    STATUS 0 STDOUT "^usage: ${program} .*--version" STDERR "^$")
  qvs_program_cli_test(${program} version ARGS --version
    STATUS 0 STDOUT "^${program} [0-9]+\\.[0-9]+\\.[0-9]+\\n$" STDERR "^$")
  qvs_program_cli_test(${program} unknown_option ARGS --frobnicate
    STATUS 2 STDOUT "^$" STDERR "^${program}: unknown option '--frobnicate'\\nusage: ${program} [^\\n]*\\n$")
  # --help and --version go alone: with anything else, refused.
  qvs_program_cli_test(${program} help_after_a_name ARGS somewhere --help
    STATUS 2 STDOUT "^$" STDERR "^${program}: --help goes alone, with no other argument\\nusage: ${program} ")
  qvs_program_cli_test(${program} version_before_an_option ARGS --version --help
    STATUS 2 STDOUT "^$" STDERR "^${program}: --version goes alone, with no other argument\\nusage: ${program} ")
endforeach()
# After "--" nothing is an option: the name is looked for, and is not there.
qvs_program_cli_test(qvsedit-run name_after_double_dash ARGS -- --frobnicate
  STATUS 1 STDOUT "^$" STDERR "^qvsedit-run: cannot read script --frobnicate: ")
qvs_program_cli_test(qvsedit-sample name_after_double_dash ARGS -- --frobnicate
  STATUS 1 STDOUT "^$" STDERR "^qvsedit-sample: cannot list --frobnicate: ")

if(QVS_BUILD_SDL)
  # The argument must name a folder, or a file named save7.gam in any case.
  # Nothing but the two lines: no box is tried without a display, so no
  # dialog program's warnings either.
  qvs_program_cli_test(qvsedit not_a_save_file ARGS @WORK@/notes.txt
    STATUS 2 STDOUT "^$" STDERR "^qvsedit: '@WORK@/notes.txt' is neither a folder nor a file named save7.gam\\nusage: qvsedit [^\\n]*\\n$")
  qvs_program_cli_test(qvsedit no_such_folder ARGS @WORK@/elsewhere
    STATUS 2 STDOUT "^$" STDERR "^qvsedit: no such folder or save7.gam file: '@WORK@/elsewhere'\\nusage: qvsedit [^\\n]*\\n$")
  qvs_program_cli_test(qvsedit save_file_in_a_missing_folder ARGS @WORK@/elsewhere/SAVE7.GAM
    STATUS 2 STDOUT "^$" STDERR "^qvsedit: no such folder: '@WORK@/elsewhere'\\n")
  qvs_program_cli_test(qvsedit two_folders ARGS . .
    STATUS 2 STDOUT "^$" STDERR "^qvsedit: one folder or save file only\\n")
  qvs_program_cli_test(qvsedit name_after_double_dash ARGS -- --frobnicate
    STATUS 2 STDOUT "^$" STDERR "^qvsedit: no such folder or save7.gam file: '--frobnicate'\\n")
  qvs_program_cli_test(qvsedit unknown_scale ARGS --scale huge
    STATUS 2 STDOUT "^$" STDERR "^qvsedit: unknown scale 'huge' \\(whole or fill\\)\\n")
  # The file named is not the one that would be edited: both are named.
  qvs_program_cli_test(qvsedit another_case_opened_first ARGS @WORK@/twins/save7.gam
    STATUS 2 STDOUT "^$"
    STDERR "^qvsedit: '@WORK@/twins/save7.gam' is not the file that would be edited: '@WORK@/twins/SAVE7.GAM' is opened first")
  qvs_program_cli_test(qvsedit the_case_opened_first ARGS @WORK@/twins/SAVE7.GAM
    STATUS 1 STDOUT "^$" STDERR "^qvsedit: cannot open a window")
  # A good argument gets as far as the display, which is not there.
  qvs_program_cli_test(qvsedit a_save_file_in_any_case ARGS @WORK@/sAvE7.gAm
    STATUS 1 STDOUT "^$" STDERR "^qvsedit: cannot open a window")
endif()
