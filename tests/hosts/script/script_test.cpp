/*
 * Reads scripts from text and checks the steps, times and messages that come out. ParseScript
 * turns a whole text into a Script of steps in order; ScriptReader does the same from pieces given
 * to Feed, and Finish hands over the result or the refusal. A step holds its kind, the millisecond
 * it falls due, the line it came from and its own details, which the tests compare directly or,
 * through Steps, as one text. A refused script gives no Script, but a ScriptError with the line
 * number and the reason.
 */
#include "hosts/script/script.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

using Kind = ScriptStep::Kind;

// For scripts that must be good. A refusal is recorded as a failure with its message, and the
// empty Script returned lets the test go on without opening an empty optional.
Script Parse(std::string_view text) {
  ScriptError error;
  auto script = ParseScript(text, &error);
  EXPECT_TRUE(script.has_value()) << error.Message();
  return script.value_or(Script{});
}

TEST(KeyFromName, DeliversKeysAsDos) {
  struct Case {
    const char* name;
    Key key;
  };
  // Special keys carry a scan code instead of a character. F1 to F10 run from 59 to 68, but F11
  // and F12 are 133 and 134, so adding the number to 58 does not reach them.
  const Case cases[] = {
      {"a", Key::Char('a')},
      {"A", Key::Char('A')},
      {"5", Key::Char('5')},
      {"#", Key::Char('#')},
      {"~", Key::Char('~')},
      {"Enter", Key::Char(13)},
      {"Backspace", Key::Char(8)},
      {"Escape", Key::Char(27)},
      {"Tab", Key::Char(9)},
      {"Space", Key::Char(32)},
      {"F1", Key::Extended(59)},
      {"F2", Key::Extended(60)},
      {"F9", Key::Extended(67)},
      {"F10", Key::Extended(68)},
      {"F11", Key::Extended(133)},
      {"F12", Key::Extended(134)},
      {"Home", Key::Extended(71)},
      {"Up", Key::Extended(72)},
      {"PageUp", Key::Extended(73)},
      {"Left", Key::Extended(75)},
      {"Right", Key::Extended(77)},
      {"End", Key::Extended(79)},
      {"Down", Key::Extended(80)},
      {"PageDown", Key::Extended(81)},
      {"Insert", Key::Extended(82)},
      {"Delete", Key::Extended(83)},
      // One character in UTF-8, as the window types it: its code page 437 code.
      {"é", Key::Char(0x82)},
      {"½", Key::Char(0xAB)},
      {"ß", Key::Char(0xE1)},
      {"░", Key::Char(0xB0)},
  };
  for (const Case& c : cases) {
    auto key = KeyFromName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.key) << c.name;
  }
  // Names are matched by case and in full. The lone bytes 0xe9 and 0xc3 are no complete UTF-8, é5
  // is two characters, and € has no place in code page 437.
  for (const char* bad :
       {"", "enter", "ENTER", "F0", "F13", "ab", "\x7f", "\xe9", "Esc", "é5", "€", "☺", "\xc3"})
    EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;
}

TEST(ParseScript, StepsFallDueEveryFiftyMsAndWaitDelaysTheNext) {
  Script s = Parse(
      "# a comment\n"
      "\n"
      "key a b\n"
      "   \t\n"
      "wait 120\n"
      "wait 30\n"
      "move 10 20\n"
      "snap shot one.png  \n");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].due_ms, 50);
  EXPECT_EQ(s.steps[1].due_ms, 100);
  // The step before is at 100; the usual 50 and both waits, 120 + 30, come on top, giving 300.
  EXPECT_EQ(s.steps[2].due_ms, 100 + 50 + 150);
  EXPECT_EQ(s.steps[3].due_ms, 350);
  EXPECT_EQ(s.steps[0].line, 3);
  EXPECT_EQ(s.steps[1].line, 3);
  EXPECT_EQ(s.steps[2].line, 7);
  EXPECT_EQ(s.steps[2].kind, Kind::Move);
  EXPECT_EQ(s.steps[2].x, 10);
  EXPECT_EQ(s.steps[2].y, 20);
  EXPECT_EQ(s.steps[3].kind, Kind::Snap);
  // Blanks inside the file name stay, those at the end of the line go.
  EXPECT_EQ(s.steps[3].file, "shot one.png");
  EXPECT_EQ(s.trailing_wait_ms, 0);
}

