# `cmake --install` into a scratch prefix puts the three programs, their
# man pages and, with the window, the desktop's launcher, icons, AppStream
# data and save file type where a Debian user's desktop looks for them;
# the installed programs run from there, and the desktop files pass the
# desktop's own validators.
#
# This file is both included by tests/CMakeLists.txt (to register the
# test) and run by that test with `cmake -P` (to do the checking).

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(QVS_INSTALL_PROGRAMS qvsedit-run qvsedit-sample)
  if(QVS_BUILD_SDL)
    list(APPEND QVS_INSTALL_PROGRAMS qvsedit)
  endif()
  find_program(QVS_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(QVS_APPSTREAMCLI appstreamcli)
  find_program(QVS_UPDATE_MIME_DATABASE update-mime-database)
  find_program(QVS_GROFF groff)
  if(QVS_BUILD_SDL AND (NOT QVS_DESKTOP_FILE_VALIDATE OR NOT QVS_APPSTREAMCLI))
    message(WARNING "desktop-file-validate or appstreamcli not found: the installed desktop files "
                    "are not validated; `tools/install-deps test` installs them")
  endif()
  add_test(NAME install.puts_programs_and_man_page_in_prefix
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DVERSION=${PROJECT_VERSION}
      -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-prefix
      "-DPROGRAMS=${QVS_INSTALL_PROGRAMS}"
      -DDESKTOP=${QVS_BUILD_SDL}
      -DDESKTOP_FILE_VALIDATE=${QVS_DESKTOP_FILE_VALIDATE}
      -DAPPSTREAMCLI=${QVS_APPSTREAMCLI}
      -DUPDATE_MIME_DATABASE=${QVS_UPDATE_MIME_DATABASE}
      -DGROFF=${QVS_GROFF}
      -DVERSION=${PROJECT_VERSION}
      -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

cmake_minimum_required(VERSION 3.20)

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}):\n${out}")
endif()

foreach(program ${PROGRAMS})
  set(path "${PREFIX}/games/${program}")
  if(NOT EXISTS "${path}")
    fail("not installed: games/${program}\n${out}")
  endif()
  if(IS_DIRECTORY "${path}")
    fail("games/${program} is a directory")
  endif()
  execute_process(COMMAND test -x "${path}" RESULT_VARIABLE not_executable)
  if(not_executable)
    fail("games/${program} is not executable")
  endif()
endforeach()

set(man "${PREFIX}/share/man/man6/qvsedit.6")
if(NOT EXISTS "${man}")
  fail("man page not installed at share/man/man6/qvsedit.6\n${out}")
endif()
file(READ "${man}" page)
foreach(needed ".TH QVSEDIT 6" ".SH EXIT STATUS" "SAVE7.GAM" "qvsedit-run" "qvsedit-sample")
  string(FIND "${page}" "${needed}" at)
  if(at EQUAL -1)
    fail("installed man page lacks \"${needed}\"")
  endif()
endforeach()

# Every page the others name is installed too, states the programs'
# version, and is good roff.
set(pages_needed
  "qvsedit.6|.TH QVSEDIT 6|\"qvsedit ${VERSION}\"|\\-\\-help|\\-\\-version|\\-\\-fullscreen|\\-\\-scale|.SH EXIT STATUS|.SH SEE ALSO"
  "qvsedit-run.6|.TH QVSEDIT-RUN 6|\"qvsedit ${VERSION}\"|\\-\\-help|\\-\\-version|.SH EXIT STATUS|.SH EXAMPLE|burst|snap|wait|end: |input-exhausted"
  "qvsedit-sample.6|.TH QVSEDIT-SAMPLE 6|\"qvsedit ${VERSION}\"|\\-\\-help|\\-\\-version|.SH EXIT STATUS")
foreach(entry ${pages_needed})
  string(REPLACE "|" ";" entry "${entry}")
  list(POP_FRONT entry name)
  set(path "${PREFIX}/share/man/man6/${name}")
  if(NOT EXISTS "${path}")
    fail("man page not installed at share/man/man6/${name}")
  endif()
  file(READ "${path}" text)
  foreach(needed ${entry})
    string(FIND "${text}" "${needed}" at)
    if(at EQUAL -1)
      fail("installed ${name} lacks \"${needed}\"")
    endif()
  endforeach()
  if(GROFF)
    execute_process(COMMAND "${GROFF}" -man -ww -z -Tutf8 "${path}"
      RESULT_VARIABLE status OUTPUT_VARIABLE roff_out ERROR_VARIABLE roff_err)
    if(NOT status EQUAL 0 OR NOT roff_err STREQUAL "")
      fail("${name} is no clean roff (${status}):\n${roff_err}")
    endif()
  endif()
endforeach()
file(GLOB installed_pages RELATIVE "${PREFIX}/share/man/man6" "${PREFIX}/share/man/man6/*")
foreach(name ${installed_pages})
  file(READ "${PREFIX}/share/man/man6/${name}" text)
  string(REGEX MATCHALL "\n\\.BR qvsedit[-a-z]* \\(6\\)" references "${text}")
  foreach(reference ${references})
    string(REGEX REPLACE "^\n\\.BR (qvsedit[-a-z]*) .*" "\\1" other "${reference}")
    if(NOT EXISTS "${PREFIX}/share/man/man6/${other}.6")
      fail("${name} names ${other}(6), which is not installed")
    endif()
  endforeach()
