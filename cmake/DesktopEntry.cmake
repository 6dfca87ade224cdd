# The launcher, written at install time: only then is the prefix known
# (`cmake --install --prefix ~/.local`). Where the programs land in a
# folder on the usual PATH the entry names the program alone, as Debian
# wants; anywhere else (~/.local/games, /opt/...) it names it by its
# absolute path, with TryExec, or the desktop could not start it.
#
# Run by install(CODE) with ENTRY_TEMPLATE (data/desktop/qvsedit.desktop),
# BINDIR (CMAKE_INSTALL_BINDIR) and DATADIR (CMAKE_INSTALL_DATADIR).

# The template's @NAME@ marks are ours to replace, not CMake's to expand.
cmake_policy(PUSH)
cmake_policy(SET CMP0053 NEW)

if(IS_ABSOLUTE "${BINDIR}")
  set(bin "${BINDIR}")
else()
  set(bin "${CMAKE_INSTALL_PREFIX}/${BINDIR}")
endif()
cmake_path(NORMAL_PATH bin)
string(REGEX REPLACE "(.)/$" "\\1" bin "${bin}")
if(bin MATCHES "^/usr(/local)?/(games|bin)$")
  set(QVS_EXEC "qvsedit")
  set(QVS_TRYEXEC "")
else()
  set(program "${bin}/qvsedit")
  # A string value escapes its backslashes; Exec's argument is quoted
  # where it holds a blank or a reserved character, with ", `, $ and \
  # escaped inside, and % doubled.
  string(REPLACE "\\" "\\\\" QVS_TRYEXEC "${program}")
  set(QVS_TRYEXEC "TryExec=${QVS_TRYEXEC}")
  set(exec "${program}")
  string(REPLACE "%" "%%" exec "${exec}")
  if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
  endif()
  set(QVS_EXEC "${exec}")
endif()
file(READ "${ENTRY_TEMPLATE}" entry)
string(REPLACE "@QVS_EXEC@" "${QVS_EXEC}" entry "${entry}")
if(QVS_TRYEXEC STREQUAL "")
  string(REPLACE "@QVS_TRYEXEC@\n" "" entry "${entry}")
else()
  string(REPLACE "@QVS_TRYEXEC@" "${QVS_TRYEXEC}" entry "${entry}")
endif()
if(IS_ABSOLUTE "${DATADIR}")
  set(applications "${DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications")
endif()
set(target "$ENV{DESTDIR}${applications}/qvsedit.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
cmake_policy(POP)
