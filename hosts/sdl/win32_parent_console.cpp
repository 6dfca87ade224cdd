/*
 * Gives a program lacking standard output or error the console of the process that started it,
 * reopening just the missing streams so that a redirected one keeps its target.
 */
#include <windows.h>

#include <cstdio>

#include "hosts/sdl/parent_console.h"

namespace qvs {

namespace {

// GetStdHandle returns null for no handle, INVALID_HANDLE_VALUE on failure.
bool HasStream(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void UseParentConsole() {
  const bool has_out = HasStream(STD_OUTPUT_HANDLE);
  const bool has_err = HasStream(STD_ERROR_HANDLE);
  if (has_out && has_err) return;  // redirected, or a console program
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer
  if (!has_out) std::freopen("CONOUT$", "w", stdout);
  if (!has_err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace qvs
