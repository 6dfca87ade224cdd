# The window tests: the real qvsedit under an X server of each test's own
# (Xvfb picks a free display number, so they run side by side), driven by
# real X input. Scripts in tests/e2e/, one per behaviour.

if(NOT QVS_BUILD_SDL)
  return()
endif()

find_package(X11)
if(NOT X11_FOUND OR NOT X11_Xfixes_FOUND)
  message(WARNING "Xlib or XFixes (libx11-dev, libxfixes-dev) not found: the window tests are not built; tools/install-deps installs them")
  return()
endif()

add_executable(qvs-x11-probe ${CMAKE_SOURCE_DIR}/tests/e2e/x11_probe.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/x11_drop.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/expected_picture.cpp)
target_link_libraries(qvs-x11-probe PRIVATE qvs_sdl_logic qvs_host_common qvs_x11_test_support X11::X11
  X11::Xfixes)

# A desktop portal's file chooser that answers at once, for the folder
# dialog's test.
add_executable(qvs-fake-portal ${CMAKE_SOURCE_DIR}/tests/e2e/fake_portal.cpp)
target_link_libraries(qvs-fake-portal PRIVATE PkgConfig::GIO)

file(GLOB QVS_E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*_test.sh)
# A long script names its parts in a line "# ctest parts: A B ...": each
# part is a test of its own (e2e.NAME.PART, E2E_PART=PART), so they run
# side by side and none holds up the run.
foreach(script ${QVS_E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  string(REGEX REPLACE "_test$" "" name ${name})
  file(STRINGS ${script} parts_line REGEX "^# ctest parts: ")
  string(REGEX REPLACE "^# ctest parts: " "" parts "${parts_line}")
  separate_arguments(parts)
  if(NOT parts)
    set(parts "-")
  endif()
  foreach(part ${parts})
    if(part STREQUAL "-")
      set(test e2e.${name})
      set(work ${name})
      set(part all)
    else()
      set(test e2e.${name}.${part})
      set(work ${name}/${part})
    endif()
    add_test(NAME ${test} COMMAND bash ${script})
    set_tests_properties(${test} PROPERTIES
      TIMEOUT 180
      ENVIRONMENT "QVSEDIT=$<TARGET_FILE:qvsedit>;QVSEDIT_RUN=$<TARGET_FILE:qvsedit-run>;QVSEDIT_PROBE=$<TARGET_FILE:qvsedit-probe>;QVSEDIT_SAMPLE=$<TARGET_FILE:qvsedit-sample>;QVS_X11_PROBE=$<TARGET_FILE:qvs-x11-probe>;QVS_FAKE_PORTAL=$<TARGET_FILE:qvs-fake-portal>;QVS_ICON_DIR=${QVS_ICON_DIR};E2E_PART=${part};E2E_WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/${work}"
      LABELS window)
  endforeach()
endforeach()
