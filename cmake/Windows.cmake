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
