# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (package
# g++-mingw-w64-x86-64), as tools/windows-build does. The posix thread
# model, so std::thread and std::mutex work (from winpthreads). Every
# program is linked statically: it needs nothing beside Windows' own DLLs.
#
#   -DQVS_WINDOWS_PREFIX=DIR   where the static Windows libraries the build
#                              needs (SDL2, libpng, zlib, GoogleTest) are
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QVS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QVS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QVS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QVS_MINGW_TRIPLE}-windres)

# No time stamp in the programs and no build folder in them (__FILE__ in
# SDL's assertions, ours): the same sources make the same files wherever
# they are built. Paths under the source tree are written relative to it.
get_filename_component(_qvs_source_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(QVS_PREFIX_MAP_FLAGS "-ffile-prefix-map=${_qvs_source_root}/=")
set(CMAKE_C_FLAGS_INIT "${QVS_PREFIX_MAP_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${QVS_PREFIX_MAP_FLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")

# Libraries and headers from the MinGW sysroot and the prefix; programs
# (build tools) from this machine.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QVS_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${QVS_MINGW_TRIPLE} ${QVS_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What the build runs of its own (tests) runs under Wine.
find_program(QVS_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QVS_WINE64 wine64)
if(QVS_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QVS_WINE64})
endif()
