#include <windows.h>

#include <cstdio>

#include "os/parent_console.h"

namespace qvs {

namespace {

bool HasStream(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void UseParentConsole() {
  const bool has_out = HasStream(STD_OUTPUT_HANDLE);
  const bool has_err = HasStream(STD_ERROR_HANDLE);
  if (has_out && has_err) return;  // redirected, or a console program
  // Started from Explorer or a shortcut there is no console to attach to:
  // the text goes nowhere, as it would on a closed terminal, and writing it
  // still succeeds, so a normal end is not taken for a failed one.
  const char* target = AttachConsole(ATTACH_PARENT_PROCESS) ? "CONOUT$" : "NUL";
  if (!has_out) std::freopen(target, "w", stdout);
  if (!has_err) std::freopen(target, "w", stderr);
}

}  // namespace qvs
