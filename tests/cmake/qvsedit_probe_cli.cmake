# qvsedit-probe, which the window and browser tests ask where to click:
# a wrong question is refused with status 2, a file it cannot use with
# status 1, so a test never goes on with coordinates that are not there.
# qvs_program_cli_test and, run with cmake -P, the check itself come from
# program_cli.cmake.
if(CMAKE_SCRIPT_MODE_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/program_cli.cmake)
  return()
endif()
qvs_program_cli_test(qvsedit-probe no_question
  STATUS 2 STDOUT "^$" STDERR "^usage: qvsedit-probe ")
qvs_program_cli_test(qvsedit-probe unknown_question ARGS where
  STATUS 2 STDOUT "^$" STDERR "^usage: qvsedit-probe ")
qvs_program_cli_test(qvsedit-probe star_not_a_number ARGS star @WORK@/notes.txt first
  STATUS 2 STDOUT "^$" STDERR "^usage: qvsedit-probe ")
qvs_program_cli_test(qvsedit-probe row_off_the_screen ARGS row 31
  STATUS 2 STDOUT "^$" STDERR "^qvsedit-probe: no text row 31\\n")
qvs_program_cli_test(qvsedit-probe missing_file ARGS stars @WORK@/SAVE7.GAM
  STATUS 1 STDOUT "^$" STDERR "^qvsedit-probe: cannot read @WORK@/SAVE7.GAM\\n")
qvs_program_cli_test(qvsedit-probe not_a_save_file ARGS stars @WORK@/notes.txt
  STATUS 1 STDOUT "^$" STDERR "^qvsedit-probe: ")
qvs_program_cli_test(qvsedit-probe row ARGS row 4
  STATUS 0 STDOUT "^56\\n$" STDERR "^$")
