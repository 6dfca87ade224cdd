/*
 * Exercises the editing loop at two levels. The first tests replay whole scripted sessions and
 * judge them by screen pixels, panel text and the saved bytes. The pointer tests instead queue raw
 * mouse and key states in a host and call the loop directly; the host throws when its queue is
 * empty, which is how a loop still waiting for input is brought to an end, and the pointer counter
 * is read afterwards. A last test calls the star search on its own, without a session.
 */
#include "editor/editing_loop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/map_view.h"
#include "editor/screen_layout.h"
#include "editor/star_pick.h"

#include "editor_test_support.h"
#include "support/map_geometry.h"

namespace qvs::test {
namespace {

using test::InputQueueHost;

// Scale 1: galaxy points are the pixels of the same coordinates.
std::vector<StarSpec> Galaxy(std::vector<StarSpec> more) {
  // The corner stars come first, so the first star in the argument is number 3 and the next is 4.
  // Tests that read saved records or count on table order depend on this.
  std::vector<StarSpec> stars = CornerStars();
  stars.insert(stars.end(), more.begin(), more.end());
  return stars;
}

StarSpec Named(int x, int y, std::string name) {
  StarSpec s;
  s.x = x, s.y = y, s.name = std::move(name);
  return s;
}

// Samples the four outermost points of the circle, 5 pixels from the star, for its colour 10.
bool CircledAt(const Bitmap& g, int x, int y) {
  return g.Get(x + 5, y) == 10 && g.Get(x - 5, y) == 10 && g.Get(x, y + 5) == 10 &&
         g.Get(x, y - 5) == 10;
}
// Not the negation of CircledAt: all four points must be 0, so a half-erased circle fails both
// checks. It needs a star with nothing else drawn at those points.
bool NoCircleAt(const Bitmap& g, int x, int y) {
  return g.Get(x + 5, y) == 0 && g.Get(x - 5, y) == 0 && g.Get(x, y + 5) == 0 &&
         g.Get(x, y - 5) == 0;
}

class EditingLoopTest : public SessionTest {};

TEST_F(EditingLoopTest, ALeftClickWithinThreeUnitsSelects) {
  WriteGalaxy(Galaxy({Named(200, 200, "Target")}));
  struct Case {
    int dx, dy;
    bool selects;
  };
  // The limit applies to each axis separately, so 3,3 selects although it is about 4.2 units away
  // in a straight line, while 4,0 does not.
  const Case cases[] = {{0, 0, true},   {3, 3, true},   {-3, -3, true},
                        {3, -3, true},  {4, 0, false},  {0, 4, false},
                        {-4, 0, false}, {0, -4, false}, {-4, -4, false}};
  for (const Case& c : cases) {
    RunResult result = Session(Click(200 + c.dx, 200 + c.dy));
    auto rows = ScreenRowsOf(result.graphics);
    EXPECT_EQ(PanelText(rows, 2), c.selects ? "Target" : "") << c.dx << "," << c.dy;
    EXPECT_EQ(CircledAt(result.graphics, 200, 200), c.selects) << c.dx << "," << c.dy;
    EXPECT_TRUE(result.pointer_shown);
  }
}

TEST_F(EditingLoopTest, TheFirstStarInRangeWinsOverANearerLaterOne) {
  WriteGalaxy(Galaxy({Named(100, 100, "First"), Named(102, 100, "Second")}));
  // The click is exactly on Second, but First is 2 units away and earlier in the table, so the
  // search stops there.
  auto rows = ScreenRowsOf(Session(Click(102, 100)).graphics);
  EXPECT_EQ(PanelText(rows, 2), "First");
}

TEST_F(EditingLoopTest, FillsThePanelWithTheStarsValues) {
  StarSpec s = Named(250, 250, "Brenna");
  // The numbers include a negative population, a zero and 32767, the largest signed 16-bit value,
  // so sign and width are covered as well as the names.
  s.colour = 4, s.size = 85, s.type = 13, s.env = 3, s.minerals = 6, s.owner = 2;
  s.population = -62, s.factories = 140, s.shields = 0, s.bases = 32767;
  WriteGalaxy(Galaxy({s}));
  // Brenna, Blue, 85, Terran, Gaia, Tarrow, Kethi, -62, 140, 0 and 32767
  // on rows 2 to 12; rows 13 to 20 blank.
  EXPECT_TRUE(Shows(Session(Click(250, 250)).graphics, "information_panel"));
}

TEST_F(EditingLoopTest, ValuesWithoutANameShowAsNumbers) {
  struct Case {
    StarSpec star;
    int row;
    std::string shown;
  };
  // Builds a star at 250,250 that differs from the default in one field, so a wrong row can be
  // traced to that field.
  auto with = [](auto set) {
    StarSpec s = Named(250, 250, "Odd");
    set(s);
    return s;
  };
  // A value shows in one of three ways: as its name, as nothing where its name slot is empty (type
  // 14, environment 6), or as a number beyond the slots. A number that is not negative gets a
  // space where the minus sign would stand, so 6 gives \"Star: 6\" and -1 gives \"Star:-1\". Owner
  // -1 is the exception among negatives and shows as None.
  const Case cases[] = {
      {with([](StarSpec& s) { s.colour = 6; }), 3, "Star: 6"},
      {with([](StarSpec& s) { s.colour = -1; }), 3, "Star:-1"},
      {with([](StarSpec& s) { s.type = 14; }), 5, "Type:"},  // a slot past the names
      {with([](StarSpec& s) { s.type = 16; }), 5, "Type: 16"},
      {with([](StarSpec& s) { s.env = 6; }), 6, " Env:"},
      {with([](StarSpec& s) { s.env = -32768; }), 6, " Env:-32768"},
      {with([](StarSpec& s) { s.minerals = 9; }), 7, " Min: 9"},
      {with([](StarSpec& s) { s.owner = 6; }), 8, " Emp: 6"},
      {with([](StarSpec& s) { s.owner = -2; }), 8, " Emp:-2"},
      {with([](StarSpec& s) { s.owner = -1; }), 8, " Emp:None"},
  };
  for (const Case& c : cases) {
    WriteGalaxy(Galaxy({c.star}));
    auto rows = ScreenRowsOf(Session(Click(250, 250)).graphics);
    EXPECT_EQ(PanelText(rows, c.row), c.shown);
  }
}

TEST_F(EditingLoopTest, ALongEmpireNameIsCutBeforeTheFrameAndTheNameEndsInABlankCell) {
  StarSpec s = Named(250, 250, "Ten chars!");
  // Owner values count from 0 but SetEmpireName counts from 1, so owner 0 takes the name set for
  // empire 1 below.
  s.owner = 0;
  std::vector<StarSpec> stars = Galaxy({s});
  // The image is built by hand here because the empire name has to be changed before the files are
  // written.
  original = ImageOf(stars);
  original.SetEmpireName(1, "Abcdefghijklmno");  // 15 bytes, no zero byte: the field is full
  original.WriteTo(dir.path());
  RunResult result = Session(Click(250, 250));
  auto rows = ScreenRowsOf(result.graphics);
  // Column 79 is the last one written: column 80 holds the frame's edge.
  EXPECT_EQ(rows[8].substr(64, 15), " Emp:Abcdefghij");
  // The label's 5 characters and 10 of the name's 15 fill columns 65 to 79; the row still has its
  // full 80 cells.
  EXPECT_EQ(rows[8].size(), 80u);
  // The last pixel column of the screen belongs to the cell of text column 80, so a character
  // written there would damage the frame.
  constexpr int kFrameRightEdge = kScreenWidth - 1;
  for (int y = 0; y < Bitmap::kHeight; ++y)
    ASSERT_EQ(result.graphics.Get(kFrameRightEdge, y), kFrameColour)
        << "the frame's right edge at y " << y;
  // Row 8 of the graphics screen, column 80: the cell the frame runs through.
  for (int y = 7 * kCellHeight; y < 8 * kCellHeight; ++y)
    for (int x = (kGraphicsCols - 1) * kCellWidth; x < kFrameRightEdge; ++x)
      ASSERT_EQ(result.graphics.Get(x, y), 0)
          << "column 80 of the empire's row stays blank at " << x << "," << y;
  EXPECT_EQ(PanelText(rows, 2), "Ten chars!");
  EXPECT_EQ(PanelText(rows, 9), "Pop.: 0") << "nothing ran over into the next row";
}

TEST_F(EditingLoopTest, EmptySpaceAndTheSelectedStarChangeNothing) {
  WriteGalaxy(Galaxy({Named(100, 100, "Alpha"), Named(300, 300, "Beta")}));
  Bitmap selected = Session(Click(100, 100)).graphics;
  // The second click, at 101,99, is off by one unit each way but still hits Alpha, which is
  // already selected. A right click is left out because with a star selected it starts a move,
  // even on empty space.
  for (const std::string& more :
       {Click(200, 200), Click(101, 99), Click(300, 300, "both"), Click(200, 200, "middle")}) {
    RunResult result = Session(Click(100, 100) + more);
    EXPECT_EQ(result.graphics, selected) << more;
    EXPECT_TRUE(result.pointer_shown) << more;
  }
}

TEST_F(EditingLoopTest, AnotherStarTakesTheCircleAndThePanel) {
  WriteGalaxy(Galaxy({Named(100, 100, "Alpha"), Named(300, 300, "Beta")}));
  RunResult result = Session(Click(100, 100) + Click(300, 300));
  // The old circle must be erased as well as the new one drawn, since a session shows one selected
  // star.
  EXPECT_TRUE(NoCircleAt(result.graphics, 100, 100));
  EXPECT_TRUE(CircledAt(result.graphics, 300, 300));
  EXPECT_EQ(PanelText(ScreenRowsOf(result.graphics), 2), "Beta");
}

TEST_F(EditingLoopTest, ClicksThatHitNothingBeforeASelectionChangeNothing) {
  WriteGalaxy(Galaxy({Named(100, 100, "Alpha")}));
  Bitmap fresh = Session("").graphics;
  // The right click has no effect here because there is no selected star to pick up. The click at
  // x 600 lies over the panel, but with nothing selected it is treated as a map click and finds no
  // star.
  for (const std::string& click :
       {Click(200, 200), Click(200, 200, "right"), Click(100, 100, "both"), Click(600, 100)}) {
    RunResult result = Session(click);
    EXPECT_EQ(result.graphics, fresh) << click;
    EXPECT_TRUE(result.pointer_shown) << click;
  }
}

TEST_F(EditingLoopTest, APanelClickBeforeAnySelectionIsAMapClick) {
  // x from 0 to 100: 4.8 pixels a unit, so pixels just inside the panel
  // still convert to within 3 units of a star on the right edge.
  StarSpec low = Named(0, 0, "Low"), edge = Named(100, 50, "Edge");
  // The corner stars are left out on purpose: they would fix the scale at 1, and Edge would then
  // lie far from the panel.
  WriteGalaxy({low, edge});
  struct Case {
    int x;
    const char* shown;
  };
  const int inside = kPanelInteriorLeft;  // the first pixel of the panel
  // Three units are 14.4 pixels at this scale, which reaches a few pixels past the panel's edge:
  // an offset of 3 still finds Edge and 4 does not.
  for (Case c : {Case{inside, "Edge"}, Case{inside + 3, "Edge"}, Case{inside + 4, ""}}) {
    auto rows = ScreenRowsOf(Session(Click(c.x, 470)).graphics);
    EXPECT_EQ(PanelText(rows, 2), c.shown) << c.x;
  }
  // Once a star is selected the same click is a panel click on row 30.
  auto rows = ScreenRowsOf(Session(Click(10, 10) + Click(inside + 2, 470)).graphics);
  // As a map click, offset 2 would have selected Edge, so Low staying on show proves the panel
  // handled it.
  EXPECT_EQ(PanelText(rows, 2), "Low");
}

TEST_F(EditingLoopTest, RowsWithoutAnItemRedrawAndMarkNothing) {
  WriteGalaxy(Galaxy({Named(100, 100, "Alpha")}));
  // The items occupy rows 2 to 12, so this takes the rows on either side of them and some far
  // below.
  for (int row : {1, 13, 20, 21, 30}) {
    RunResult before = Session(Click(100, 100));
    RunResult after = Session(Click(100, 100) + ClickRow(row));
    EXPECT_EQ(after.graphics, before.graphics) << "row " << row;
    EXPECT_TRUE(after.pointer_shown) << "row " << row;
    Session(Click(100, 100) + ClickRow(row) + "type S\nkey Enter\n");
    // Writing back a marked star alters its record even when no value was edited, so identical
    // bytes mean that no star was marked.
    EXPECT_EQ(Saved().bytes(), original.bytes()) << "row " << row << " marked the star";
  }
}

TEST_F(EditingLoopTest, TheOwnerRowMarksTheStarAndChangesNothing) {
  StarSpec s = Named(100, 100, "Alpha");
  s.owner = 3, s.size = 77;
  WriteGalaxy(Galaxy({s}));
  RunResult before = Session(Click(100, 100));
  RunResult after = Session(Click(100, 100) + ClickRow(8, 620));
  EXPECT_EQ(after.graphics, before.graphics);
  EXPECT_TRUE(after.pointer_shown);

  Session(Click(100, 100) + ClickRow(8) + "type s\nkey Enter\n");
  SaveImage saved = Saved();
  // Written back as it was, but for PlanetSize copied to offsets 28 and 30.
  SaveImage want = original;
  for (int offset : {28, 30}) {
    auto at = layout::StarRecordOffset(3) + offset;
    // Each word is stored low byte first, so 77 becomes the bytes 77 and 0.
    want.bytes()[at] = 77, want.bytes()[at + 1] = 0;
  }
  EXPECT_EQ(saved.bytes(), want.bytes());
}

TEST_F(EditingLoopTest, ThePanelItemIsTheRowOfThePressNotOfTheRelease) {
  StarSpec s = Named(100, 100, "Alpha");
  s.owner = 0, s.size = 80, s.bases = 9;
  WriteGalaxy(Galaxy({s}));
  // Pressed on row 4 (Size), dragged to row 12 (Base) before the release.
  Session(Click(100, 100) + "move 560 56\npress left\nmove 630 184\nrelease\n" +
          "type 42\nkey Enter\ntype S\nkey Enter\n");
  // Had the release decided the row, the 42 would have gone to Bases and the size would still be
  // 80.
  EXPECT_EQ(Saved().StarFieldValue(3, StarField::PlanetSize), 42);
  EXPECT_EQ(Saved().StarFieldValue(3, StarField::Bases), 9);
}

TEST_F(EditingLoopTest, QuitAndSaveInEitherCase) {
  WriteGalaxy(Galaxy({Named(100, 100, "Alpha")}));
  struct Case {
    const char* key;
    bool saves;
  };
  for (Case c : {Case{"q", false}, Case{"Q", false}, Case{"s", true}, Case{"S", true}}) {
    original.WriteTo(dir.path());
    // The click on the owner row marks Alpha without editing it. Without that mark a save would
    // leave the bytes as they were, and the last check could not tell saving from quitting.
    RunResult result = Session(Click(100, 100) + ClickRow(8) + "type " + c.key + "\nkey Enter\n");
    EXPECT_EQ(result.end, RunEnd::Quit) << c.key;
    EXPECT_EQ(result.mode, ScreenMode::Text) << c.key;
    EXPECT_EQ(Saved().bytes() != original.bytes(), c.saves) << c.key;
  }
}

TEST_F(EditingLoopTest, OtherKeysDoNothing) {
  WriteGalaxy(Galaxy({Named(100, 100, "Alpha")}));
  RunResult before = Session(Click(100, 100));
  RunResult after = Session(Click(100, 100) + "type xw1 \nkey Escape F1 Enter Left\n");
  // Running out of input means the loop was still waiting, so none of these keys ended the
  // session.
  EXPECT_EQ(after.end, RunEnd::InputExhausted);
  EXPECT_EQ(after.graphics, before.graphics);
}

// Pointer discipline, pass by pass: every path through the loop, the
// editors and the move leaves the driver's counter where it found it.
class PointerDisciplineTest : public EditorTest {
 public:
  using EditorTest::host;
  // Prepares the state the loop expects to find, with stars added and the map already drawn,
  // because these tests call it directly. Alpha has an owner while Beta keeps the default, so
  // population and factory entries can be refused on Beta.
  void SetUp() override {
    for (auto s : CornerStars()) AddStar(s);
    StarSpec a = Named(100, 100, "Alpha");
    a.owner = 0;
    alpha = AddStar(a);
    StarSpec b = Named(300, 300, "Beta");
    // Starts at 2 so that the later choice of environment 0 shows as a real change.
    b.env = 2;
    AddStar(b);
    DrawMapView(pc, session.map, session.galaxy, names);
  }
  // Queues polls with no button down and the pointer at 400,400, away from both named stars.
  void Idle(int polls) {
    for (int i = 0; i < polls; ++i) host.Input({0, 400, 400});
  }
  void ClickRow(int row) { host.Click(560, RowY(row)); }
  // Delivers the whole string with a single poll, no button pressed; a \"\\r\" in it stands for
  // Enter.
  void Keys(std::string_view keys) { host.Input({0, 400, 400}, keys); }
  // Runs the loop until the inputs run out, a few idle passes after the
  // last action, and returns the counter there.
  int RunToEnd() {
    // The idle polls let the last action finish, so the queue runs dry while the loop is waiting
    // and not halfway through an editor.
    Idle(5);
    // A loop that returned normally, as after a quit, would fail this check.
    EXPECT_THROW(RunEditingLoop(pc, names, session), HostStop);
    return pc.mouse.Counter();
  }
  int alpha = 0;
};

TEST_F(PointerDisciplineTest, EveryPathLeavesThePointerShownAndTheCounterAtZero) {
  using T = PointerDisciplineTest;
  struct Case {
    const char* path;
    void (*inputs)(T&);
    // What the path did, so a lost click cannot pass for a balanced one.
    bool (*done)(const EditingSession&, const InputQueueHost&);
  };
  constexpr int kAlpha = 3, kBeta = 4;
  // Clicks pass 2 for the right button and leave the argument out for the left. Menu rows again
  // store the row less 4, so colour row 5 gives 1 and type row 9 gives 5.
  const Case cases[] = {
      {"nothing", [](T&) {},
       [](const EditingSession& p, const InputQueueHost&) { return p.loop.SelectedStar == -1; }},
      {"select", [](T& t) { t.host.Click(100, 100); },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.loop.SelectedStar == kAlpha;
       }},
      {"empty space",
       [](T& t) {
         t.host.Click(100, 100);
         t.host.Click(200, 200);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.loop.SelectedStar == kAlpha;
       }},
      {"other star",
       [](T& t) {
         t.host.Click(100, 100);
         t.host.Click(300, 300);
       },
       [](const EditingSession& p, const InputQueueHost&) { return p.loop.SelectedStar == kBeta; }},
      {"row 1",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(1);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         // The loop records the row pressed even when it holds no item, but the star must remain
         // unmarked.
         return p.loop.PanelRow == 1 && p.galaxy.Star(StarField::StarChanged, kAlpha) == 0;
       }},
      {"row 13",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(13);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.loop.PanelRow == 13 && p.galaxy.Star(StarField::StarChanged, kAlpha) == 0;
       }},
      {"owner",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(8);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::StarChanged, kAlpha) == 1;
       }},
      {"colour menu",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(3);
         t.ClickRow(5);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::StarColour, kAlpha) == 1;
       }},
      {"type menu",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(5);
         t.ClickRow(9);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::PlanetType, kAlpha) == 5;
       }},
      {"size entry",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(4);
         t.Keys("42\r");
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::PlanetSize, kAlpha) == 42;
       }},
      {"empty entry",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(4);
         t.Keys("\r");
       },
       [](const EditingSession& p, const InputQueueHost&) {
         // Enter on an empty entry keeps the size at its default of 50, yet the star is still
         // marked as changed.
         return p.galaxy.Star(StarField::PlanetSize, kAlpha) == 50 &&
                p.galaxy.Star(StarField::StarChanged, kAlpha) == 1;
       }},
      {"population refused by owner",
       [](T& t) {
         t.host.Click(300, 300);
         t.ClickRow(9);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         // The refusal leaves the star marked all the same, which also proves that the click
         // reached the row.
         return p.galaxy.Star(StarField::StarChanged, kBeta) == 1;
       }},
      {"factories refused by owner",
       [](T& t) {
         t.host.Click(300, 300);
         t.ClickRow(10);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::StarChanged, kBeta) == 1;
       }},
      {"name entry",
       [](T& t) {
         t.host.Click(100, 100);
         t.ClickRow(2);
         t.Keys("Nova\r");
       },
       [](const EditingSession& p, const InputQueueHost&) {
         // The length of 5 takes in the zero byte after the four letters, which the stored name
         // keeps.
         return p.galaxy.StarNames[kAlpha] == std::string("Nova", 5);
       }},
      {"move",
       [](T& t) {
         // A right click on a star picks it up without selecting it first, and the left click puts
         // it down.
         t.host.Click(100, 100, 2);
         t.host.Click(200, 200);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::StarX, kAlpha) == 200 &&
                p.galaxy.Star(StarField::StarY, kAlpha) == 200;
       }},
      {"move after refusals",
       [](T& t) {
         t.host.Click(100, 100, 2);
         // Beta stands at 300,300, just 5 units away on each axis, so this spot is refused; the
         // next one, at x 9, is also turned down. The star stays picked up until a later click
         // places it.
         t.host.Click(305, 305);
         t.host.Click(9, 200);
         t.host.Click(200, 200, 2);
         t.host.Click(200, 200);
       },
       [](const EditingSession& p, const InputQueueHost& h) {
         // The tone shows that a refusal really happened before the star reached x 200.
         return h.tones >= 1 && p.galaxy.Star(StarField::StarX, kAlpha) == 200;
       }},
      {"right click on empty space picks up the selected star",
       [](T& t) {
         t.host.Click(100, 100);
         // This hits no star, so the selected one, Alpha, is picked up from where it stands.
         t.host.Click(250, 150, 2);
         t.host.Click(100, 100);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         // Alpha is put back on its old place, so its position cannot show that a move took place;
         // the mark does.
         return p.galaxy.Star(StarField::StarChanged, kAlpha) == 1 &&
                p.galaxy.Star(StarField::StarX, kAlpha) == 100;
       }},
      {"move then edit",
       [](T& t) {
         t.host.Click(300, 300, 2);
         t.host.Click(200, 200);
         // No click selects Beta again after the move, so this also shows that the moved star is
         // the selected one. Row 6 opens the environment menu and row 4 picks entry 0.
         t.ClickRow(6);
         t.ClickRow(4);
       },
       [](const EditingSession& p, const InputQueueHost&) {
         return p.galaxy.Star(StarField::StarX, kBeta) == 200 &&
                p.galaxy.Star(StarField::Environment, kBeta) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case gets its own session with copies of the galaxy and map, so edits and the selection
    // do not carry over to the next.
    EditingSession fresh;
    fresh.galaxy = session.galaxy;
    fresh.map = session.map;
    // The driver and host are shared by all cases. A counter left unbalanced, unread keys, queued
    // input or counted tones would otherwise be charged to the following case.
    pc.mouse = MouseDriver();
    pc.keyboard.Clear();
    host.Clear();
    host.tones = 0;
    c.inputs(*this);
    Idle(5);
    EXPECT_THROW(RunEditingLoop(pc, names, fresh), HostStop);
    EXPECT_EQ(pc.mouse.Counter(), 0);
    EXPECT_TRUE(c.done(fresh, host));
  }
}

