# shellcheck shell=bash
# Sourced by the Windows tests: Wine as they run it, with the prefix kept
# in the Windows build folder and Wine's own messages off.
#
# Needs QVS_WINDOWS_BUILD, the Windows build folder.
: "${QVS_WINDOWS_BUILD:?}"

WINEPREFIX=$QVS_WINDOWS_BUILD/wine
WINEDEBUG=-all
WINEARCH=win64
# No "install Mono/Gecko?" dialogs, nothing opened on the host's desktop.
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX WINEDEBUG WINEARCH WINEDLLOVERRIDES

if [ -x /usr/lib/wine/wine64 ]; then
  WINE64=/usr/lib/wine/wine64
else
  WINE64=$(command -v wine64 || true)
fi
[ -n "$WINE64" ] || { echo "wine64 is not installed (tools/install-deps windows)" >&2; exit 1; }
WINESERVER=$(dirname "$WINE64")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
export WINE64 WINESERVER
