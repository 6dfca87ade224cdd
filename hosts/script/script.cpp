/*
 * Parses the script language into a Script of timed steps. ScriptReader takes bytes in pieces of
 * any size, cuts them into lines and gives them to Parser::ParseLine, which adds steps or throws a
 * LineFault. State turns the fault into an error with its line number; from then on Feed takes
 * nothing more and Finish returns that error. The due times build up from line to line, so lines
 * must come in order. Finish moves the script out of the reader and so is called once, at the end.
 */
#include "hosts/script/script.h"

#include <charconv>
#include <memory>
#include <string>
#include <utility>

#include "pc/display.h"
#include "pc/mouse_driver.h"
#include "hosts/common/key_map.h"
#include "hosts/common/plain_text.h"

namespace qvs {

std::string ScriptError::Message() const { return "line " + std::to_string(line) + ": " + what; }

// Tries the names first, then a single character. Names match exactly: "enter" is neither a name
// nor one character and gives nothing.
std::optional<Key> KeyFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, Key> kNamed[] = {
      {"Enter", Key{13, 0}},
      {"Backspace", Key{8, 0}},
      {"Escape", Key{27, 0}},
      {"Tab", Key{9, 0}},
      {"Space", Key{32, 0}},
      {"F1", Key{0, scan::F1}},
      {"F2", Key{0, scan::F1 + 1}},
      {"F3", Key{0, scan::F1 + 2}},
      {"F4", Key{0, scan::F1 + 3}},
      {"F5", Key{0, scan::F1 + 4}},
      {"F6", Key{0, scan::F1 + 5}},
      {"F7", Key{0, scan::F1 + 6}},
      {"F8", Key{0, scan::F1 + 7}},
      {"F9", Key{0, scan::F1 + 8}},
      {"F10", Key{0, scan::F10}},
      {"F11", Key{0, scan::F11}},
      {"F12", Key{0, scan::F12}},
      {"Up", Key{0, scan::Up}},
      {"Down", Key{0, scan::Down}},
      {"Left", Key{0, scan::Left}},
      {"Right", Key{0, scan::Right}},
      {"Home", Key{0, scan::Home}},
      {"End", Key{0, scan::End}},
      {"PageUp", Key{0, scan::PageUp}},
      {"PageDown", Key{0, scan::PageDown}},
      {"Insert", Key{0, scan::Insert}},
      {"Delete", Key{0, scan::Delete}},
  };
  for (const auto& [n, key] : kNamed)
    if (n == name) return key;
  // One character the window's keyboard types, in its code page 437 code.
  std::size_t end = 0;
  const std::optional<char32_t> character = NextCodePoint(name, end);
  // The name must be used up by one character; a blank is written as Space.
  if (!character || end != name.size() || *character == ' ') return std::nullopt;
  if (auto code = Cp437ForCodePoint(*character)) return Key::Char(*code);
  return std::nullopt;
}

namespace {

// Milliseconds from one step to the next, before any wait is added.
constexpr std::int64_t kStepInterval = 50;
constexpr std::int64_t kMaxWaitMs = 2'147'483'647;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into text and last no longer than it does. A run of blanks separates like
// one blank, so no word is empty.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string Quoted(std::string_view word) { return "'" + Printable(word) + "'"; }

// Thrown inside the parser only, so each command reads top to bottom.
struct LineFault {
  std::string what;
};

// The whole word must be a number that fits: "12x", "+5" and an overflow are refused. A minus sign
// passes, so callers check the range themselves.
std::int64_t ParseNumber(std::string_view word) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size())
    throw LineFault{"bad number " + Quoted(word)};
  return value;
}

int ParseButtons(std::string_view word) {
  if (word == "left") return button::Left;
  if (word == "right") return button::Right;
  if (word == "middle") return button::Middle;
  if (word == "both") return button::Left | button::Right;
  throw LineFault{"unknown button " + Quoted(word) + " (left, right, middle or both)"};
}

// The keys the window's keyboard gives for a UTF-8 text, one per character
// in its code page 437 code; a character it cannot type is refused, so the
// script says what a player's typing would do.
std::vector<Key> TypedKeys(std::string_view text) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < text.size();) {
    // NextCodePoint moves i past the character, so start to i are the bytes to quote if it is
    // refused.
    const std::size_t start = i;
    const std::optional<char32_t> character = NextCodePoint(text, i);
    if (!character) throw LineFault{"type: bytes that are no UTF-8 text"};
    const std::optional<std::uint8_t> code = Cp437ForCodePoint(*character);
    if (!code)
      throw LineFault{"type: " + Quoted(text.substr(start, i - start)) +
                      " is no character of the DOS code page 437 (use key for Tab, Escape and "
                      "the like)"};
    keys.push_back(Key::Char(*code));
  }
  return keys;
}

