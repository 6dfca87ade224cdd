# The window host itself, SDL included, on SDL's invisible "dummy" video
# driver: events pushed into SDL's queue during a run of the program
# (tests/sdl/). Needs no display.
if(NOT QVS_BUILD_SDL)
  return()
endif()

add_executable(qvsedit_sdl_tests ${CMAKE_SOURCE_DIR}/tests/sdl/sdl_host_test.cpp ${QVS_SDL_SOURCES})
get_target_property(sources qvsedit_sdl_tests SOURCES)
list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/hosts/sdl/main.cpp)
set_property(TARGET qvsedit_sdl_tests PROPERTY SOURCES ${sources})
target_link_libraries(qvsedit_sdl_tests PRIVATE qvs_app qvs_sdl_logic SDL2::SDL2
                      GTest::gtest GTest::gtest_main)
gtest_discover_tests(qvsedit_sdl_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
