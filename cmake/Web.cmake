# The web host: the program and the emulated PC built to WebAssembly with
# Emscripten (emcmake), for the page in hosts/web/site/. Only what the page
# needs is built: no SDL, no libpng, no tests. Included from the top
# CMakeLists.txt once the program's layers are defined.

# The program ends its runs by exceptions; Emscripten's are off by
# default. Every layer links the PC, so they all take the flag.
target_compile_options(qvs_pc PUBLIC -fexceptions)
target_link_options(qvs_pc PUBLIC -fexceptions)

# Of the hosts' shared code, the page takes the screen as a picture and
# the interactive hosts' rules (keys, buttons, the pointer's frame), so
# the page and the window behave alike. No libpng here.
qvs_add_layer(qvs_host_images hosts/images SOURCES screen_image.cpp LINKS qvs_pc)
qvs_add_layer(qvs_host_common hosts/common SOURCES
  button_queue.cpp frame.cpp frame_pacer.cpp interactive_host.cpp key_map.cpp keyboard_pointer.cpp
  present_rule.cpp screen_rows.cpp window_geometry.cpp
  LINKS qvs_host_images qvs_pc qvs_base)
qvs_add_layer(qvs_web_logic hosts/web SOURCES
  dom_key.cpp readable_lines.cpp watched_file_layer.cpp web_host.cpp
  LINKS qvs_app qvs_host_common)

add_executable(qvsedit-web
  ${CMAKE_SOURCE_DIR}/hosts/web/main.cpp
  ${CMAKE_SOURCE_DIR}/hosts/web/browser_page.cpp)
target_link_libraries(qvsedit-web PRIVATE qvs_app qvs_web_logic)
set_target_properties(qvsedit-web PROPERTIES OUTPUT_NAME qvsedit SUFFIX .js)
target_link_options(qvsedit-web PRIVATE
  -sENVIRONMENT=web
  -sMODULARIZE=1
  -sEXPORT_NAME=QvseditModule
  # The page's script calls in; no main runs by itself.
  --no-entry
  -sEXPORTED_FUNCTIONS=_qvs_run,_qvs_write_sample,_qvs_refusal
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  -sALLOW_MEMORY_GROWTH=1
  # A poll that sleeps unwinds the whole call stack of the program into
  # this buffer and back.
  -sASYNCIFY=1
  -sASYNCIFY_IMPORTS=__asyncjs__qvs_page_wait
  -sASYNCIFY_STACK_SIZE=65536
  -sINCOMING_MODULE_JS_API=locateFile,print,printErr,qvsPage
  -sFILESYSTEM=1)

# The site: the page's own files, by name, beside the module, copied
# whenever one of them changes. A file of the page is named here once:
# site-files.txt in the build folder lists every file of the site, and
# tools/release packs those and no other.
set(QVS_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the static site is assembled")
set(QVS_WEB_PAGE_FILES index.html manifest.webmanifest qvsedit.css service-worker.js
  page.js ask.js dom.js events.js folder.js key_bar.js keyboard.js keyboard_pointer.js open.js
  picture.js pointer.js program.js run.js speaker.js state.js text_cursor.js write_back.js)
file(GLOB _qvs_web_site_present RELATIVE ${CMAKE_SOURCE_DIR}/hosts/web/site CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/hosts/web/site/*)
foreach(name ${_qvs_web_site_present})
  if(NOT name IN_LIST QVS_WEB_PAGE_FILES)
    # A module left out would break the page only in the browser.
    message(FATAL_ERROR "hosts/web/site/${name} is not in QVS_WEB_PAGE_FILES (cmake/Web.cmake): "
                        "name it there, or remove it")
  endif()
endforeach()
set(QVS_WEB_SITE_FILES "")
foreach(name ${QVS_WEB_PAGE_FILES})
  set(source ${CMAKE_SOURCE_DIR}/hosts/web/site/${name})
  add_custom_command(OUTPUT ${QVS_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QVS_WEB_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${QVS_WEB_SITE}/${name}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND QVS_WEB_SITE_FILES ${QVS_WEB_SITE}/${name})
endforeach()
list(JOIN QVS_WEB_PAGE_FILES "\n" _qvs_web_names)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/site-files.txt
     CONTENT "${_qvs_web_names}\nqvsedit.js\nqvsedit.wasm\n")
add_custom_command(OUTPUT ${QVS_WEB_SITE}/qvsedit.js ${QVS_WEB_SITE}/qvsedit.wasm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QVS_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:qvsedit-web>/qvsedit.js
          $<TARGET_FILE_DIR:qvsedit-web>/qvsedit.wasm ${QVS_WEB_SITE}
  DEPENDS qvsedit-web $<TARGET_FILE:qvsedit-web>
  VERBATIM)
add_custom_target(qvsedit-site ALL
  DEPENDS ${QVS_WEB_SITE_FILES} ${QVS_WEB_SITE}/qvsedit.js ${QVS_WEB_SITE}/qvsedit.wasm)
