#!/bin/sh
# Each Windows program given imports DLLs of Windows itself only: the C++
# runtime, libgcc, winpthreads, SDL2, libpng and zlib are linked in, so the
# programs run from a folder holding nothing but them.
set -eu
OBJDUMP=x86_64-w64-mingw32-objdump
# Windows' own DLLs: the system's and the C runtime every Windows has.
SYSTEM_DLLS="advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
  setupapi.dll shell32.dll user32.dll version.dll winmm.dll"
failed=0
for exe in "$@"; do
  dlls=$("$OBJDUMP" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
  [ -n "$dlls" ] || { echo "FAIL: $exe: no imports found; is it a Windows program?" >&2; failed=1; continue; }
  for dll in $dlls; do
    # shellcheck disable=SC2086,SC2116  # the list's blanks squeezed to one
    case " $(echo $SYSTEM_DLLS) " in
      *" $dll "*) ;;
      *) echo "FAIL: $(basename "$exe") imports $dll, which is not part of Windows" >&2; failed=1 ;;
    esac
  done
  echo "-- $(basename "$exe"): $(echo "$dlls" | paste -sd ' ' -)"
done
exit $failed
