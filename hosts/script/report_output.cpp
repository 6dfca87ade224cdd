/*
 * Sends text to standard output, or fails with a reason if that was closed at the start.
 */
#include "hosts/script/report_output.h"

#include "os/standard_streams.h"

namespace qvs {

bool ReportOutput::Write(std::string_view text, std::string* why) const {
  if (closed_) {
    *why = "standard output is closed";
    return false;
  }
  return WriteStandardOutput(text, why);
}

}  // namespace qvs
