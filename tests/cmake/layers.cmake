# The folders of the program include one another one way only:
#
#   app -> editor, reserve -> savegame -> screen -> pc;  savegame -> os
#   hosts/script, hosts/sdl -> app, hosts/common;  hosts/common -> pc
#   os, hosts/common -> win32 (what their Windows versions share)
#
# A folder may include any folder below it (editor may use pc/), never one
# above or beside it. The build enforces this for what it links; this
# check reads every #include "..." line of every folder, so it also holds
# for headers no library compiles, and says which line broke the rule. It
# fails as well on a cycle among the folders, naming them.
#
# This file is both included by tests/CMakeLists.txt (to register the
# tests) and run by them with `cmake -DROOT=... -P` (to do the checking).
# Two of the tests run it on small trees made to break the rule, so the
# check is seen to catch what it is for.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME layers.every_include_goes_one_way
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE})

  # Trees of one file per folder, each including only itself, but for the
  # includes that break the rule.
  set(fixtures ${CMAKE_CURRENT_BINARY_DIR}/layer-fixtures)
  set(folders win32 os pc screen savegame editor reserve app hosts/common hosts/script hosts/sdl)
  foreach(tree upward cycle)
    foreach(folder ${folders})
      file(WRITE ${fixtures}/${tree}/${folder}/a.h "#pragma once\n#include \"${folder}/b.h\"\n")
    endforeach()
  endforeach()
  file(APPEND ${fixtures}/upward/savegame/a.h "#include \"app/a.h\"\n")
  file(APPEND ${fixtures}/cycle/editor/a.h "#include \"reserve/a.h\"\n")
  file(APPEND ${fixtures}/cycle/reserve/a.h "#include  \"editor/a.h\"  // spaced\n")

  add_test(NAME layers.check_catches_an_upward_include
    COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures}/upward -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(layers.check_catches_an_upward_include PROPERTIES
    PASS_REGULAR_EXPRESSION "savegame/a.h includes app/a.h, but savegame may include only screen, os, pc, win32")
  add_test(NAME layers.check_catches_a_cycle
    COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures}/cycle -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(layers.check_catches_a_cycle PROPERTIES
    PASS_REGULAR_EXPRESSION "the folders include one another in a cycle: editor reserve")
  return()
endif()

cmake_minimum_required(VERSION 3.20)

# Each folder and the folders right below it.
set(LAYERS win32 os pc screen savegame editor reserve app hosts/common hosts/script hosts/sdl)
set(BELOW_win32 "")
set(BELOW_os win32)
set(BELOW_pc "")
set(BELOW_screen pc)
set(BELOW_savegame screen os)
set(BELOW_editor savegame)
set(BELOW_reserve savegame)
set(BELOW_app editor reserve)
set(BELOW_hosts/common pc win32)
set(BELOW_hosts/script app hosts/common)
set(BELOW_hosts/sdl app hosts/common)

# Everything a folder may include: the folders below it, all the way down.
function(allowed_below layer out)
  set(result "")
  set(todo ${BELOW_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST result)
      list(APPEND result ${next})
      list(APPEND todo ${BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The folder an included path lies in: "editor", or "hosts/sdl" for hosts.
function(folder_of path out)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts count)
  if(count LESS 2)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET parts 0 first)
  if(first STREQUAL "hosts" AND count GREATER 2)
    list(GET parts 1 second)
    set(first "hosts/${second}")
  endif()
  set(${out} ${first} PARENT_SCOPE)
endfunction()

set(problems "")
set(graph "")
foreach(layer ${LAYERS})
  allowed_below(${layer} allowed)
  file(GLOB sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  if(NOT sources)
    list(APPEND problems "no sources found in ${layer}/: the check would see nothing there")
  endif()
  set(EDGES_${layer} "")
  foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      folder_of("${included}" target)
      if(target STREQUAL "" OR target STREQUAL layer)
        continue()
      endif()
      if(NOT target IN_LIST EDGES_${layer})
        list(APPEND EDGES_${layer} ${target})
      endif()
      if(NOT target IN_LIST allowed)
        string(REPLACE ";" ", " may "${allowed}")
        if(may STREQUAL "")
          set(may "nothing else")
        endif()
        list(APPEND problems "${source} includes ${included}, but ${layer} may include only ${may}")
      endif()
    endforeach()
  endforeach()
  string(REPLACE ";" " " edges "${EDGES_${layer}}")
  string(APPEND graph "  ${layer} -> ${edges}\n")
endforeach()

# Peel off the folders that include nothing still left, then those that
# nothing left includes: what remains lies on a cycle.
set(left ${LAYERS})
set(peeled TRUE)
while(peeled)
  set(peeled FALSE)
  foreach(layer ${left})
    set(includes_left FALSE)
    set(included_by_left FALSE)
    foreach(other ${left})
      if(other IN_LIST EDGES_${layer})
        set(includes_left TRUE)
      endif()
      if(layer IN_LIST EDGES_${other})
        set(included_by_left TRUE)
      endif()
    endforeach()
    if(NOT includes_left OR NOT included_by_left)
      list(REMOVE_ITEM left ${layer})
      set(peeled TRUE)
    endif()
  endforeach()
endwhile()
if(left)
  string(REPLACE ";" " " cycle "${left}")
  list(APPEND problems "the folders include one another in a cycle: ${cycle}")
endif()

message("folders and what they include:\n${graph}")
if(problems)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "the one-way rule is broken:\n  ${text}")
endif()
message("every include goes one way, and there is no cycle")
