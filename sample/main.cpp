// qvsedit-sample DIR: writes an invented SAVE7.GAM into DIR to try the
// editor on. Never overwrites a save file that is already there.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "savegame/file_layer.h"
#include "savegame/new_file.h"
#include "savegame/sample_galaxy.h"
#include "savegame/save_image.h"
#include "hosts/cli/option_parser.h"
#include "hosts/common/plain_text.h"
#include "hosts/common/program_main.h"
#include "os/arguments.h"
#include "base/ends.h"
#include "base/version.h"

namespace {

constexpr const char* kUsage = "usage: qvsedit-sample DIR";

int Fail(const std::string& message) {
  std::cerr << "qvsedit-sample: " << message << "\n";
  return 1;
}

// Status 2, unlike Fail's 1, tells a calling script that the command line was wrong and no write
// was attempted.
int BadCommandLine(const std::string& message) {
  std::cerr << qvs::UsageMessage("qvsedit-sample", message, kUsage);
  return 2;
}

// Fields have a fixed width, so the name ends at the first zero byte: the bytes of "Sol" followed
// by zeros give a string of length 3. A field with no zero byte is taken whole.
std::string NameIn(std::span<const std::uint8_t> field) {
  std::string name(field.begin(), field.end());
  if (auto end = name.find('\0'); end != std::string::npos) name.resize(end);
  return name;
}

void PrintSummary(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  namespace layout = qvs::layout;
  qvs::SaveImage image(0);
  // The figures below are read out of these bytes through SaveImage, so the listing shows what the
  // file was given, not what the generator meant to put there.
  image.bytes() = bytes;
  std::cout << "Wrote " << qvs::EscapeControlBytes(qvs::Utf8Path(path)) << " (" << bytes.size()
            << " bytes): " << int{image.StarCount()} << " stars, " << image.Reserve()
            << " BC in the reserve.\n";
  std::cout << "Empires:";
  // Empire offsets count from 1 but the printed numbers count from 0, so the first name appears
  // after "0=".
  for (int e = 1; e <= layout::kEmpireCount; ++e)
    std::cout << " " << e - 1 << "="
              << NameIn(
                     std::span(bytes).subspan(static_cast<std::size_t>(layout::EmpireNameOffset(e)),
                                              layout::kEmpireNameSize));
  std::cout << "\n";
  for (int s = 1; s <= image.StarCount(); ++s) {
    // The name is held in a local because the pointer from c_str() must stay valid until printf
    // returns. The %-11s pads shorter names to keep the columns aligned and does not cut longer
    // ones.
    const auto name = NameIn(std::span(bytes).subspan(
        static_cast<std::size_t>(layout::StarRecordOffset(s)), layout::kNameSize));
    std::printf(
        "%3d %-11s x %4d y %4d colour %d size %3d type %2d env %d min %d owner %2d pop %3d ind %3d "
        "shld %3d base %d\n",
        s, name.c_str(), image.StarFieldValue(s, qvs::StarField::StarX),
        image.StarFieldValue(s, qvs::StarField::StarY),
        image.StarFieldValue(s, qvs::StarField::StarColour),
        image.StarFieldValue(s, qvs::StarField::PlanetSize),
        image.StarFieldValue(s, qvs::StarField::PlanetType),
        image.StarFieldValue(s, qvs::StarField::Environment),
        image.StarFieldValue(s, qvs::StarField::Minerals),
        image.StarFieldValue(s, qvs::StarField::Owner),
        image.StarFieldValue(s, qvs::StarField::Population),
        image.StarFieldValue(s, qvs::StarField::Factories),
        image.StarFieldValue(s, qvs::StarField::Shields),
        image.StarFieldValue(s, qvs::StarField::Bases));
  }
}

// Settles the command line and looks for an existing save file before anything is written, and
// lists the stars only after the write has returned without a Failure.
int Run(const qvs::MainStart& start) {
  const qvs::ParsedOptions parsed = qvs::ParseOptions(start.arguments, {});
  switch (parsed.action) {
    case qvs::ParsedOptions::Action::Help:
      std::cout << kUsage << "\n\n"
                << "Writes an invented SAVE7.GAM into the folder DIR, to try QVSEDIT on,\n"
                   "and lists its stars. An existing save file is never overwritten.\n"
                   "\n"
                   "  --help     show this text and exit\n"
                   "  --version  show the version and exit\n"
                   "\n"
                   "Exit status: 0 when written, 1 when it cannot be, 2 for a wrong\n"
                   "command line.\n";
      return 0;
    case qvs::ParsedOptions::Action::Version:
      std::cout << "qvsedit-sample " << qvs::kVersion << "\n";
      return 0;
    case qvs::ParsedOptions::Action::Usage:
      return BadCommandLine(parsed.problem);
    case qvs::ParsedOptions::Action::Run:
      break;
  }
  // After "--" a folder's name may start with a dash.
  if (parsed.operands.size() != 1)
    return BadCommandLine(parsed.operands.empty() ? "no folder given" : "one folder only");
  const std::filesystem::path dir = qvs::PathFromUtf8(parsed.operands.front());

  // Empty means no save file was found; otherwise it holds the name found, which the message
  // shows.
  std::string existing;
  // A Failure becomes a message and status 1; other exceptions leave Run.
  try {
    existing = qvs::FindSaveFileName(dir);
  } catch (const qvs::Failure& failure) {
    return Fail(failure.what());
  }
  if (!existing.empty())
    return Fail(qvs::EscapeControlBytes(qvs::Utf8Path(dir / existing)) +
                " already exists; not overwriting it");

  const auto path = dir / std::string(qvs::kSaveFileName);
  const auto bytes = qvs::MakeSampleSaveFile();
  try {
    qvs::WriteNewFile(path, bytes);
  } catch (const qvs::Failure& failure) {
    return Fail(failure.what());
  }

  // Takes the same vector that was written, so nothing is read back from the disk.
  PrintSummary(path, bytes);
  return 0;
}

}  // namespace

// Run goes in as a callback and gets its arguments through MainStart instead of argv.
int main(int argc, char** argv) {
  // LF line ends, as the other two programs write, and a console's letters.
  return qvs::ProgramMain("qvsedit-sample", argc, argv, {}, Run);
}
