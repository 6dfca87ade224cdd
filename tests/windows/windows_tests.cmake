# The Windows build's tests, run under Wine by `ctest --test-dir
# build-windows` (tools/windows-test). cmake/mingw-w64.cmake makes wine64
# the emulator, so a test of a Windows program runs under it. They run one
# after another: they share the Wine prefix in the build folder.
#
# The Linux build (QVS_NATIVE_BUILD_DIR) gives what the Windows programs are
# compared with: qvsedit-run, qvsedit-sample and the window tests' X probe.

set(QVS_NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The Linux build whose programs the Windows ones are compared with")

# The web host's browser-free logic, as on Linux. (The console stop
# events come with os/, which the test binary links.)
include(${CMAKE_SOURCE_DIR}/tests/cmake/web_logic.cmake)

set(QVS_WINE_TEST_ENVIRONMENT
  "QVS_WINDOWS_BUILD=${CMAKE_BINARY_DIR}"
  "WINEPREFIX=${CMAKE_BINARY_DIR}/wine"
  "WINEDEBUG=-all")
set(_qvs_wine_env ${QVS_WINE_TEST_ENVIRONMENT})
set(_qvs_native_env
  "QVSEDIT_RUN=${QVS_NATIVE_BUILD_DIR}/qvsedit-run"
  "QVSEDIT_SAMPLE=${QVS_NATIVE_BUILD_DIR}/qvsedit-sample"
  "QVSEDIT_PROBE=${QVS_NATIVE_BUILD_DIR}/qvsedit-probe"
  "QVS_X11_PROBE=${QVS_NATIVE_BUILD_DIR}/tests/qvs-x11-probe")

# The GoogleTest suite in one Wine process: POSIX-only tests are left out
# (posix_*_test.cpp), their Windows counterparts are in (win32_*_test.cpp).
add_test(NAME windows.unit_tests COMMAND qvsedit_tests --gtest_brief=1)
set_tests_properties(windows.unit_tests PROPERTIES
  TIMEOUT 900
  ENVIRONMENT "${_qvs_wine_env};DISPLAY=")

# The window host itself on SDL's dummy video driver, as on Linux.
include(${CMAKE_SOURCE_DIR}/tests/cmake/sdl_host.cmake)

add_test(NAME windows.script_host_parity
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/script_parity_test.sh)
set_tests_properties(windows.script_host_parity PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "${_qvs_wine_env};${_qvs_native_env};QVSEDIT_RUN_EXE=$<TARGET_FILE:qvsedit-run>;PARITY_WORK=${CMAKE_CURRENT_BINARY_DIR}/parity")

# The real window under Wine, driven by X input: the Linux window tests
# themselves, with qvsedit.exe in place of qvsedit, in a game folder whose
# name no ANSI code page spells. The missing-file end shows that the
# windowed program's standard output and exit status reach its caller.
foreach(name edit_save close_window missing_file failure_reasons start_error_box cannot_save)
  add_test(NAME windows.window.${name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/window_test.sh ${CMAKE_SOURCE_DIR}/tests/e2e/${name}_test.sh)
  set_tests_properties(windows.window.${name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "${_qvs_wine_env};${_qvs_native_env};QVS_WINDOWS_EXE=$<TARGET_FILE:qvsedit>;E2E_WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/Spielstände ゲーム/${name}"
    LABELS window)
endforeach()

# The system's folder picker, asked at a start with no save file.
add_test(NAME windows.window.folder_picker
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/window_test.sh ${CMAKE_SOURCE_DIR}/tests/windows/folder_picker_test.sh)
set_tests_properties(windows.window.folder_picker PROPERTIES
  TIMEOUT 240
  ENVIRONMENT "${_qvs_wine_env};${_qvs_native_env};QVS_WINDOWS_EXE=$<TARGET_FILE:qvsedit>;E2E_WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/folder_picker"
  LABELS window)

# Started as Explorer starts it: no console, no standard handles.
add_executable(qvs-detached-start ${CMAKE_CURRENT_LIST_DIR}/detached_start.cpp)
target_link_libraries(qvs-detached-start PRIVATE shell32)
add_test(NAME windows.window.detached_start
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/window_test.sh
    ${CMAKE_SOURCE_DIR}/tests/windows/detached_start_test.sh run-detached-under-wine)
set_tests_properties(windows.window.detached_start PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "${_qvs_wine_env};${_qvs_native_env};QVS_WINDOWS_EXE=$<TARGET_FILE:qvsedit>;QVS_DETACHED_START=$<TARGET_FILE:qvs-detached-start>;E2E_WORK=${CMAKE_CURRENT_BINARY_DIR}/e2e/detached_start"
  LABELS window)

add_test(NAME windows.imports_only_system_dlls
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/windows/imports_test.sh
    $<TARGET_FILE:qvsedit> $<TARGET_FILE:qvsedit-run> $<TARGET_FILE:qvsedit-sample> $<TARGET_FILE:qvsedit_tests>)

add_test(NAME windows.resources
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/windows/resources_test.sh ${PROJECT_VERSION} ${QVS_ICON_DIR}
    $<TARGET_FILE:qvsedit> $<TARGET_FILE:qvsedit-run> $<TARGET_FILE:qvsedit-sample>)

add_test(NAME windows.console_text
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/console_text_test.sh)
set_tests_properties(windows.console_text PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "${_qvs_wine_env};QVSEDIT_EXE=$<TARGET_FILE:qvsedit>;QVSEDIT_RUN_EXE=$<TARGET_FILE:qvsedit-run>;QVSEDIT_SAMPLE_EXE=$<TARGET_FILE:qvsedit-sample>;CONSOLE_WORK=${CMAKE_CURRENT_BINARY_DIR}/console")
