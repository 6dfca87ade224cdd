#pragma once
// Standard output of qvsedit-run, where the report goes. A report that
// cannot be written is a failed run, never a quiet success.
#include <string>
#include <string_view>

namespace qvs {

class ReportOutput {
 public:
  // stdout_was_closed: what the start-up's standard-descriptor guard found
  // (it holds the number with /dev/null, where a report would be lost).
  explicit ReportOutput(bool stdout_was_closed) : closed_(stdout_was_closed) {}

  // Writes all of text; false with *why filled when it cannot.
  bool Write(std::string_view text, std::string* why) const;

 private:
  bool closed_;
};

}  // namespace qvs
