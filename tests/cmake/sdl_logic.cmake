# The window host's SDL-free logic (key mapping, window geometry, frame and
# text cursor, pacing, buttons, end report, command line, tone samples, the
# reason no window opened) is tested in the one test binary, which does not
# link SDL.
target_sources(qvsedit_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/hosts/sdl/key_map.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/window_geometry.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/frame.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/text_cursor.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/frame_pacer.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/button_queue.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/end_report.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/command_line.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/no_window_reason.cpp
  ${CMAKE_SOURCE_DIR}/hosts/sdl/square_wave.cpp)
