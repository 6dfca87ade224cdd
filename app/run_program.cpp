#include <exception>
#include <new>
#include <optional>
#include <string>

#include "app/main_menu.h"
#include "app/program.h"
#include "app/program_end.h"
#include "savegame/journal.h"

namespace qvs {

namespace {

void TellWhy(const ProgramOptions& options, const std::string& reason) {
  if (options.on_failure && !reason.empty()) options.on_failure(reason);
}

}  // namespace

EndKind RunProgram(Pc& pc, FileLayer& files, const ProgramOptions& options) {
  Program program{pc, files, {}, options};
  // The one failure handler, in force from the first step. HostStop is no
  // std::exception, so it passes through to the host untouched.
  std::string reason;
  try {
    // Before anything else: a save cut off by a crash is put back first,
    // so nothing reads, backs up or writes a half-saved file.
    if (std::optional<std::string> note = RecoverInterruptedSave(files); note && options.on_note)
      options.on_note(*note);
    FillNameTables(program.names);
    MainMenu(program);
  } catch (const ProgramEnded& end) {
    switch (end.kind) {
      case EndKind::Quit:
        QuitProgram(pc);
        return end.kind;
      case EndKind::MissingFile:
        TellWhy(options, end.reason);
        MissingFileExit(pc);
        return end.kind;
      case EndKind::Error:
        break;
    }
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
  } catch (const std::exception& failure) {
    // Failure, and anything else that failed, alike.
    reason = failure.what();
  }
  // Said before the four lines wait for their key, so that it is said even
  // if the window is closed instead.
  TellWhy(options, reason);
  ErrorExit(pc);
  return EndKind::Error;
}

}  // namespace qvs