endforeach()

if(DESKTOP)
  set(share "${PREFIX}/share")
  set(desktop_entry "${share}/applications/qvsedit.desktop")
  set(metainfo "${share}/metainfo/io.github.qvsedit.qvsedit.metainfo.xml")
  set(mime "${share}/mime/packages/qvsedit.xml")
  foreach(path "${desktop_entry}" "${metainfo}" "${mime}" "${share}/icons/hicolor/scalable/apps/qvsedit.svg")
    if(NOT EXISTS "${path}")
      fail("not installed: ${path}")
    endif()
  endforeach()
  file(READ "${desktop_entry}" entry)
  # A prefix off the PATH: the launcher names the program by its path.
  foreach(needed "\nExec=${PREFIX}/games/qvsedit %f\n" "\nTryExec=${PREFIX}/games/qvsedit\n"
                 "\nIcon=qvsedit\n" "\nMimeType=application/x-quelvast-save;\n")
    string(FIND "${entry}" "${needed}" at)
    if(at EQUAL -1)
      fail("the desktop entry lacks \"${needed}\"")
    endif()
  endforeach()
  # Into /usr (as a package is made, under DESTDIR) it names the program
  # alone, found on the PATH in /usr/games.
  set(staged "${PREFIX}-staged")
  file(REMOVE_RECURSE "${staged}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${staged}"
                          ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr --component Unspecified
    RESULT_VARIABLE status OUTPUT_VARIABLE staged_out ERROR_VARIABLE staged_out)
  if(NOT status EQUAL 0)
    fail("cmake --install with DESTDIR failed (${status}):\n${staged_out}")
  endif()
  file(READ "${staged}/usr/share/applications/qvsedit.desktop" packaged)
  string(FIND "${packaged}" "\nExec=qvsedit %f\n" at)
  string(FIND "${packaged}" "TryExec" try_at)
  if(at EQUAL -1 OR NOT try_at EQUAL -1)
    fail("installed into /usr, the desktop entry reads:\n${packaged}")
  endif()
  file(REMOVE_RECURSE "${staged}")
  # Each size a PNG of that size (the width and height of its IHDR).
  foreach(size 16 32 48 64 128 256)
    set(png "${share}/icons/hicolor/${size}x${size}/apps/qvsedit.png")
    if(NOT EXISTS "${png}")
      fail("icon not installed: ${png}")
    endif()
    file(READ "${png}" header LIMIT 24 HEX)
    math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" hex_size "${hex_size}")
    string(LENGTH "${hex_size}" digits)
    math(EXPR pad "8 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    set(dimension "${zeros}${hex_size}")
    if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${dimension}${dimension}$")
      fail("${png} is no ${size}x${size} PNG (${header})")
    endif()
  endforeach()
  if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop_entry}"
      RESULT_VARIABLE status OUTPUT_VARIABLE check ERROR_VARIABLE check)
    if(NOT status EQUAL 0 OR NOT check STREQUAL "")
      fail("desktop-file-validate refuses the desktop entry (${status}):\n${check}")
    endif()
  endif()
  if(APPSTREAMCLI)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --strict --no-net "${metainfo}"
      RESULT_VARIABLE status OUTPUT_VARIABLE check ERROR_VARIABLE check)
    if(NOT status EQUAL 0)
      fail("appstreamcli refuses the metainfo (${status}):\n${check}")
    endif()
  endif()
  # The release is the build's own version, with the date NEWS.md gives it.
  file(READ "${metainfo}" component)
  if(NOT component MATCHES "<release version=\"${VERSION}\" date=\"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\"/>"
     OR component MATCHES "@")
    fail("the installed AppStream file does not name release ${VERSION} with its date:\n${component}")
  endif()
  # The save file's type, as the desktop reads it once the database is
  # rebuilt, makes a SAVE7.GAM in any case open with QVSEDIT.
  if(UPDATE_MIME_DATABASE)
    execute_process(COMMAND "${UPDATE_MIME_DATABASE}" "${share}/mime"
      RESULT_VARIABLE status OUTPUT_VARIABLE check ERROR_VARIABLE check)
    if(NOT status EQUAL 0 OR NOT EXISTS "${share}/mime/globs2")
      fail("update-mime-database refuses share/mime/packages/qvsedit.xml (${status}):\n${check}")
    endif()
    file(READ "${share}/mime/globs2" globs)
    if(NOT globs MATCHES "application/x-quelvast-save:save7.gam")
      fail("the save file's type does not reach the mime database:\n${globs}")
    endif()
  endif()
endif()

# The installed programs work from the prefix, far from the build tree.
set(scratch "${PREFIX}/scratch")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${PREFIX}/games/qvsedit-sample" "${scratch}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR NOT EXISTS "${scratch}/SAVE7.GAM")
  fail("installed qvsedit-sample did not write a sample (${status}):\n${out}")
endif()
file(WRITE "${scratch}/quit.script" "key 5\n")
execute_process(COMMAND "${PREFIX}/games/qvsedit-run" --dir "${scratch}" "${scratch}/quit.script"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  fail("installed qvsedit-run did not quit from the menu with key 5 (${status}):\n${out}")
endif()
if("qvsedit" IN_LIST PROGRAMS)
  execute_process(COMMAND "${PREFIX}/games/qvsedit" --version
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^qvsedit ")
    fail("installed qvsedit --version failed (${status}):\n${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