// Builds the Script line by line. A LineFault may leave some of that line's steps behind, as when
// the step limit falls in the middle of a type command, so the script must not be used after one.
class Parser {
 public:
  Script Finish() {
    // A wait after the last step has no step to delay, so it is handed over separately.
    script_.trailing_wait_ms = pending_wait_;
    return std::move(script_);
  }

  void ParseLine(std::string_view line, int number) {
    line_ = number;
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // A # starts a comment only as the first thing on the line; elsewhere it is text, as in "type
    // #1".
    if (first == line.size() || line[first] == '#') return;
    std::string_view rest = line.substr(first);
    std::size_t word_end = 0;
    while (word_end < rest.size() && !IsBlank(rest[word_end])) ++word_end;
    std::string_view command = rest.substr(0, word_end);
    // Still begins with the blank behind the command, which type and snap deal with in their own
    // ways.
    std::string_view after = rest.substr(word_end);
    auto args = SplitWords(after);

    if (command == "type") {
      if (after.empty()) throw LineFault{"missing argument: type needs a text"};
      // Drops exactly one blank, so further ones are typed: with two blanks before "a", a blank
      // and then "a". The characters become steps of their own.
      for (Key key : TypedKeys(after.substr(1))) AddKeys({key});
    } else if (command == "key" || command == "burst") {
      if (args.empty())
        throw LineFault{"missing argument: " + std::string(command) + " needs key names"};
      // The names are looked up before any step is added, so a bad one adds none of the keys.
      std::vector<Key> keys;
      for (auto name : args) {
        auto key = KeyFromName(name);
        if (!key) throw LineFault{"bad key name " + Quoted(name)};
        keys.push_back(*key);
      }
      // A burst puts its keys into one step with one due time. At the start of a script "burst a
      // b" is due at 50, while "key a b" gives steps at 50 and 100.
      if (command == "burst") {
        AddKeys(std::move(keys));
      } else {
        for (Key k : keys) AddKeys({k});
      }
    } else if (command == "move") {
      ExpectCount(args, 2, 2, "move X Y");
      auto [x, y] = ParsePoint(args[0], args[1]);
      ScriptStep step = NewStep(ScriptStep::Kind::Move);
      step.x = x;
      step.y = y;
      Add(std::move(step));
    } else if (command == "press") {
      ExpectCount(args, 1, 1, "press left|right|middle|both");
      ScriptStep step = NewStep(ScriptStep::Kind::Press);
      step.buttons = ParseButtons(args[0]);
      Add(std::move(step));
    } else if (command == "release") {
      ExpectCount(args, 0, 0, "release");
      Add(NewStep(ScriptStep::Kind::Release));
    } else if (command == "click") {
      ExpectCount(args, 2, 3, "click X Y [left|right|middle|both]");
      auto [x, y] = ParsePoint(args[0], args[1]);
      ScriptStep press = NewStep(ScriptStep::Kind::Press);
      // Move and press share one step, so no step interval passes between them; the release
      // follows 50 ms later.
      press.move_first = true;
      press.x = x;
      press.y = y;
      press.buttons = args.size() == 3 ? ParseButtons(args[2]) : button::Left;
      Add(std::move(press));
      Add(NewStep(ScriptStep::Kind::Release));
    } else if (command == "wait") {
      ExpectCount(args, 1, 1, "wait MS");
      std::int64_t ms = ParseNumber(args[0]);
      if (ms < 0 || ms > kMaxWaitMs)
        throw LineFault{"bad number " + Quoted(args[0]) + " (milliseconds, 0 to " +
                        std::to_string(kMaxWaitMs) + ")"};
      // A wait makes no step of its own but counts as one, so the limit also bounds how far waits
      // can add up.
      CountStep();
      pending_wait_ += ms;
    } else if (command == "snap") {
      // The rest of the line, so file names may hold blanks.
      std::size_t a = 0, b = after.size();
      while (a < b && IsBlank(after[a])) ++a;
      while (b > a && IsBlank(after[b - 1])) --b;
      if (a == b) throw LineFault{"missing argument: snap needs a file name"};
      ScriptStep step = NewStep(ScriptStep::Kind::Snap);
      step.file = std::string(after.substr(a, b - a));
      Add(std::move(step));
    } else {
      throw LineFault{"unknown command " + Quoted(command)};
    }
  }

 private:
  static void ExpectCount(const std::vector<std::string_view>& args, std::size_t least,
                          std::size_t most, std::string_view usage) {
    if (args.size() < least) throw LineFault{"missing argument: " + std::string(usage)};
    if (args.size() > most)
      throw LineFault{"too many arguments " + Quoted(args[most]) + ": " + std::string(usage)};
  }

