# The folders of the program include one another one way only, as the
# layers are declared (qvs_add_layer in CMakeLists.txt;
# docs/ARCHITECTURE.md shows the same graph, and a test here sees that it
# does).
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
  set(graph_file ${CMAKE_BINARY_DIR}/layer-graph.cmake)
  qvs_write_layer_graph(${graph_file})
  include(${graph_file})
  add_test(NAME layers.every_include_goes_one_way
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DGRAPH=${graph_file}
            -P ${CMAKE_CURRENT_LIST_FILE})
  add_test(NAME layers.architecture_shows_the_declared_graph
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DGRAPH=${graph_file}
            -DDOC=${CMAKE_SOURCE_DIR}/docs/ARCHITECTURE.md -P ${CMAKE_CURRENT_LIST_FILE})

  # Trees of one file per folder, each including only itself, but for the
  # includes that break the rule.
  set(fixtures ${CMAKE_CURRENT_BINARY_DIR}/layer-fixtures)
  set(folders ${LAYERS})
  foreach(tree upward cycle)
    foreach(folder ${folders})
      file(WRITE ${fixtures}/${tree}/${folder}/a.h "#pragma once\n#include \"${folder}/b.h\"\n")
    endforeach()
  endforeach()
  file(APPEND ${fixtures}/upward/savegame/a.h "#include \"app/a.h\"\n")
  file(APPEND ${fixtures}/cycle/editor/a.h "#include \"reserve/a.h\"\n")
  file(APPEND ${fixtures}/cycle/reserve/a.h "#include  \"editor/a.h\"  // spaced\n")

  add_test(NAME layers.check_catches_an_upward_include
    COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures}/upward -DGRAPH=${graph_file}
            -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(layers.check_catches_an_upward_include PROPERTIES
    PASS_REGULAR_EXPRESSION "savegame/a.h includes app/a.h, but savegame may include only base, os")
  add_test(NAME layers.check_catches_a_cycle
    COMMAND ${CMAKE_COMMAND} -DROOT=${fixtures}/cycle -DGRAPH=${graph_file}
            -P ${CMAKE_CURRENT_LIST_FILE})
  # A guide whose graph says otherwise is caught too.
  file(WRITE ${fixtures}/ARCHITECTURE.md
       "# x\n<!-- layer graph -->\n```\napp -> pc\n```\n<!-- end of layer graph -->\n")
  add_test(NAME layers.graph_check_catches_a_stale_graph
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DGRAPH=${graph_file}
            -DDOC=${fixtures}/ARCHITECTURE.md -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(layers.graph_check_catches_a_stale_graph PROPERTIES
    PASS_REGULAR_EXPRESSION "ARCHITECTURE.md's layer graph is not the declared one")
  set_tests_properties(layers.check_catches_a_cycle PROPERTIES
    PASS_REGULAR_EXPRESSION "the folders include one another in a cycle: editor reserve")

  # The build's own refusal (cmake/Layers.cmake), seen on a project of two
  # layers, low/ and high/ above it, built with this build's compiler:
  # as declared it builds; an upward include does not compile; a low/ file
  # compiled into a program or a part that links high/ stops the
  # configuration.
  set(project ${fixtures}/build)
  file(WRITE ${project}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.20)\n"
       "project(layer_fixture CXX)\n"
       "include(${CMAKE_SOURCE_DIR}/cmake/Layers.cmake)\n"
       "qvs_add_layer(low_lib low SOURCES a.cpp)\n"
       "qvs_add_layer(high_lib high SOURCES b.cpp LINKS low_lib)\n"
       "if(CASE STREQUAL upward)\n"
       "  target_compile_definitions(low_lib PRIVATE INCLUDE_UPWARD)\n"
       "elseif(CASE STREQUAL program)\n"
       "  add_executable(tool low/tool.cpp)\n"
       "  target_link_libraries(tool high_lib)\n"
       "elseif(CASE STREQUAL part)\n"
       "  qvs_add_layer_part(low_part low_lib SOURCES tool.cpp LINKS high_lib)\n"
       "elseif(CASE STREQUAL library)\n"
       "  target_sources(high_lib PRIVATE low/tool.cpp)\n"
       "elseif(CASE STREQUAL tree)\n"
       "  add_library(low_extra low/tool.cpp)\n"
       "  target_link_libraries(low_extra low_lib)\n"
       "  target_include_directories(low_extra PRIVATE \${CMAKE_SOURCE_DIR})\n"
       "endif()\n")
  file(WRITE ${project}/low/a.h "#pragma once\nint A();\n")
  file(WRITE ${project}/low/a.cpp
       "#include \"low/a.h\"\n#ifdef INCLUDE_UPWARD\n#include \"high/b.h\"\n#endif\nint A() { return 1; }\n")
  file(WRITE ${project}/low/tool.cpp "#include \"low/a.h\"\nint main() { return A(); }\n")
  file(WRITE ${project}/high/b.h "#pragma once\nint B();\n")
  file(WRITE ${project}/high/b.cpp "#include \"high/b.h\"\n#include \"low/a.h\"\nint B() { return A(); }\n")
  set(name_declared layers.the_declared_layers_build)
  set(name_upward layers.build_refuses_an_upward_include)
  set(name_program layers.build_refuses_a_program_that_links_above_its_file)
  set(name_part layers.build_refuses_a_part_that_links_above_its_layer)
  set(name_library layers.build_refuses_a_library_above_compiling_a_file_below)
  set(name_tree layers.build_refuses_an_include_path_into_the_tree)
  foreach(case declared upward program part library tree)
    add_test(NAME ${name_${case}}
      COMMAND ${CMAKE_COMMAND} -DPROJECT=${project} -DCASE=${case}
              -DBUILD=${CMAKE_CURRENT_BINARY_DIR}/layer-builds/${case}
              "-DGENERATOR=${CMAKE_GENERATOR}" -DCOMPILER=${CMAKE_CXX_COMPILER}
              -P ${CMAKE_CURRENT_LIST_FILE})
  endforeach()
  set_tests_properties(layers.the_declared_layers_build PROPERTIES PASS_REGULAR_EXPRESSION "^built\n$")
  set_tests_properties(layers.build_refuses_an_upward_include PROPERTIES
    PASS_REGULAR_EXPRESSION "the build failed:.*high/b\\.h")
  set_tests_properties(layers.build_refuses_a_program_that_links_above_its_file PROPERTIES
    PASS_REGULAR_EXPRESSION "the configuration failed:.*low/tool\\.cpp is compiled into tool, which sees high/")
  set_tests_properties(layers.build_refuses_a_part_that_links_above_its_layer PROPERTIES
    PASS_REGULAR_EXPRESSION "the configuration failed:.*low/tool\\.cpp is compiled into low_part, which sees high/")
  set_tests_properties(layers.build_refuses_a_library_above_compiling_a_file_below PROPERTIES
    PASS_REGULAR_EXPRESSION "the configuration failed:.*low/tool\\.cpp is compiled into high_lib, which sees high/")
  set_tests_properties(layers.build_refuses_an_include_path_into_the_tree PROPERTIES
    PASS_REGULAR_EXPRESSION "the configuration failed:.*low/tool\\.cpp is compiled into low_extra, which sees the include path")
  return()
