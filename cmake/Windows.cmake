# What the Windows build (cmake/mingw-w64.cmake, tools/windows-build) adds
# to the targets: the window program is a windowed one, and every program
# is one file needing nothing beside Windows' own DLLs.

if(TARGET qvsedit)
  # No console window of its own; started from a console, it attaches to
  # it (os/win32_parent_console.cpp).
  set_target_properties(qvsedit PROPERTIES WIN32_EXECUTABLE ON)
  # Our own main(), not SDL's WinMain wrapper.
  target_compile_definitions(qvsedit PRIVATE SDL_MAIN_HANDLED)
endif()

# Each program's resources (cmake/windows/program.rc.in): the icon, the
# version information from the project's version, and a manifest that
# makes it aware of each monitor's scale (drawn in real pixels, not
# stretched by Windows), names Windows 10 and 11, asks for Common
# Controls 6 (the system's own look for message boxes) and long paths.
enable_language(RC)
string(REPLACE "." "," QVS_VERSION_COMMAS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(QVS_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
function(qvs_windows_resources target description)
  set(QVS_EXE_NAME ${target})
  set(QVS_EXE_DESCRIPTION "${description}")
  set(QVS_MANIFEST_FILE ${CMAKE_BINARY_DIR}/resources/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.manifest ${QVS_MANIFEST_FILE} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/program.rc.in
                 ${CMAKE_BINARY_DIR}/resources/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/resources/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${QVS_ICO_FILE};${QVS_MANIFEST_FILE}")
  add_dependencies(${target} qvsedit-icons)
endfunction()
if(TARGET qvsedit)
  qvs_windows_resources(qvsedit "QVSEDIT, the Quelvast saved game editor")
endif()
qvs_windows_resources(qvsedit-run "QVSEDIT run on a script (qvsedit-run)")
qvs_windows_resources(qvsedit-sample "QVSEDIT's sample galaxy (qvsedit-sample)")