TEST(ParseScript, KeyIsOneStepPerKeyAndBurstOneStepForAll) {
  Script s = Parse("key x Enter F5\nburst 1 2 Escape\n");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].keys, std::vector<Key>{Key::Char('x')});
  EXPECT_EQ(s.steps[1].keys, std::vector<Key>{Key::Char(13)});
  EXPECT_EQ(s.steps[2].keys, std::vector<Key>{Key::Extended(63)});
  EXPECT_EQ(s.steps[3].keys, (std::vector<Key>{Key::Char('1'), Key::Char('2'), Key::Char(27)}));
  // Three keys, then the burst as the fourth step: 4 * 50, however many keys it holds.
  EXPECT_EQ(s.steps[3].due_ms, 200);
}

TEST(ParseScript, TypeTakesTheRestOfTheLineVerbatim) {
  // The # inside the line is typed and starts no comment.
  Script s = Parse("type  a#b \nkey z\r\ntype x\r\n");
  std::string typed;
  for (const auto& step : s.steps) {
    ASSERT_EQ(step.kind, Kind::Keys);
    ASSERT_EQ(step.keys.size(), 1u);
    typed += static_cast<char>(step.keys[0].ascii);
  }
  // One blank after "type" separates; the rest, blanks included, is typed.
  // The carriage return of a CRLF file is no part of the line.
  EXPECT_EQ(typed, " a#b zx");
  // Five characters from the first line, then z and x: 7 steps, the last at 7 * 50 = 350.
  EXPECT_EQ(s.steps.size(), 7u);
  EXPECT_EQ(s.steps.back().due_ms, 350);
}

TEST(ParseScript, TypeGivesEachCharacterTheCodeTheWindowTypesItWith) {
  struct Case {
    const char* line;
    std::vector<std::uint8_t> codes;
  };
  // A character may take several bytes of UTF-8 but gives one key: "Ünter ½" is 9 bytes and 7
  // codes.
  const Case cases[] = {
      {"type Aé", {0x41, 0x82}},
      {"type Ünter ½", {0x9A, 'n', 't', 'e', 'r', ' ', 0xAB}},
      {"type £¥ñ", {0x9C, 0x9D, 0xA4}},
      {"type ╔═╗", {0xC9, 0xCD, 0xBB}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Script s = Parse(c.line);
    std::vector<std::uint8_t> codes;
    for (const auto& step : s.steps) {
      ASSERT_EQ(step.keys.size(), 1u);
      codes.push_back(step.keys[0].ascii);
    }
    EXPECT_EQ(codes, c.codes);
  }
  // What the window's keyboard cannot type, a script cannot either.
  for (const char* line : {"type a\tb", "type €", "type ☺", "type \xc3", "type a\x01"}) {
    // The tab fails here although the key command takes Tab by name. One bad character refuses the
    // script, the good letter before it included.
    ScriptError error;
    EXPECT_FALSE(ParseScript(line, &error).has_value()) << line;
    EXPECT_EQ(error.what.rfind("type: ", 0), 0u) << error.what;
  }
}

TEST(ParseScript, PressReleaseAndClick) {
  Script s = Parse(
      "press left\npress right\npress middle\npress both\nrelease\n"
      "click 639 479\nclick 0 0 right\n");
  // Four presses and one release, then two steps for each of the two clicks: 5 + 4 = 9.
  ASSERT_EQ(s.steps.size(), 9u);
  // The buttons are bits: left 1, right 2, middle 4, and both is 1 + 2 = 3.
  const int pressed[] = {1, 2, 4, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.steps[i].kind, Kind::Press);
    // A plain press acts where the mouse is; a click carries its point and moves there first,
    // within the same step.
    EXPECT_FALSE(s.steps[i].move_first);
    EXPECT_EQ(s.steps[i].buttons, pressed[i]);
  }
  EXPECT_EQ(s.steps[4].kind, Kind::Release);
  // A click is two steps: down at the point, then all up.
  EXPECT_EQ(s.steps[5].kind, Kind::Press);
  EXPECT_TRUE(s.steps[5].move_first);
  EXPECT_EQ(s.steps[5].x, 639);
  EXPECT_EQ(s.steps[5].y, 479);
  // A click that names no button uses the left one.
  EXPECT_EQ(s.steps[5].buttons, 1);
  EXPECT_EQ(s.steps[6].kind, Kind::Release);
  EXPECT_EQ(s.steps[6].due_ms, s.steps[5].due_ms + 50);
  EXPECT_EQ(s.steps[7].buttons, 2);
  EXPECT_EQ(s.steps[8].kind, Kind::Release);
}

