// The one table of ends and statuses, as each man page and README.md
// print it: a document that says otherwise misleads whoever scripts the
// programs.
#include "base/ends.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace qvs::test {
namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(QVS_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string StatusText(int status) { return status == kNoStatus ? "-" : std::to_string(status); }

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The table as a man page prints it: columns of the rendered width, with
// troff's \- for every dash.
std::string ManTable() {
  const auto line = [](const std::string& end, const std::string& window, const std::string& script,
                       const std::string& page) {
    std::string text = Padded(end, 17) + Padded(window, 9) + Padded(script, 22) + page;
    while (text.ends_with(' ')) text.pop_back();
    std::string escaped;
    for (char c : text) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped + "\n";
  };
  std::string table = ".nf\n" + line("end", "qvsedit", "qvsedit-run --status", "page");
  for (const StatusRow& row : kStatusTable)
    table +=
        line(row.end, StatusText(row.window), StatusText(row.script), row.on_page ? row.end : "-");
  table += line("signal N", "128+N", "128+N", "-");
  return table + ".fi\n";
}

std::string MarkdownTable() {
  std::string table =
      "| end | `qvsedit` | `qvsedit-run --status` | the page |\n|---|---|---|---|\n";
  for (const StatusRow& row : kStatusTable) {
    table += std::string("| ") + row.end + " | " + StatusText(row.window) + " | " +
             StatusText(row.script) + " | " + (row.on_page ? row.end : "-") + " |\n";
  }
  return table + "| signal N | 128+N | 128+N | - |\n";
}

TEST(StatusTable, EveryManPageAndTheReadmePrintIt) {
  const std::string man = ManTable();
  for (const char* page :
       {"data/man/qvsedit.6", "data/man/qvsedit-run.6", "data/man/qvsedit-sample.6"}) {
    const std::string text = ReadSource(page);
    ASSERT_FALSE(text.empty()) << page;
    EXPECT_NE(text.find(man), std::string::npos) << page << " should print:\n" << man;
  }
  const std::string markdown = MarkdownTable();
  EXPECT_NE(ReadSource("README.md").find(markdown), std::string::npos)
      << "README.md should print:\n"
      << markdown;
}

// A missing save file is one end with one name; the window alone counts
// it among its failures, and says so in the table.
TEST(StatusTable, EachEndHasItsOwnNameAndScriptStatus) {
  for (const StatusRow& a : kStatusTable) {
    for (const StatusRow& b : kStatusTable) {
      if (&a == &b) continue;
      EXPECT_STRNE(a.end, b.end);
      if (a.script == b.script) {
        // Only the program's error end and a failed run share a status.
        EXPECT_EQ(a.script, kStatusFailure) << a.end << " and " << b.end;
      }
    }
  }
  EXPECT_STREQ(StatusRowOf(EndKind::MissingFile).end, "missing-file");
  EXPECT_EQ(StatusRowOf(EndKind::Quit).window, 0);
  EXPECT_EQ(kUsageRow.window, kUsageRow.script);
}

}  // namespace
}  // namespace qvs::test
