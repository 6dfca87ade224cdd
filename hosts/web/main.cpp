// The program as a WebAssembly module: the page calls qvs_run once the
// save file is in the module's in-memory folder, and qvs_write_sample to
// put the invented galaxy there instead.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <emscripten.h>

#include "app/program.h"
#include "savegame/file_layer.h"
#include "savegame/layout.h"
#include "savegame/sample_galaxy.h"
#include "hosts/web/browser_page.h"
#include "hosts/web/watched_file_layer.h"
#include "hosts/web/web_host.h"
#include "base/ends.h"

extern "C" {

// Runs the program in the folder `dir` to its end: the end's status in
// kStatusTable (base/ends.h); -1 when the folder cannot be entered.
EMSCRIPTEN_KEEPALIVE int qvs_run(const char* dir) {
  // Run from inside the folder, as from the game's directory: messages
  // then name the file as the player knows it, SAVE7.GAM.
  if (::chdir(dir) != 0) return -1;
  qvs::BrowserPage page;
  qvs::WebHost host(page);
  auto here = qvs::MakeDirectoryFileLayer(std::filesystem::current_path());
  auto files = qvs::WatchWrites(std::move(here), [&page](qvs::WrittenFile which) {
    page.FileWritten(which == qvs::WrittenFile::Backup);
  });
  qvs::ProgramOptions options;  // with the backup: the page offers SAVE7.BAK
  options.on_failure = [&page](const std::string& reason) { page.EndReason(reason); };
  options.on_note = [](const std::string& note) {
    std::fprintf(stderr, "qvsedit: %s\n", note.c_str());
  };
  auto pc = std::make_unique<qvs::Pc>(host);
  qvs::EndKind end = qvs::RunProgram(*pc, *files, options);
  host.Finish(*pc);
  return qvs::StatusRowOf(end).script;
}

// Why the file at `path` cannot be a saved game at all, so the page
// refuses it before the program starts: too short to hold the star count,
// without which no galaxy can be read. Empty for a file it may run on; an
// empty file too, which the program itself ends on as a missing one.
EMSCRIPTEN_KEEPALIVE const char* qvs_refusal(const char* path) {
  static std::string reason;
  reason.clear();
  std::error_code error;
  const auto length = std::filesystem::file_size(path, error);
  if (!error && length > 0 && length < static_cast<std::uintmax_t>(qvs::layout::kMinimumFileSize))
    reason = qvs::TooShortText(static_cast<std::int64_t>(length));
  return reason.c_str();
}

// Writes the invented galaxy to `path`; 0 when it could not.
EMSCRIPTEN_KEEPALIVE int qvs_write_sample(const char* path) {
  const auto bytes = qvs::MakeSampleSaveFile();
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return (std::fclose(file) == 0 && whole) ? 1 : 0;
}

}  // extern "C"
