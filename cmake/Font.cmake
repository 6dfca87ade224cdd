# The code page 437 font of the emulated PC, generated at build time from
# Debian's console fonts so that no font file lives in the source tree.
# The fonts are tried in order for each code: the console-setup VGA font
# with the widest CP437 coverage, then a second VGA font of the same design
# for the few Latin letters the first lacks; a code neither has is drawn by
# the generator. Only these public-domain fonts: no build, whatever fonts
# the machine has, can take a glyph under another licence.

set(QVS_CONSOLE_FONT_DIR /usr/share/consolefonts CACHE PATH
    "Directory of the PSF console fonts the build-time font is made from")

set(_qvs_font_names FullGreek-VGA16.psf.gz Uni2-VGA16.psf.gz)
set(_qvs_font_packages console-setup-linux console-setup-linux)

set(QVS_FONT_FILES "")
foreach(_name _package IN ZIP_LISTS _qvs_font_names _qvs_font_packages)
  set(_file ${QVS_CONSOLE_FONT_DIR}/${_name})
  if(NOT EXISTS ${_file})
    message(FATAL_ERROR
      "The console font ${_file} is missing; the program's font is made from it "
      "at build time. Install the Debian package '${_package}' "
      "(apt-get install ${_package}).")
  endif()
  list(APPEND QVS_FONT_FILES ${_file})
endforeach()

if(CMAKE_CROSSCOMPILING)
  # The generator runs on the build machine, so a cross build (the web
  # host, the Windows build) takes one built for it beforehand.
  set(QVS_HOST_FONTGEN "" CACHE FILEPATH "qvs_fontgen built for the build machine (cross builds)")
  if(NOT EXISTS "${QVS_HOST_FONTGEN}")
    message(FATAL_ERROR "A cross build needs -DQVS_HOST_FONTGEN=<qvs_fontgen built natively>")
  endif()
  add_executable(qvs_fontgen IMPORTED)
  set_target_properties(qvs_fontgen PROPERTIES IMPORTED_LOCATION ${QVS_HOST_FONTGEN})
else()
  find_package(ZLIB REQUIRED)
  add_executable(qvs_fontgen ${CMAKE_SOURCE_DIR}/tools/build/fontgen/fontgen.cpp)
  target_link_libraries(qvs_fontgen PRIVATE ZLIB::ZLIB)
  # Only the PC's headers (the code page table), not its library, which
  # holds the font this tool makes.
  target_include_directories(qvs_fontgen PRIVATE ${CMAKE_BINARY_DIR}/layers/qvs_pc)
endif()

set(QVS_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(
  OUTPUT ${QVS_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND qvs_fontgen ${QVS_FONT_SOURCE} ${QVS_FONT_FILES}
  DEPENDS qvs_fontgen ${QVS_FONT_FILES}
  COMMENT "Generating the code page 437 font from the console fonts"
  VERBATIM)
