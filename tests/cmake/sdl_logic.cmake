# The window host's SDL-free logic (key mapping, window geometry and
# scaling, frame, pacing, buttons, end report, command line, game folder,
# window keys, tone samples) is tested in the one test binary, which does
# not link SDL.
target_sources(qvsedit_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/hosts/sdl/key_map.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/window_geometry.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/frame.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/frame_pacer.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/button_queue.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/end_report.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/command_line.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/square_wave.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/scaling.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/game_folder.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/window_keys.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/desktop_locale.cpp)