TEST(ParseScript, TrailingWaitIsKeptForTheEnd) {
  Script s = Parse("key a\nwait 500\n# done\nwait 250\n");
  ASSERT_EQ(s.steps.size(), 1u);
  // No step follows to take up the waits, so they add up to 500 + 250, across the comment between
  // them.
  EXPECT_EQ(s.trailing_wait_ms, 750);
  EXPECT_TRUE(Parse("").steps.empty());
}

TEST(ParseScript, RefusesWhatItCannotRead) {
  struct Case {
    const char* script;
    int line;
    const char* what;  // start of the message
  };
  // what holds just the start of the message, so some entries leave out the rest. Commands, keys
  // and buttons are matched by case. 2147483648 is one more than a signed 32-bit number holds, and
  // the number of twenty nines passes even 64 bits.
  const Case cases[] = {
      {"frobnicate", 1, "unknown command 'frobnicate'"},
      {"key a\nKey a", 2, "unknown command 'Key'"},
      {"typed abc", 1, "unknown command 'typed'"},
      {"# ok\n\nkey enter", 3, "bad key name 'enter'"},
      {"key a bb", 1, "bad key name 'bb'"},
      {"burst a F13", 1, "bad key name 'F13'"},
      {"key", 1, "missing argument"},
      {"burst", 1, "missing argument"},
      {"type", 1, "missing argument"},
      {"move 10", 1, "missing argument"},
      {"move", 1, "missing argument"},
      {"click 5", 1, "missing argument"},
      {"press", 1, "missing argument"},
      {"wait", 1, "missing argument"},
      {"snap", 1, "missing argument"},
      {"snap   ", 1, "missing argument"},
      {"move x 10", 1, "bad number 'x'"},
      {"move 10 1.5", 1, "bad number '1.5'"},
      {"move 10 +5", 1, "bad number '+5'"},
      {"move 99999999999999999999 1", 1, "bad number"},
      {"wait soon", 1, "bad number 'soon'"},
      {"wait -5", 1, "bad number '-5'"},
      {"wait 2147483648", 1, "bad number"},
      {"move 640 0", 1, "coordinates outside 0-639/0-479"},
      {"move 0 480", 1, "coordinates outside 0-639/0-479"},
      {"click -1 0", 1, "coordinates outside 0-639/0-479"},
      {"press up", 1, "unknown button 'up'"},
      {"click 1 1 Left", 1, "unknown button 'Left'"},
      {"release now", 1, "too many arguments"},
      {"move 1 2 3", 1, "too many arguments"},
      {"click 1 2 left right", 1, "too many arguments"},
  };
  for (const Case& c : cases) {
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.script, &error).has_value()) << c.script;
    EXPECT_EQ(error.line, c.line) << c.script;
    EXPECT_EQ(error.what.rfind(c.what, 0), 0u) << c.script << " gave: " << error.what;
    EXPECT_EQ(error.Message().rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
  }
}

