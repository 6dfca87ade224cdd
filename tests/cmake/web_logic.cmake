# The web host's browser-free logic (events to keys and mouse, sleeping,
# frames, the watched file layer) is tested in the one test binary; the
# browser's side is tested in real browsers by tools/web-test.
target_sources(qvsedit_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/hosts/web/web_host.cpp
  ${CMAKE_SOURCE_DIR}/hosts/web/dom_key.cpp
  ${CMAKE_SOURCE_DIR}/hosts/web/watched_file_layer.cpp)
