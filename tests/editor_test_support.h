#pragma once
// Shared by the tests of the galaxy map editor: a save file made of a few
// stars, whole sessions run on a script in a fresh directory, the screen
// read back as text, and a bare session for the parts that need no run.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/name_tables.h"
#include "editor/editing_session.h"
#include "hosts/common/screen_image.h"
#include "hosts/common/screen_text.h"
#include "hosts/script/script_host.h"
#include "savegame/save_image.h"
#include "savegame_fixture.h"
#include "pc/host_stop.h"
#include "screen/ends.h"
#include "screen/services.h"

namespace qvs::edtest {

struct StarSpec {
  int x = 0, y = 0;
  std::string name = "Star";  // without terminator
  int colour = 0, size = 50, type = 0, env = 0, minerals = 0, owner = -1;
  int population = 0, factories = 0, shields = 0, bases = 0;
};

// Two stars in opposite corners fix the scale at 1 with every galaxy point
// on the pixel of the same coordinates: (10, 10) and (490, 470).
inline std::vector<StarSpec> CornerStars() {
  StarSpec a, b;
  a.x = 10, a.y = 10, a.name = "Corner A";
  b.x = 490, b.y = 470, b.name = "Corner B";
  return {a, b};
}

inline SaveImage ImageOf(const std::vector<StarSpec>& stars) {
  SaveImage image = SaveImage::RandomFiller(7);
  image.SetStarCount(static_cast<std::uint8_t>(stars.size()));
  const char* empires[] = {"Vorlan", "Essar", "Kethi", "Muun", "Talgar", "Oreb"};
  for (int e = 1; e <= 6; ++e) {
    std::string name = empires[e - 1];
    image.SetEmpireName(e, name + std::string(15 - name.size(), '\0'));
  }
  for (std::size_t i = 0; i < stars.size(); ++i) {
    const StarSpec& s = stars[i];
    int star = static_cast<int>(i) + 1;
    image.SetStarName(star, s.name.size() < 11 ? s.name + '\0' : s.name);
    const int values[] = {s.x,     s.y,          s.colour,     s.size,      s.type,    s.env,
                          s.minerals, s.owner, s.population, s.factories, s.shields, s.bases};
    for (int f = 1; f <= 12; ++f)
      image.SetStarField(star, static_cast<StarField>(f), static_cast<std::int16_t>(values[f - 1]));
  }
  return image;
}

// The graphics screen of a run read back as 30 text rows, [0] unused;
// '?' marks a cell that is no glyph (a star, a frame, the circle).
inline std::vector<std::string> ScreenRowsOf(const Bitmap& graphics) {
  struct NoHost : Host {
    void Poll(Pc&) override {}
    void Pause(Pc&, double) override {}
    void Tone(Pc&, int, double) override {}
  } host;
  Pc pc(host);
  pc.mode = ScreenMode::Graphics;
  pc.graphics = graphics;
  std::vector<std::string> rows = ScreenRows(pc);
  rows.insert(rows.begin(), std::string());
  return rows;
}

// Columns 65 to 79 of a row, trailing blanks trimmed: the panel's text
// short of column 80, whose cells the frame's right edge runs through.
inline std::string PanelText(const std::vector<std::string>& rows, int row) {
  const std::string& r = rows.at(row);
  std::string text = r.size() > 64 ? r.substr(64, 15) : std::string();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class SessionTest : public ::testing::Test {
 protected:
  void WriteGalaxy(const std::vector<StarSpec>& stars) {
    original = ImageOf(stars);
    original.WriteTo(dir.path());
  }
  // Starts a session from the menu, then runs the script.
  RunResult Session(std::string_view script) {
    RunOptions options;
    options.dir = dir.path();
    RunResult result = RunScript("key 2\n" + std::string(script), options);
    EXPECT_EQ(result.error, "");
    return result;
  }
  SaveImage Saved() const { return SaveImage::FromFile(dir.path() / "SAVE7.GAM"); }
  static std::string Click(int x, int y, std::string_view button = "left") {
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(button) + "\n";
  }
  // The middle of text row `row` (counted from 1) at pixel column x.
  static std::string ClickRow(int row, int x = 560) { return Click(x, 16 * (row - 1) + 8); }

  testing::TempDir dir;
  SaveImage original{0};
};

// A host for single passes of the editing loop: every poll applies the next
// queued input state; once the queue is empty the run is stopped.
class StepHost : public Host {
 public:
  struct Input {
    int buttons = 0, x = 0, y = 0;
    std::string keys;
  };
  std::deque<Input> inputs;
  int tones = 0;

  void Poll(Pc& pc) override {
    if (inputs.empty()) throw HostStop{HostStop::Reason::InputExhausted};
    Input in = inputs.front();
    inputs.pop_front();
    pc.mouse.SetPosition(in.x, in.y);
    pc.mouse.SetButtons(in.buttons);
    for (char c : in.keys) pc.keyboard.Push(Key::Char(static_cast<std::uint8_t>(c)));
  }
  void Pause(Pc&, double) override {}
  void Tone(Pc&, int, double) override { ++tones; }
  // A press at (x, y) held for two polls, so that a loop pass (a key poll,
  // then a pointer poll) sees it whatever poll it starts on, then released.
  void Click(int x, int y, int buttons = 1) {
    inputs.push_back({buttons, x, y, ""});
    inputs.push_back({buttons, x, y, ""});
    inputs.push_back({0, x, y, ""});
  }
};

class NoFiles : public FileLayer {
 public:
  std::unique_ptr<SaveFile> OpenSaveFile() override { throw Failure("no files in this test"); }
};

// A session on the graphics screen with the name tables filled and no
// stars yet; AddStar fills the table as loading would.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    SetGraphicsScreen(pc);
    FillNameTables(names);
    const char* empires[] = {"Vorlan", "Essar", "Kethi", "Muun", "Talgar", "Oreb"};
    for (int e = 1; e <= 6; ++e) names.EmpireNames[e] = empires[e - 1];
  }
  int AddStar(const StarSpec& s) {
    Galaxy& g = session.galaxy;
    int star = ++g.StarCount;
    g.StarNames[star] = s.name + '\0';
    const int values[] = {0,          s.x,     s.y,          s.colour,    s.size,
                          s.type,     s.env,   s.minerals,   s.owner,     s.population,
                          s.factories, s.shields, s.bases};
    for (int f = 0; f <= 12; ++f) g.Star(f, star) = static_cast<std::int16_t>(values[f]);
    return star;
  }
  std::vector<std::string> Rows() const { return ScreenRowsOf(pc.graphics); }

  StepHost host;
  Pc pc{host};
  NoFiles files;
  NameTables names;
  EditingSession session;
};

}  // namespace qvs::edtest
