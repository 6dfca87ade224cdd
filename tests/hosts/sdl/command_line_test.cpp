// The window's command line: a folder or save file, the window's options.
#include "hosts/sdl/command_line.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

// Runs argument lists through ParseCommandLine and compares the CommandLine that comes back, then
// checks the texts shown to the user. Only the parser and the text functions are called, so no
// window opens. The first table settles which action a list leads to and what target, full screen,
// scale and backup come with it; the second does the same for the settings switch and for whether
// a scale was given. The last test compares the start hint with the usage line.
TEST(SdlCommandLine, AFolderOrSaveFileTheWindowsOptionsAndNoBackup) {
  using A = CommandLine::Action;
  // The defaults are what a plain run must yield, so a row names just what differs. Initialisation
  // goes by position: a row that turns backup off must also spell out target, fullscreen and scale
  // before it.
  struct Case {
    std::vector<std::string> args;
    A action;
    std::optional<std::string> target = std::nullopt;
    bool fullscreen = false;
    ScaleMode scale = ScaleMode::Whole;
    bool backup = true;
  };
  // As options, help and version count only when alone: with a second argument, in either order,
  // the result is Usage. Options may repeat, and the last scale wins, so fill followed by whole
  // gives Whole.
  const Case cases[] = {
      {{}, A::Run},
      {{"--help"}, A::Help},
      {{"--version"}, A::Version},
      {{"--no-backup"}, A::Run, std::nullopt, false, ScaleMode::Whole, false},
      {{"--no-backup", "--no-backup"}, A::Run, std::nullopt, false, ScaleMode::Whole, false},
      {{"-h"}, A::Usage},
      {{"SAVE7.GAM"}, A::Run, "SAVE7.GAM"},
      {{"/games/quelvast"}, A::Run, "/games/quelvast"},
      {{""}, A::Usage},
      {{"--help", "--version"}, A::Usage},
      {{"--version", "x"}, A::Usage},
      {{"--no-backup", "--help"}, A::Usage},
      {{"--fast", "--help"}, A::Usage},
      {{"--no-backup", "SAVE7.GAM"}, A::Run, "SAVE7.GAM", false, ScaleMode::Whole, false},
      {{"--backup"}, A::Usage},
      {{"--fullscreen"}, A::Run, std::nullopt, true},
      {{"--scale", "fill", "game"}, A::Run, "game", false, ScaleMode::Fill},
      {{"--scale=whole", "--fullscreen"}, A::Run, std::nullopt, true, ScaleMode::Whole},
      {{"--scale=fill", "--scale", "whole"}, A::Run, std::nullopt, false, ScaleMode::Whole},
      {{"--scale"}, A::Usage},
      {{"--scale", "big"}, A::Usage},
      {{"--scale=", "game"}, A::Usage},
      {{"--fast"}, A::Usage},
      {{"game", "other"}, A::Usage},
      {{"game", "--help"}, A::Usage},
      {{"--", "--help"}, A::Run, "--help"},
      // After "--" a name may start with a dash.
      {{"--", "-odd"}, A::Run, "-odd"},
      {{"--", "--fullscreen"}, A::Run, "--fullscreen"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += "[" + a + "]";
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << what;
    // A refused line must say why; its other fields are not part of what is tested here.
    if (c.action == A::Usage) {
      EXPECT_FALSE(line.problem.empty()) << what;
      continue;
    }
    if (c.action != A::Run) continue;
    EXPECT_EQ(line.target, c.target) << what;
    EXPECT_EQ(line.fullscreen, c.fullscreen) << what;
    EXPECT_EQ(line.scale, c.scale) << what;
    EXPECT_EQ(line.backup, c.backup) << what;
  }
  EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
  // The message names what is wrong.
  EXPECT_NE(ParseCommandLine({"--fast"}).problem.find("--fast"), std::string::npos);
  // The bad value is looked for, not merely the option that took it.
  EXPECT_NE(ParseCommandLine({"--scale", "big"}).problem.find("big"), std::string::npos);
}

// A scale on the command line wins over the remembered one, so the parser
// tells whether one was given; --no-settings combines with everything.
TEST(SdlCommandLine, NoSettingsAndWhetherAScaleWasGiven) {
  // Whole is also the scale without any option, so the scale alone cannot tell "--scale whole"
  // from an empty line; scale_given does.
  struct Case {
    std::vector<std::string> args;
    bool settings;
    bool scale_given;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      {{}, true, false, std::nullopt},
      {{"--no-settings"}, false, false, std::nullopt},
      {{"--no-settings", "game"}, false, false, "game"},
      {{"--scale", "whole"}, true, true, std::nullopt},
      {{"--scale=fill", "--no-settings", "--no-backup"}, false, true, std::nullopt},
      {{"--", "--no-settings"}, true, false, "--no-settings"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    ASSERT_EQ(line.action, CommandLine::Action::Run) << c.args.size();
    EXPECT_EQ(line.settings, c.settings) << c.args.size();
    EXPECT_EQ(line.scale_given, c.scale_given) << c.args.size();
    EXPECT_EQ(line.target, c.target) << c.args.size();
  }
  EXPECT_NE(UsageLine().find("[--no-settings]"), std::string::npos);
  EXPECT_NE(HelpText().find("--no-settings"), std::string::npos);
}

// After a wrong start, the box speaks the system's terms: on Windows,
// started from Explorer, what to drop onto the program, no options.
TEST(SdlCommandLine, TheStartHintOnWindowsSaysWhatToDropAndNamesNoOption) {
  EXPECT_EQ(StartHint(false), UsageLine());
  const std::string windows = StartHint(true);
  // No double dash anywhere in the hint stands for no option being named.
  EXPECT_EQ(windows.find("--"), std::string::npos) << windows;
  EXPECT_NE(windows.find("game folder"), std::string::npos) << windows;
  EXPECT_NE(windows.find("SAVE7.GAM"), std::string::npos) << windows;
  EXPECT_NE(windows.find("qvsedit.exe"), std::string::npos) << windows;
}

}  // namespace
}  // namespace qvs::test
