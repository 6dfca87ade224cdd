#!/bin/sh
# resources_test.sh VERSION ICON_DIR EXE...: each Windows program carries,
# read back from the built file with icoutils, the editor's icon at every
# size the desktop's icon theme has (the same pictures, byte for byte),
# version information from the project's version (its copyright line
# LICENSE's), and a manifest asking for per-monitor DPI awareness,
# Windows 10 and 11, Common Controls 6 and long paths.
set -eu
version=$1 icons=$2
shift 2
command -v wrestool >/dev/null || { echo "FAIL: wrestool is missing (tools/install-deps windows)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
problem() { echo "FAIL: $*" >&2; failed=1; }

# The value of the version information's string $2 in the program $1.
version_string() {
  wrestool -x --raw --type=16 "$1" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' |
    grep -v '^[[:space:]]*$' | grep -A1 "$2\$" | tail -n 1
}

for exe in "$@"; do
  name=$(basename "$exe" .exe)
  # The icon: one group, its pictures those of the icon theme.
  rm -rf "$work/icon" && mkdir -p "$work/icon"
  wrestool -x --type=14 "$exe" >"$work/icon/group.ico" 2>/dev/null || problem "$name: no icon group"
  (cd "$work/icon" && icotool -x group.ico) || problem "$name: the icon group does not read"
  for size in 16 32 48 64 128 256; do
    picture=$(find "$work/icon" -name "group_*_${size}x${size}x*.png" | sort | head -n 1)
    if [ -z "$picture" ]; then
      problem "$name: no ${size}x$size icon"
    elif ! cmp -s "$picture" "$icons/hicolor/${size}x$size/apps/qvsedit.png"; then
      problem "$name: the ${size}x$size icon is not the theme's"
    fi
  done

  # The version information.
  for field in "FileVersion=$version" "ProductVersion=$version" "ProductName=QVSEDIT" \
    "CompanyName=The QVSEDIT developers" "OriginalFilename=$name.exe" \
    "LegalCopyright=$(grep -m 1 '^Copyright (c) [0-9]' "$(dirname "$0")/../../LICENSE")"; do
    key=${field%%=*} expected=${field#*=}
    actual=$(version_string "$exe" "$key")
    [ "$actual" = "$expected" ] || problem "$name: $key is '$actual', not '$expected'"
  done
  [ -n "$(version_string "$exe" "FileDescription")" ] || problem "$name: no FileDescription"

  # The manifest.
  wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest" 2>/dev/null || problem "$name: no manifest"
  for wanted in '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>' \
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>'; do
    grep -qF "$wanted" "$work/manifest" || problem "$name: the manifest lacks $wanted"
  done
  [ $failed -eq 0 ] && echo "-- $name: icon at six sizes, version $version, manifest"
done
exit $failed
