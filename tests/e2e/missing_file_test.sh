#!/bin/bash
# With no save file, or an empty one, an editing session (key 2) and the
# reserve tool (key 3) end the program with status 1 and the missing-file
# line on standard output; the open leaves an empty SAVE7.GAM behind, as
# the original did, and nothing else.
. "$(dirname "$0")/lib.sh"

start_x_server
expected="Unable to find SAVE7.GAM file.  Are we in the right directory?"

cases="
2 absent
2 empty
3 absent
3 empty
"
while read -r key file; do
  [ -n "$key" ] || continue
  dir="$E2E_WORK/key$key-$file"
  mkdir -p "$dir"
  [ "$file" = empty ] && : >"$dir/save7.gam"

  start_editor "$dir"
  xdotool key "$key"
  wait_editor_exit

  [ "$APP_STATUS" -eq 1 ] || fail "key $key, file $file: status $APP_STATUS, not 1"
  [ "$(cat "$E2E_WORK/stdout")" = "$expected" ] ||
    fail "key $key, file $file: standard output is '$(cat "$E2E_WORK/stdout")'"
  listing=$(cd "$dir" && ls -A)
  case $file in
    absent) [ "$listing" = SAVE7.GAM ] || fail "key $key, no file: the folder holds '$listing', not an empty SAVE7.GAM" ;;
    empty) [ "$listing" = save7.gam ] || fail "key $key, empty file: the folder holds '$listing'" ;;
  esac
  [ ! -s "$dir/$listing" ] || fail "key $key, file $file: $listing is not empty"
  note "key $key with the file $file: the line on standard output, status 1"
done <<<"$cases"
