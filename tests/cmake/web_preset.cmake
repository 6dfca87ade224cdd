# The web preset configured without emcmake stops with a sentence saying
# how, instead of configuring a native build in the page's folder.
add_test(NAME web_preset.refuses_a_build_without_emscripten
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${CMAKE_CURRENT_BINARY_DIR}/web-preset-native
          -G ${CMAKE_GENERATOR} -DQVS_WEB=ON)
set_tests_properties(web_preset.refuses_a_build_without_emscripten PROPERTIES
  PASS_REGULAR_EXPRESSION "The web preset builds the page with Emscripten: configure it with[ \n]+`emcmake[ \n]+cmake --preset web`")
