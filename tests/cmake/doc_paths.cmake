# Every path of the tree that the documents name in backticks is there, so
# a file moved or renamed takes its mentions along. A name counts as a path
# of the tree when its first part is an entry of the tree's top folder;
# NAME, VERSION, PART, SCREEN and <...> stand for any name. Names under
# build folders, and code blocks, are not checked.
#
# Included by tests/CMakeLists.txt (to register the tests) and run by them
# with `cmake -P` (to check).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME docs.every_named_path_exists
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR}
            -DDOCS=README.md,docs/ARCHITECTURE.md,docs/HACKING.md -P ${CMAKE_CURRENT_LIST_FILE})
  # A document naming what is not there is caught, and a glob that
  # matches nothing too; names outside the tree are left alone.
  set(fixture ${CMAKE_CURRENT_BINARY_DIR}/doc-paths-fixture.md)
  file(WRITE ${fixture} "Fine: `tests/cmake/`, `hosts/common/NAME.h`, `build/x`, `~/games`.\n"
                        "```\ntests/in_a_code_block.cpp\n```\n"
                        "Gone: `tests/sdl_window_test.cpp` and `tests/*/no_such_*.cpp`.\n")
  add_test(NAME docs.path_check_catches_a_missing_path
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DDOCS=${fixture}
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(docs.path_check_catches_a_missing_path PROPERTIES
    PASS_REGULAR_EXPRESSION "tests/sdl_window_test.cpp.*tests/\\*/no_such_\\*.cpp"
    FAIL_REGULAR_EXPRESSION ": tests/cmake|: hosts/common|: build/x|: ~/games|in_a_code_block")
  return()
endif()

cmake_minimum_required(VERSION 3.20)

file(GLOB top RELATIVE ${ROOT} ${ROOT}/* ${ROOT}/.*)
list(FILTER top EXCLUDE REGEX "^(build|build-.*|dist|demo|\\.git)$")
string(REPLACE "," ";" docs "${DOCS}")
set(missing "")
set(checked 0)
foreach(doc ${docs})
  cmake_path(ABSOLUTE_PATH doc BASE_DIRECTORY ${ROOT} OUTPUT_VARIABLE doc_path)
  file(READ ${doc_path} text)
  # Code blocks hold commands and their output, not names of the tree.
  string(REGEX REPLACE "```[^`]*```" "" text "${text}")
  string(REGEX MATCHALL "`[^`\n]+`" quoted "${text}")
  foreach(item ${quoted})
    string(REGEX REPLACE "^`([^ `]+).*" "\\1" path "${item}")
    string(REGEX MATCH "^[^/]+" first "${path}")
    if(NOT first IN_LIST top)
      continue()
    endif()
    string(REGEX REPLACE "<[^>]*>" "*" pattern "${path}")
    string(REGEX REPLACE "(NAME|VERSION|PART|SCREEN)" "*" pattern "${pattern}")
    string(REGEX REPLACE "/$" "" pattern "${pattern}")
    math(EXPR checked "${checked} + 1")
    if(pattern MATCHES "\\*")
      file(GLOB found ${ROOT}/${pattern})
      if(found)
        continue()
      endif()
    elseif(EXISTS ${ROOT}/${pattern})
      continue()
    endif()
    list(APPEND missing "${doc}: ${path}")
  endforeach()
endforeach()
if(missing)
  list(REMOVE_DUPLICATES missing)
  string(REPLACE ";" "\n  " text "${missing}")
  message(FATAL_ERROR "the documents name paths that are not there:\n  ${text}\n")
endif()
message("${checked} paths named, all there")
