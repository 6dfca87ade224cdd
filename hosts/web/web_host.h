#pragma once
// The emulated PC in a browser page: shows its screen on the page's
// canvas, feeds it the page's keys and mouse, plays its tones. A poll that
// finds nothing new sleeps on the page until the next event or the next
// moment something falls due, so an idle page costs no CPU.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "pc/text_cursor.h"
#include "hosts/common/frame.h"
#include "hosts/common/interactive_host.h"
#include "hosts/web/page.h"

namespace qvs {

class WebHost : public InteractiveHost {
 public:
  // The longest the program may run without the page getting a turn: the
  // tab stays responsive and frames show while the program works.
  static constexpr auto kLongestRun = std::chrono::milliseconds(50);

  explicit WebHost(Page& page);

  // Shows the screen as the program left it, once it has ended.
  void Finish(Pc& pc);

 private:
  void TakeEvents(Pc& pc) override;
  // Tells the page what changed, then sleeps on it.
  void SleepUntilEvent(Pc& pc, Wait longest) override;
  // The page draws the text cursor itself, blinking: it gets it lit.
  void Show(Pc& pc, const Seen& shown, const std::optional<Seen>& before) override;
  void Sound(int hz, double seconds) override { page_.PlayTone(hz, seconds); }
  void PointerLanded(Pc& pc, const std::string& place) override;

  void Handle(Pc& pc, const PageEvent& event);
  // Tells the page of a change in what the program holds unsaved.
  void ReportUnsaved(const Pc& pc);

  Page& page_;

  std::optional<std::uint64_t> screen_made_from_;
  Frame screen_frame_;  // graphics screen without the pointer, 640x480
  Frame frame_;         // with the pointer
  std::vector<std::uint8_t> screen_rgba_;
  int screen_width_ = 0, screen_height_ = 0;
  std::vector<std::uint8_t> frame_rgba_;
  std::optional<std::vector<std::string>> text_shown_;
  std::optional<bool> unsaved_shown_;
};

}  // namespace qvs