endif()

cmake_minimum_required(VERSION 3.20)

# Configures and builds the two-layer project in one of its cases.
if(PROJECT)
  file(REMOVE_RECURSE ${BUILD})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${PROJECT} -B ${BUILD} -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${COMPILER} -DCASE=${CASE}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message("the configuration failed:\n${out}")
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(failed)
    message("the build failed:\n${out}")
    return()
  endif()
  message("built")
  return()
endif()

# Each folder and the folders right below it, from the declarations.
include(${GRAPH})

# The graph as docs/ARCHITECTURE.md shows it: one line per folder, in the order
# declared, with the folders right below it.
if(DOC)
  set(expected "")
  foreach(layer ${LAYERS})
    string(REPLACE ";" ", " below "${BELOW_${layer}}")
    if(below STREQUAL "")
      string(APPEND expected "${layer}\n")
    else()
      string(APPEND expected "${layer} -> ${below}\n")
    endif()
  endforeach()
  file(READ ${DOC} text)
  get_filename_component(doc_name ${DOC} NAME)
  string(REGEX MATCH "<!-- layer graph -->\n```\n(.*)```\n<!-- end of layer graph -->" found "${text}")
  if(NOT found OR NOT CMAKE_MATCH_1 STREQUAL expected)
    message(FATAL_ERROR "${doc_name}'s layer graph is not the declared one; it should read:\n"
                        "<!-- layer graph -->\n```\n${expected}```\n<!-- end of layer graph -->")
  endif()
  message("${doc_name} shows the declared layer graph")
  return()
endif()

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

# The folder an included path lies in: "editor", or "hosts/sdl" for a
# layer two folders deep.
function(folder_of path out)
  string(REPLACE "/" ";" parts "${path}")
  list(LENGTH parts count)
  if(count LESS 2)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  list(GET parts 0 first)
  if(count GREATER 2)
    list(GET parts 1 second)
    if("${first}/${second}" IN_LIST LAYERS)
      set(first "${first}/${second}")
    endif()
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
