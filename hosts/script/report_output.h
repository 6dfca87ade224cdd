#pragma once
// Standard output of qvsedit-run, where the report goes. A report that
// cannot be written is a failed run, never a quiet success.
#include <string>
#include <string_view>

namespace qvs {

class ReportOutput {
 public:
  // Called before anything opens a file: notes whether standard output is
  // open and, when it is closed, holds its number with /dev/null, so no file
  // opened later (the save file, say) takes it and with it the report.
  static ReportOutput Claim();

  // Writes all of text; false with *why filled when it cannot.
  bool Write(std::string_view text, std::string* why) const;

 private:
  explicit ReportOutput(bool closed) : closed_(closed) {}
  bool closed_;
};

}  // namespace qvs