TEST_F(PointerDisciplineTest, ThePointerIsHiddenWhileAnEntryIsTyped) {
  host.Click(100, 100);
  ClickRow(4);
  // There is no Enter and no idle polling after the digits, so the host stops the loop inside the
  // entry, where the pointer has been hidden once and the counter is -1.
  Keys("12");
  EXPECT_THROW(RunEditingLoop(pc, names, session), HostStop);
  EXPECT_EQ(pc.mouse.Counter(), -1);
}

TEST_F(PointerDisciplineTest, AKeyReadWithTheRightButtonDownIsLost) {
  // The key arrives in the same poll as the pressed button, 2 being the right one. If it were
  // kept, the loop would quit and return, and RunToEnd would report the missing HostStop.
  host.Input({2, 250, 150}, "q");  // no star selected, none hit
  host.Input({2, 250, 150});
  EXPECT_EQ(RunToEnd(), 0) << "the loop went on polling instead of quitting";
}

TEST(FindStarNearTest, RangeIsThreeUnitsEachWayFirstInTableOrder) {
  // The type has to be qualified because the helper function Galaxy above hides its name in this
  // namespace.
  qvs::Galaxy g;
  g.StarCount = 3;
  g.Star(StarField::StarX, 1) = 500, g.Star(StarField::StarY, 1) = 500;
  g.Star(StarField::StarX, 2) = 100, g.Star(StarField::StarY, 2) = 100;
  g.Star(StarField::StarX, 3) = 102, g.Star(StarField::StarY, 3) = 100;
  // Both stars 2 and 3 are in range and star 3 is an exact hit, but the lower number wins.
  EXPECT_EQ(FindStarNear(g, {102, 100}), 2);
  // Star 2 is now 5 units away in x, while star 3 is exactly 3 away on both axes and still counts.
  EXPECT_EQ(FindStarNear(g, {105, 103}), 3);
  EXPECT_EQ(FindStarNear(g, {106, 100}), -1);
  // The extremes of a signed 16-bit coordinate: a difference such as -32768 - 500 = -33268 no
  // longer fits in 16 bits, and the answer must still be that no star is near.
  EXPECT_EQ(FindStarNear(g, {32767, -32768}), -1);
}

}  // namespace
}  // namespace qvs::test
