// The command line every program reads, by the same rules.
#include "hosts/cli/option_parser.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

using A = ParsedOptions::Action;

// Runs a table of command lines through ParseOptions and compares the action, the problem text
// and, for runs, the collected options and operands.
TEST(OptionParser, FollowsTheSameRulesForEveryProgram) {
  // The second value says that the option takes a value; the third is the text appended when that
  // value is missing, giving "--dir needs a value: a folder".
  static constexpr KnownOption kSpecs[] = {{"--flag"}, {"--dir", true, ": a folder"}};
  struct Case {
    std::vector<std::string> args;
    A action;
    // The defaults let a row stop after its last interesting value; a row without a problem
    // thereby expects an empty one.
    std::vector<std::pair<std::string, std::string>> options = {};
    std::vector<std::string> operands = {};
    std::string problem = {};
  };
  // Arguments are judged from left to right and the first bad one names the problem: "--x --help"
  // reports --x, and "--version --help" reports --version. Repeated options are kept in order, not
  // merged. A control byte is spelled out as visible characters in the message.
  const Case cases[] = {
      {{}, A::Run},
      {{"--help"}, A::Help},
      {{"--version"}, A::Version},
      // Not alone, they are refused: the rest would be dropped unread.
      {{"--help", "x"}, A::Usage, {}, {}, "--help goes alone, with no other argument"},
      {{"a", "--flag", "--version", "--help"},
       A::Usage,
       {},
       {},
       "--version goes alone, with no other argument"},
      {{"--help", "--help"}, A::Usage, {}, {}, "--help goes alone, with no other argument"},
      {{"--flag", "a", "b"}, A::Run, {{"--flag", ""}}, {"a", "b"}},
      {{"a", "--flag"}, A::Run, {{"--flag", ""}}, {"a"}},
      {{"--dir", "x", "--dir=y"}, A::Run, {{"--dir", "x"}, {"--dir", "y"}}},
      {{"--dir="}, A::Run, {{"--dir", ""}}},
      {{"--dir"}, A::Usage, {}, {}, "--dir needs a value: a folder"},
      // A value may look like an option: it follows its option.
      {{"--dir", "--flag"}, A::Run, {{"--dir", "--flag"}}},
      {{"--flag=1"}, A::Usage, {}, {}, "unknown option '--flag=1'"},
      {{"--x"}, A::Usage, {}, {}, "unknown option '--x'"},
      {{"-f"}, A::Usage, {}, {}, "unknown option '-f'"},
      {{"--\x1b[2J"}, A::Usage, {}, {}, "unknown option '--\\x1b[2J'"},
      // "-" names standard input; after "--" nothing is an option.
      {{"-"}, A::Run, {}, {"-"}},
      {{"--", "--help", "-x", "--"}, A::Run, {}, {"--help", "-x", "--"}},
      {{"--flag", "--", "--flag"}, A::Run, {{"--flag", ""}}, {"--flag"}},
      {{"--x", "--help"}, A::Usage, {}, {}, "unknown option '--x'"},
  };
  for (const auto& c : cases) {
    std::string what;
    // Brackets keep argument borders visible in a failure, as in [--dir][x].
    for (const auto& a : c.args) what += "[" + a + "]";
    const ParsedOptions parsed = ParseOptions(c.args, kSpecs);
    EXPECT_EQ(parsed.action, c.action) << what;
    EXPECT_EQ(parsed.problem, c.problem) << what;
    // For the other actions, what was collected before parsing stopped is left unchecked.
    if (c.action != A::Run) continue;
    EXPECT_EQ(parsed.options, c.options) << what;
    EXPECT_EQ(parsed.operands, c.operands) << what;
  }
  EXPECT_EQ(UsageMessage("qvsedit-run", "one script only", "usage: qvsedit-run SCRIPT"),
            "qvsedit-run: one script only\nusage: qvsedit-run SCRIPT\n");
}

}  // namespace
}  // namespace qvs::test
