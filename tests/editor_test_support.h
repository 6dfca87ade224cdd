#pragma once
// Shared by the tests of the galaxy map editor: a save file made of a few
// stars, whole sessions run on a script in a fresh directory, the screen
// read back as text, and a bare session for the parts that need no run.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editing_session.h"
#include "savegame/name_tables.h"
#include "savegame/save_image.h"
#include "screen/services.h"
#include "pc/host_stop.h"
#include "hosts/common/screen_rows.h"
#include "hosts/images/png_file.h"
#include "hosts/images/screen_image.h"
#include "hosts/script/script_host.h"
#include "base/ends.h"

#include "savegame_fixture.h"
#include "support/golden.h"
#include "support/input_queue_host.h"
#include "support/map_geometry.h"
#include "support/points.h"
#include "support/test_file_layer.h"

namespace qvs::test {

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

// The galaxy of the session's reference pictures: the corner stars and
// twelve more in every colour; Brenna, at (330, 150), fills the panel.
inline std::vector<StarSpec> PictureGalaxy() {
  std::vector<StarSpec> stars = CornerStars();
  const int positions[][3] = {{60, 40, 0},   {140, 90, 1},  {250, 60, 2},  {330, 150, 3},
                              {420, 80, 4},  {90, 230, 5},  {200, 300, 0}, {310, 260, 1},
                              {450, 330, 2}, {120, 400, 3}, {260, 440, 4}, {380, 410, 5}};
  for (auto [x, y, colour] : positions) {
    StarSpec s;
    s.x = x, s.y = y, s.colour = colour, s.name = "Star" + std::to_string(x);
    stars.push_back(s);
  }
  StarSpec& brenna = stars[5];
  brenna.name = "Brenna";
  brenna.size = 85, brenna.type = 13, brenna.env = 3, brenna.minerals = 5;
  brenna.owner = 0, brenna.population = 62, brenna.factories = 140;
  brenna.shields = 10, brenna.bases = 3;
  return stars;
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
    const int values[] = {s.x,        s.y,     s.colour,     s.size,      s.type,    s.env,
                          s.minerals, s.owner, s.population, s.factories, s.shields, s.bases};
    for (int f = 1; f <= 12; ++f)
      image.SetStarField(star, static_cast<StarField>(f), static_cast<std::int16_t>(values[f - 1]));
  }
  return image;
}

// The graphics screen of a run read back as 30 text rows, [0] unused;
// '?' marks a cell that is no glyph (a star, a frame, the circle).
inline std::vector<std::string> ScreenRowsOf(const Bitmap& graphics) {
  test::InputQueueHost host;
  Pc pc(host);
  pc.mode = ScreenMode::Graphics;
  pc.graphics = graphics;
  std::vector<std::string> rows = ScreenRows(pc);
  rows.insert(rows.begin(), std::string());
  return rows;
}

// The graphics screen of a run compared with its reference,
// tests/golden/text/NAME.txt, row by row as ScreenRowsOf reads it.
inline ::testing::AssertionResult Shows(const Bitmap& graphics, const std::string& name) {
  std::vector<std::string> rows = ScreenRowsOf(graphics);
  rows.erase(rows.begin());
  return test::MatchesGoldenText(rows, name);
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
  // The last screen of a session from the menu, as qvsedit-run --png
  // writes it.
  std::optional<RgbImage> Picture(std::string_view script) {
    RunOptions options;
    options.dir = dir.path();
    options.png = dir.path() / "screen.png";
    RunResult result = RunScript("key 2\n" + std::string(script), options);
    EXPECT_EQ(result.error, "");
    return ReadPng(*options.png);
  }
  static std::string Click(int x, int y, std::string_view button = "left") {
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(button) +
           "\n";
  }
  // The middle of text row `row` (counted from 1) at pixel column x.
  static std::string ClickRow(int row, int x = 560) { return Click(x, RowY(row)); }

  test::TempDir dir;
  SaveImage original{0};
};

// A session on the graphics screen with the name tables filled and no
// stars yet; AddStar fills the table as loading would.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    host.idle_polls_allowed = 0;  // single passes: the run stops once the input is out
    files.FailEvery(test::FileOperation::Open);  // nothing here opens the save file
    SetGraphicsScreen(pc);
    FillNameTables(names);
    const char* empires[] = {"Vorlan", "Essar", "Kethi", "Muun", "Talgar", "Oreb"};
    for (int e = 1; e <= 6; ++e) names.EmpireNames[e] = empires[e - 1];
  }
  int AddStar(const StarSpec& s) {
    Galaxy& g = session.galaxy;
    int star = ++g.StarCount;
    g.StarNames[star] = s.name + '\0';
    const int values[] = {0,          s.x,     s.y,          s.colour,    s.size,    s.type, s.env,
                          s.minerals, s.owner, s.population, s.factories, s.shields, s.bases};
    for (int f = 0; f <= 12; ++f) g.Star(f, star) = static_cast<std::int16_t>(values[f]);
    return star;
  }
  std::vector<std::string> Rows() const { return ScreenRowsOf(pc.graphics); }

  test::InputQueueHost host;
  Pc pc{host};
  test::TestFileLayer files;
  NameTables names;
  EditingSession session;
};

}  // namespace qvs::test