  static std::pair<int, int> ParsePoint(std::string_view xs, std::string_view ys) {
    std::int64_t x = ParseNumber(xs), y = ParseNumber(ys);
    // Checked while still 64 bits wide, so a huge number is refused, not cut down to one that
    // fits.
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight)
      throw LineFault{"coordinates outside 0-639/0-479: " + Printable(xs) + " " + Printable(ys)};
    return {static_cast<int>(x), static_cast<int>(y)};
  }

  ScriptStep NewStep(ScriptStep::Kind kind) const {
    ScriptStep step;
    step.kind = kind;
    step.line = line_;
    return step;
  }

  void AddKeys(std::vector<Key> keys) {
    ScriptStep step = NewStep(ScriptStep::Kind::Keys);
    step.keys = std::move(keys);
    Add(std::move(step));
  }

  void CountStep() {
    if (++steps_ > kMaxSteps)
      throw LineFault{"too many steps (the most is " + std::to_string(kMaxSteps) + ")"};
  }

  void Add(ScriptStep step) {
    CountStep();
    // The first step is due at 50. After "wait 200" the next is due at 50 + 50 + 200 = 300, and
    // the wait is then used up.
    due_ms_ += kStepInterval + pending_wait_;
    pending_wait_ = 0;
    step.due_ms = due_ms_;
    script_.steps.push_back(std::move(step));
  }

  Script script_;
  int line_ = 0;
  std::int64_t due_ms_ = 0;
  std::int64_t pending_wait_ = 0;
  std::size_t steps_ = 0;
};

}  // namespace

// What a reader keeps between two calls of Feed. Once refused is set, no further line is taken.
struct ScriptReader::State {
  Parser parser;
  std::string partial;  // the line read so far, before its line break
  int line = 0;         // lines taken
  std::optional<ScriptError> refused;

  // line counts the lines already taken, so the one at fault is line + 1, counted from 1.
  void Refuse(std::string what) { refused = ScriptError{line + 1, std::move(what)}; }

  void Take(std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);  // CRLF files
    if (text.size() > kMaxLineBytes) {
      RefuseLongLine();
      return;
    }
    // kMaxLines lines are accepted; the next one is refused even if it is blank or a comment.
    if (line == kMaxLines) {
      Refuse("script too long (the most is " + std::to_string(kMaxLines) + " lines)");
      return;
    }
    try {
      parser.ParseLine(text, line + 1);
      // Comes after ParseLine, so a line that throws is not counted and Refuse names the right
      // one.
      ++line;
    } catch (const LineFault& fault) {
      Refuse(fault.what);
    }
  }

  void RefuseLongLine() {
    Refuse("line too long (the most is " + std::to_string(kMaxLineBytes) + " bytes)");
  }

  // One byte over the bound may still be the carriage return of a CRLF line.
  bool FitsLine(std::size_t more) {
    // Asked before a piece is appended, so partial stays within kMaxLineBytes + 1 bytes even if a
    // line break never comes.
    if (partial.size() + more <= kMaxLineBytes + 1) return true;
    RefuseLongLine();
    return false;
  }
};

ScriptReader::ScriptReader() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
ScriptReader::~ScriptReader() = default;

bool ScriptReader::Feed(std::string_view bytes) {
  State& s = *state_;
  while (!s.refused && !bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    // Without a line break end is npos, and substr then gives all the remaining bytes.
    const std::string_view piece = bytes.substr(0, end);
    if (!s.FitsLine(piece.size())) break;
    if (end == std::string_view::npos) {
      s.partial += piece;
      break;
    }
    // A line that lies whole in this piece is parsed in place; copying is needed just for one
    // begun in an earlier call.
    if (s.partial.empty()) {
      s.Take(piece);
    } else {
      s.partial += piece;
      s.Take(s.partial);
      s.partial.clear();
    }
    bytes.remove_prefix(end + 1);
  }
  return !s.refused;
}

std::optional<Script> ScriptReader::Finish(ScriptError* error) {
  State& s = *state_;
  // The last line may lack a line break and is then still waiting in partial.
  if (!s.refused && !s.partial.empty()) {
    s.Take(s.partial);
    s.partial.clear();
  }
  if (s.refused) {
    if (error) *error = *s.refused;
    return std::nullopt;
  }
  return s.parser.Finish();
}

std::optional<Script> ParseScript(std::string_view text, ScriptError* error) {
  ScriptReader reader;
  // The result can be dropped: a refusal stays in the reader and Finish returns it.
  reader.Feed(text);
  return reader.Finish(error);
}

std::string Printable(std::string_view bytes) { return EscapeControlBytes(bytes); }

}  // namespace qvs
