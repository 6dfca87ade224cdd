# The web host's browser-free logic (events to keys and mouse, sleeping,
# frames, the watched file layer) is tested in the one test binary; the
# browser's side is tested in real browsers by tools/web-test.
target_link_libraries(qvsedit_tests PRIVATE qvs_web_logic)