// The steps of a script, as a comparable text.
std::string Steps(const Script& script) {
  std::string out;
  for (const ScriptStep& step : script.steps) {
    out += std::to_string(static_cast<int>(step.kind)) + " " + std::to_string(step.due_ms) + " " +
           std::to_string(step.line) + " " + std::to_string(step.x) + "," + std::to_string(step.y) +
           " " + std::to_string(step.buttons) + " " + step.file;
    for (Key k : step.keys) {
      out += ' ';
      // Codes are written as numbers, so that control codes stay readable when two texts differ.
      out += std::to_string(k.ascii) + "/" + std::to_string(k.scan);
    }
    out += "\n";
  }
  out += "trailing ";
  out += std::to_string(script.trailing_wait_ms);
  return out;
}

TEST(ScriptReader, PiecesCutAnywhereReadAsTheWhole) {
  // The text mixes CRLF and LF and ends without a line break, so Finish has to take in the last
  // line, the wait of 9, itself.
  const std::string text =
      "# a session\r\nkey 2\nwait 120\nclick 10 20 right\ntype  a b\r\nsnap x y.png\n\nburst 1 "
      "F5\nwait 9";
  const std::string whole = Steps(Parse(text));
  // Pieces of 1 part a carriage return from its line feed; 64 cuts the 88 bytes once, inside the
  // snap line.
  for (std::size_t piece : {1u, 2u, 3u, 7u, 64u}) {
    ScriptReader reader;
    for (std::size_t at = 0; at < text.size(); at += piece)
      ASSERT_TRUE(reader.Feed(std::string_view(text).substr(at, piece)));
    ScriptError error;
    auto script = reader.Finish(&error);
    ASSERT_TRUE(script.has_value()) << error.Message();
    EXPECT_EQ(Steps(*script), whole) << "pieces of " << piece;
  }
}

