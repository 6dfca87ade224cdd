# Tests of the qvsedit-run command line, run on the real binary.
#
# Included by tests/CMakeLists.txt, this file defines the tests; run with
# cmake -P it is also their checker: it writes the script, runs qvsedit-run
# in a fresh, empty directory and compares exit status, standard output
# and standard error with what the test expects.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)  # @WORK@ stays literal
  # Inputs: RUN, WORK, SCRIPT ('|' stands for a line break, @ESC@ and
  # @BEL@ for those control bytes), LONG_LINE (a "type" line of that many
  # letters after the script), ARGS ('^' between arguments), STDIN, NO_SCRIPT,
  # STATUS, STDOUT_FILE (exact), STDOUT and STDERR (regular expressions),
  # PNG_FILE (must exist afterwards and be a PNG). @WORK@ in SCRIPT, ARGS
  # and PNG_FILE stands for the directory.
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}")
  string(REPLACE "|" "\n" script_text "${SCRIPT}")
  string(REPLACE "@WORK@" "${WORK}" script_text "${script_text}")
  string(ASCII 27 esc)
  string(ASCII 7 bel)
  string(REPLACE "@ESC@" "${esc}" script_text "${script_text}")
  string(REPLACE "@BEL@" "${bel}" script_text "${script_text}")
  if(LONG_LINE)
    string(REPEAT "a" ${LONG_LINE} letters)
    string(APPEND script_text "\ntype ${letters}\n")
  endif()
  # Line breaks in the expected texts come as the two characters \n.
  foreach(expected STDOUT STDERR)
    if(DEFINED ${expected})
      string(REPLACE "\\n" "\n" ${expected} "${${expected}}")
    endif()
  endforeach()
  set(script_file "${WORK}.script")
  file(WRITE "${script_file}" "${script_text}")

  set(command "${RUN}" --dir "${WORK}")
  # --help and --version go alone.
  if(ARGS STREQUAL "--help" OR ARGS STREQUAL "--version")
    set(command "${RUN}")
  endif()
  if(ARGS)
    string(REPLACE "@WORK@" "${WORK}" args "${ARGS}")
    string(REPLACE "^" ";" args "${args}")
    list(APPEND command ${args})
  endif()
  set(input_option)
  if(STDIN)
    list(APPEND command -)
    set(input_option INPUT_FILE "${script_file}")
  elseif(NOT NO_SCRIPT)
    list(APPEND command "${script_file}")
  endif()

  execute_process(COMMAND ${command} ${input_option}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

  set(problems "")
  if(NOT "${status}" STREQUAL "${STATUS}")
    string(APPEND problems "exit status ${status}, expected ${STATUS}\n")
  endif()
  if(DEFINED STDOUT_FILE)
    file(READ "${STDOUT_FILE}" expected)
    if(NOT "${out}" STREQUAL "${expected}")
      string(APPEND problems "standard output differs from ${STDOUT_FILE}\n")
    endif()
  endif()
  if(DEFINED STDOUT AND NOT "${out}" MATCHES "${STDOUT}")
    string(APPEND problems "standard output does not match '${STDOUT}'\n")
  endif()
  if(DEFINED STDERR AND NOT "${err}" MATCHES "${STDERR}")
    string(APPEND problems "standard error does not match '${STDERR}'\n")
  endif()
  if(DEFINED PNG_FILE)
    string(REPLACE "@WORK@" "${WORK}" png "${PNG_FILE}")
    if(NOT EXISTS "${png}")
      string(APPEND problems "${png} was not written\n")
    else()
      file(READ "${png}" signature LIMIT 8 HEX)
      if(NOT signature STREQUAL "89504e470d0a1a0a")
        string(APPEND problems "${png} is no PNG\n")
      endif()
    endif()
  endif()
  if(problems)
    message(FATAL_ERROR "${problems}--- command: ${command}\n--- stdout:\n${out}--- stderr:\n${err}")
  endif()
  return()
endif()

set(QVS_RUN_CLI_CHECKER ${CMAKE_CURRENT_LIST_FILE})
set(QVS_RUN_CLI_EXPECTED ${CMAKE_CURRENT_LIST_DIR}/qvsedit_run_cli)

function(qvs_run_cli_test name)
  cmake_parse_arguments(T "STDIN;NO_SCRIPT" "SCRIPT;LONG_LINE;STATUS;STDOUT_FILE;STDOUT;STDERR;PNG_FILE;TIMEOUT"
                        "ARGS" ${ARGN})
  set(defines -DRUN=$<TARGET_FILE:qvsedit-run> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/qvsedit_run_cli/${name}
              "-DSCRIPT=${T_SCRIPT}" -DSTATUS=${T_STATUS})
  if(T_ARGS)
    string(JOIN "^" args ${T_ARGS})
    list(APPEND defines "-DARGS=${args}")
  endif()
  foreach(flag STDIN NO_SCRIPT)
    if(T_${flag})
      list(APPEND defines -D${flag}=1)
    endif()
  endforeach()
  foreach(value LONG_LINE STDOUT_FILE STDOUT STDERR PNG_FILE)
    if(DEFINED T_${value})
      list(APPEND defines "-D${value}=${T_${value}}")
    endif()
  endforeach()
  add_test(NAME qvsedit_run.${name}
           COMMAND ${CMAKE_COMMAND} ${defines} -P ${QVS_RUN_CLI_CHECKER})
  if(T_TIMEOUT)
    set_tests_properties(qvsedit_run.${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# The program's own ends.
qvs_run_cli_test(empty_script_leaves_the_menu_waiting
  SCRIPT "" STATUS 0 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/menu.out STDERR "^$")
qvs_run_cli_test(key_5_quits
  SCRIPT "# menu choice 5|key 5" STATUS 0 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/quit.out STDERR "^$")
qvs_run_cli_test(script_from_standard_input
  SCRIPT "key 6|key 5" STDIN STATUS 0 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/quit.out)
qvs_run_cli_test(no_vga_key_2_ends_in_error_exit
  SCRIPT "key 2|key x" ARGS --no-vga STATUS 0
  STDOUT "^end: error\\nmode: text\\npointer: hidden\\ncursor: 5 1\\ntones: 0\\nscreen:\\nThis program requires a VGA adapter"
  STDERR "^qvsedit-run: display has no 640x480 16-colour mode\\n$")
qvs_run_cli_test(no_save_file_ends_as_missing_file
  SCRIPT "key 2" STATUS 0
  STDOUT "^end: missing-file\\nmode: text\\n.*\\nscreen:\\nUnable to find SAVE7.GAM file.  Are we in the right directory\\?\\n"
  STDERR "^qvsedit-run: [^\\n]*/SAVE7.GAM: No such file or directory\\n$")
qvs_run_cli_test(no_backup_is_an_option
  SCRIPT "key 5" ARGS --no-backup STATUS 0 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/quit.out STDERR "^$")
qvs_run_cli_test(final_png_is_written
  SCRIPT "key 5" ARGS --png @WORK@/final.png STATUS 0 PNG_FILE @WORK@/final.png)
qvs_run_cli_test(snap_is_written
  SCRIPT "snap @WORK@/menu shot.png|key 5" STATUS 0 PNG_FILE "@WORK@/menu shot.png")

# Scripts it cannot read: status 2 and the line, before anything runs.
qvs_run_cli_test(unknown_command
  SCRIPT "key 5|# fine|jump 3" STATUS 2 STDOUT "^$" STDERR "^line 3: unknown command 'jump'\\n$")
qvs_run_cli_test(bad_key_name
  SCRIPT "key Return" STATUS 2 STDOUT "^$" STDERR "^line 1: bad key name 'Return'")
qvs_run_cli_test(coordinates_outside_the_screen
  SCRIPT "|click 640 10" STATUS 2 STDOUT "^$" STDERR "^line 2: coordinates outside 0-639/0-479")
# Input without bounds is refused at the line that crosses one, and a
# message quoting the script shows its control bytes escaped, so a script
# cannot reset the terminal, say.
qvs_run_cli_test(ten_megabyte_line
  SCRIPT "key 5" LONG_LINE 10000000 STATUS 2 STDOUT "^$" STDERR "^line 2: line too long \\(the most is 8192 bytes\\)\n$")
qvs_run_cli_test(endless_line_from_dev_zero
  NO_SCRIPT ARGS /dev/zero STATUS 2 STDOUT "^$" STDERR "^line 1: line too long")
qvs_run_cli_test(control_bytes_quoted_escaped
  SCRIPT "key @ESC@c@BEL@" STATUS 2 STDOUT "^$"
  STDERR "^line 1: bad key name '\\\\x1bc\\\\x07'\n$")

# A command line it cannot make sense of: status 2 as well.
qvs_run_cli_test(unknown_option
  SCRIPT "key 5" ARGS --fast STATUS 2 STDOUT "^$" STDERR "^qvsedit-run: unknown option '--fast'\nusage: qvsedit-run ")
qvs_run_cli_test(option_without_value
  SCRIPT "key 5" NO_SCRIPT ARGS --png STATUS 2 STDOUT "^$" STDERR "usage: qvsedit-run ")
qvs_run_cli_test(no_script_given
  NO_SCRIPT STATUS 2 STDOUT "^$" STDERR "usage: qvsedit-run ")
qvs_run_cli_test(two_scripts_given
  SCRIPT "key 5" ARGS @WORK@.script STATUS 2 STDOUT "^$" STDERR "usage: qvsedit-run ")

# Everything else: status 1.
qvs_run_cli_test(script_file_missing
  NO_SCRIPT ARGS @WORK@/no-such.script STATUS 1 STDOUT "^$" STDERR "no-such.script")
qvs_run_cli_test(directory_missing
  SCRIPT "key 5" ARGS --dir @WORK@/no-such-dir STATUS 1 STDOUT "^$" STDERR "no-such-dir")
qvs_run_cli_test(png_not_writable
  SCRIPT "key 5" ARGS --png @WORK@/no-such-dir/final.png STATUS 1
  STDOUT "^end: quit\\n" STDERR "final.png")

# Virtual time passes at once while the program only waits.
qvs_run_cli_test(longest_waits_take_no_time
  SCRIPT "key 1|wait 2147483647|key Enter|wait 2147483647|wait 2147483647|key 5" TIMEOUT 20
  STATUS 0 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/quit.out STDERR "^$")

# --status: the exit status tells the end; the runner's own failures stay 1.
qvs_run_cli_test(status_quit
  SCRIPT "key 5" ARGS --status STATUS 0 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/quit.out STDERR "^$")
qvs_run_cli_test(status_error
  SCRIPT "key 2|key x" ARGS --no-vga --status STATUS 1 STDOUT "^end: error\\n" STDERR "^qvsedit-run: display has no 640x480 16-colour mode\\n$")
qvs_run_cli_test(status_missing_file
  SCRIPT "key 2" ARGS --status STATUS 3 STDOUT "^end: missing-file\\n" STDERR "^qvsedit-run: .*SAVE7.GAM: No such file or directory\\n$")
qvs_run_cli_test(status_input_exhausted
  SCRIPT "" ARGS --status STATUS 4 STDOUT_FILE ${QVS_RUN_CLI_EXPECTED}/menu.out STDERR "^$")
qvs_run_cli_test(status_png_not_writable
  SCRIPT "key 2" ARGS --status --png @WORK@/no-such-dir/final.png STATUS 1
  STDOUT "^end: missing-file\\n" STDERR "final.png")
qvs_run_cli_test(status_script_refused
  SCRIPT "jump" ARGS --status STATUS 2 STDOUT "^$" STDERR "^line 1: unknown command")
qvs_run_cli_test(help_names_every_option
  NO_SCRIPT ARGS --help STATUS 0 STDOUT "^usage: qvsedit-run .*--status.*\\n  --dir DIR .*--no-vga .*--png FILE .*--status .*3 missing file, 4 input exhausted" STDERR "^$")
