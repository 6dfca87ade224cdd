# The window host itself, SDL and all, on SDL's dummy video driver: fed
# synthetic events, it must deliver input to the program as a real window
# would. A test binary of its own, since the main one does not link SDL.
if(NOT QVS_BUILD_SDL)
  return()
endif()

file(GLOB QVS_SDL_HOST_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hosts/sdl/sdl_*_test.cpp)
add_executable(qvsedit_sdl_tests ${QVS_SDL_HOST_TESTS})
target_link_libraries(qvsedit_sdl_tests PRIVATE qvs_sdl_window qvs_sdl_window_sleeps qvs_test_support
                      GTest::gtest GTest::gtest_main)
if(CMAKE_CROSSCOMPILING)
  # The Windows build (tests/windows/windows_tests.cmake): in one Wine process.
  target_compile_definitions(qvsedit_sdl_tests PRIVATE SDL_MAIN_HANDLED)
  add_test(NAME windows.sdl_host_tests COMMAND qvsedit_sdl_tests --gtest_brief=1)
  set_tests_properties(windows.sdl_host_tests PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;${QVS_WINE_TEST_ENVIRONMENT};DISPLAY=" TIMEOUT 300)
else()
  gtest_discover_tests(qvsedit_sdl_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 60)
endif()
