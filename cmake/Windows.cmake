# What the Windows build (cmake/mingw-w64.cmake, tools/windows-build) adds
# to the targets: the window program is a windowed one, and every program
# is one file needing nothing beside Windows' own DLLs.

if(TARGET qvsedit)
  # No console window of its own; started from a console, it attaches to
  # it (hosts/sdl/win32_parent_console.cpp).
  set_target_properties(qvsedit PROPERTIES WIN32_EXECUTABLE ON)
  # Our own main(), not SDL's WinMain wrapper.
  target_compile_definitions(qvsedit PRIVATE SDL_MAIN_HANDLED)
endif()

# The folder dialog (COM) and the known folders the settings and the
# screenshots go to.
target_link_libraries(qvs_sdl_logic PUBLIC shell32 ole32 uuid)

# The UTF-16 command line (hosts/common/win32_arguments.cpp).
target_link_libraries(qvs_host_common PUBLIC shell32)
