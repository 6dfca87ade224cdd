/*
 * Runs a script against the program and gathers the outcome in a RunResult. The overload for text
 * parses it and hands the Script to the other, which sets up the file layer, the ScriptHost and
 * the Pc and calls RunProgram. The Pc outlives the program's end, so the report and the PNG show
 * the screen as it was left. A failed snap or PNG sets exit_status to 1 and adds a line to the
 * error, but the report is kept.
 */
#include <exception>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/program.h"
#include "savegame/file_layer.h"
#include "pc/host_stop.h"
#include "pc/text_cursor.h"
#include "hosts/common/plain_text.h"
#include "hosts/common/screen_rows.h"
#include "hosts/images/cursor_note.h"
#include "hosts/images/png_file.h"
#include "hosts/images/screen_image.h"
#include "hosts/script/script_host.h"
#include "os/signal_hold.h"
#include "base/ends.h"

namespace qvs {

namespace {

RunEnd FromEndKind(EndKind kind) {
  switch (kind) {
    case EndKind::Quit:
      return RunEnd::Quit;
    case EndKind::Error:
      return RunEnd::Error;
    case EndKind::MissingFile:
      return RunEnd::MissingFile;
  }
  // Reached by a value outside the three names; it counts as an error.
  return RunEnd::Error;
}

static_assert(static_cast<int>(RunEnd::MissingFile) == static_cast<int>(EndKind::MissingFile),
              "RunEnd begins with EndKind's ends, in its order");

// With --status: the end's status in kStatusTable (base/ends.h).
int StatusOfEnd(RunEnd end) {
  // InputExhausted has no counterpart in EndKind, so it is sorted out before the cast; the
  // static_assert above guards the cast for the others.
  return end == RunEnd::InputExhausted ? kStatusInputExhausted
                                       : StatusRowOf(static_cast<EndKind>(end)).script;
}

// Leaves the report empty, which tells the caller that there is no run to report.
RunResult Refused(int status, std::string error) {
  RunResult result;
  result.exit_status = status;
  result.error = std::move(error);
  return result;
}

}  // namespace

const char* RunEndName(RunEnd end) {
  return end == RunEnd::InputExhausted ? kInputExhaustedRow.end
                                       : StatusRowOf(static_cast<EndKind>(end)).end;
}

// The cursor line is left out when HardwareCursor gives nothing, so the lines after it shift; a
// reader should go by the labels, not by line numbers.
std::string FormatReport(RunEnd end, const Pc& pc) {
  std::string report = "end: ";
  report += RunEndName(end);
  report += pc.mode == ScreenMode::Text ? "\nmode: text\n" : "\nmode: graphics\n";
  if (pc.mouse.PointerShown()) {
    report += "pointer: shown " + std::to_string(pc.mouse.X()) + " " +
              std::to_string(pc.mouse.Y()) + "\n";
  } else {
    report += "pointer: hidden\n";
  }
  // The blinking hardware cursor, which the pictures leave out.
  if (auto cursor = HardwareCursor(pc)) {
    report += "cursor: " + std::to_string(cursor->row) + " " + std::to_string(cursor->col) + "\n";
  }
  report += "tones: " + std::to_string(pc.tones_played) + "\n";
  report += "screen:\n";
  for (const std::string& row : ScreenRows(pc)) {
    report += row;
    report += '\n';
  }
  return report;
}

RunResult RunScript(std::string_view script_text, const RunOptions& options) {
  ScriptError script_error;
  std::optional<Script> script = ParseScript(script_text, &script_error);
  if (!script) return Refused(kStatusScriptRefused, script_error.Message());
  return RunScript(std::move(*script), options);
}

RunResult RunScript(Script script, const RunOptions& options) {
  std::error_code ec;
  // With ec given, a path that cannot be examined counts as no directory instead of throwing.
  if (!std::filesystem::is_directory(options.dir, ec))
    return Refused(1, "qvsedit-run: no such directory: " + Printable(Utf8Path(options.dir)));

  std::unique_ptr<FileLayer> own_files;
  // own_files keeps this layer alive until the return; a layer passed in the options stays the
  // caller's.
  if (!options.files) own_files = MakeDirectoryFileLayer(options.dir);
  FileLayer* files = options.files ? options.files : own_files.get();
  // The Pc is built on the host, so the host is declared first and destroyed after it.
  ScriptHost host(std::move(script), options.clock);
  auto pc = std::make_unique<Pc>(host, DisplayAdapter{options.vga});

  RunResult result;
  ProgramOptions program_options;
  program_options.writes.backup = options.backup;
  if (options.tell_stop_after_save) {
    program_options.writes.on_stop_after_save = [](int signal_number) {
      // Goes out at once instead of waiting in result.error until RunScript returns.
      std::cerr << "qvsedit-run: " << SavedThenStopped(signal_number) << "\n" << std::flush;
    };
  }
  // The callbacks write to failure and note by reference, so both are declared outside the try
  // block and can be read after the run. A later message replaces an earlier one.
  std::string failure;
  program_options.on_failure = [&failure](const std::string& reason) { failure = reason; };
  std::string note;
  program_options.on_note = [&note](const std::string& said) { note = said; };
  try {
    result.end = FromEndKind(RunProgram(*pc, *files, program_options));
  } catch (const HostStop&) {
    result.end = RunEnd::InputExhausted;
  } catch (const std::exception& e) {
    // RunProgram ends every failure itself; reaching here is a fault of ours.
    return Refused(1, std::string("qvsedit-run: the program failed: ") + e.what());
  }

  result.mode = pc->mode;
  result.text = pc->text;
  result.graphics = pc->graphics;
  result.pointer_shown = pc->mouse.PointerShown();
  result.pointer_x = pc->mouse.X();
  result.pointer_y = pc->mouse.Y();
  result.tones = pc->tones_played;
  result.elapsed_ms = host.NowMs();
  result.polls = host.Polls();
  result.report = FormatReport(result.end, *pc);
  // Set before the snap and PNG checks, so that their status 1 wins over the status of the end.
  if (options.status_tells_end) result.exit_status = StatusOfEnd(result.end);

  auto add_error = [&result](const std::string& line) {
    if (!result.error.empty()) result.error += '\n';
    result.error += line;
  };
  if (!note.empty()) add_error("qvsedit-run: " + note);
  // The screen says only that the run failed; standard error says why.
  if (!failure.empty()) add_error("qvsedit-run: " + failure);
  if (host.SnapError()) {
    result.exit_status = 1;
    add_error("qvsedit-run: " + *host.SnapError());
  }
  if (options.png) {
    std::string why;
    if (!WritePng(*options.png, RenderScreen(*pc), &why, CursorNotes(*pc))) {
      result.exit_status = 1;
      add_error("qvsedit-run: cannot write " + Printable(Utf8Path(*options.png)) +
                (why.empty() ? "" : ": " + Printable(why)));
    }
  }
  return result;
}

}  // namespace qvs
