#pragma once
// The page as the browser gives it: each call goes to the page's script
// (qvsedit.js), which the module finds as Module.qvsPage.
#include "hosts/web/page.h"

namespace qvs {

class BrowserPage : public Page {
 public:
  bool NextEvent(PageEvent& event) override;
  void Wait(std::optional<double> ms) override;
  void ShowFrame(const std::uint8_t* rgba, int width, int height) override;
  void ShowScreen(const std::uint8_t* rgba, int width, int height) override;
  void ShowTextCursor(const std::optional<TextCursor>& cursor) override;
  void PlayTone(int hz, double seconds) override;
  void FileWritten(bool backup) override;
  void EndReason(const std::string& reason) override;
  void ShowScreenText(const std::vector<std::string>& lines) override;
  void ShowPointerPlace(const std::string& place) override;
  void ShowUnsaved(bool unsaved) override;
};

}  // namespace qvs