TEST(ScriptReader, RefusesInputPastItsBounds) {
  // 8192 - 5 = 8187 letters; one more puts the line over the limit.
  const std::string longest(kMaxLineBytes - 5, 'a');  // "type " and these fill a line
  const std::string typed_line = "type " + std::string(8000, 'a') + "\n";  // 8000 steps
  std::string most_steps;
  // 100000 / 8000 gives 12 of these lines and 96000 steps. Their 8005 bytes stay under the line
  // limit, so the step limit is the one tried.
  for (std::size_t n = 0; n < kMaxSteps / 8000; ++n) most_steps += typed_line;
  // The start value is worked out once, before a wait is added: 12 * 8000 = 96000. The 4000 waits
  // that follow each count towards the limit, though a wait makes no step of its own in the
  // Script.
  for (std::size_t n = most_steps.size() / typed_line.size() * 8000; n < kMaxSteps; ++n)
    most_steps += "wait 1\n";
  // 12 long lines and 4000 waits make 4012, so a line added next is number 4013.
  const int most_steps_lines = static_cast<int>(kMaxSteps / 8000 + kMaxSteps % 8000);
  struct Case {
    std::string script;
    int line;  // 0: accepted
    const char* what;
  };
  // The limits themselves are accepted. The length limit holds for comments too, but comments and
  // blank lines use up no steps: after a full script they pass, and the release behind them is
  // refused at 4012 + 3. A final line break opens no further line, so 1,000,000 of them still
  // pass.
  const Case cases[] = {
      {"key 5\ntype " + longest + "\n", 0, ""},
      {"key 5\ntype " + longest + "\r\nkey 5", 0, ""},  // a CRLF line break is no part of the line
      {"key 5\ntype " + longest + "a\n", 2, "line too long (the most is 8192 bytes)"},
      {"key 5\ntype " + longest + "a\r\n", 2, "line too long"},
      {"key 5\ntype " + longest + "a", 2, "line too long"},
      {"key 5\n#" + std::string(10'000'000, 'x'), 2, "line too long"},
      {std::string(20'000, '\0'), 1, "line too long"},
      {most_steps, 0, ""},
      {most_steps + "key 5\n", most_steps_lines + 1, "too many steps (the most is 100000)"},
      {most_steps + "wait 5\n", most_steps_lines + 1, "too many steps"},
      {most_steps + "# fine\n\nrelease\n", most_steps_lines + 3, "too many steps"},
      {std::string(kMaxLines, '\n'), 0, ""},
      {std::string(kMaxLines, '\n') + "key 5", kMaxLines + 1,
       "script too long (the most is 1000000 lines)"},
      {std::string(kMaxLines + 5, '\n'), kMaxLines + 1, "script too long"},
  };
  for (const Case& c : cases) {
    // Some scripts run to millions of characters; the trace shows the first 40.
    SCOPED_TRACE(c.script.substr(0, 40));
    ScriptError error;
    auto script = ParseScript(c.script, &error);
    EXPECT_EQ(script.has_value(), c.line == 0) << error.Message();
    if (c.line == 0) continue;
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.what.rfind(c.what, 0), 0u) << error.what;
  }
}

TEST(ScriptReader, StopsReadingAtTheFirstLineItRefuses) {
  ScriptReader reader;
  EXPECT_TRUE(reader.Feed("key 5\n"));
  // No line break has come yet, but the line is already over the limit, so Feed refuses it without
  // waiting for its end.
  EXPECT_FALSE(reader.Feed(std::string(kMaxLineBytes + 2, '\0')));
  EXPECT_FALSE(reader.Feed("key 1\n"));  // too late: the script is refused
  ScriptError error;
  EXPECT_FALSE(reader.Finish(&error).has_value());
  EXPECT_EQ(error.line, 2);
}

TEST(ScriptError, QuotesTheScriptWithItsControlBytesEscaped) {
  struct Case {
    std::string script;
    const char* message;
  };
  // Some literals are split because a hex escape would take in the digits that follow it. A lone
  // 0x9b is no UTF-8 and is escaped, while é stays as it is. A backslash is not doubled: in the
  // press case it simply stands before the escape of byte 0x7f.
  const Case cases[] = {
      {"key \x1b]0;owned\x07", "line 1: bad key name '\\x1b]0;owned\\x07'"},
      {"\x1b[2Jkey a", "line 1: unknown command '\\x1b[2Jkey'"},
      {"burst a \x9b"
       "31m",
       "line 1: bad key name '\\x9b31m'"},
      {"wait 1\x08\x08\x08"
       "999",
       "line 1: bad number '1\\x08\\x08\\x08"
       "999'"},
      {"press \\\x7f", "line 1: unknown button '\\\\x7f' (left, right, middle or both)"},
      {"move 1 2 \xc3\xa9", "line 1: too many arguments '\xc3\xa9': move X Y"},
  };
  for (const Case& c : cases) {
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.script, &error).has_value());
    EXPECT_EQ(error.Message(), c.message);
  }
  EXPECT_EQ(Printable("plain text, 0-9 ~"), "plain text, 0-9 ~");
  // The length 8 is given because the zero byte would otherwise end the text after the a.
  EXPECT_EQ(Printable(std::string("a\0b\tc\r\n\\", 8)), "a\\x00b\\x09c\\x0d\\x0a\\");
  // Paths as they are: a Windows path's backslashes, any language's letters.
  EXPECT_EQ(Printable("C:\\Spielst\xc3\xa4nde\\SAVE7.GAM"), "C:\\Spielst\xc3\xa4nde\\SAVE7.GAM");
}

}  // namespace
}  // namespace qvs::test
