#pragma once
// The emulated PC in a browser page: shows its screen on the page's
// canvas, feeds it the page's keys and mouse, plays its tones. A poll that
// finds nothing new sleeps on the page until the next event or the next
// moment something falls due, so an idle page costs no CPU.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/button_queue.h"
#include "hosts/sdl/frame.h"
#include "hosts/sdl/key_map.h"
#include "hosts/sdl/unread_input.h"
#include "hosts/web/page.h"
#include "pc/pc.h"
#include "pc/text_cursor.h"

namespace qvs {

class WebHost : public Host {
 public:
  using Clock = ButtonQueue::Clock;
  // The longest the program may run without the page getting a turn: the
  // tab stays responsive and frames show while the program works.
  static constexpr auto kLongestRun = std::chrono::milliseconds(50);

  explicit WebHost(Page& page) : page_(page) {}

  void Poll(Pc& pc) override;
  void Pause(Pc& pc, double seconds) override;
  void Tone(Pc& pc, int hz, double ticks) override;

  // Shows the screen as the program left it, once it has ended.
  void Finish(Pc& pc);

 private:
  // What the program could see change between two polls.
  struct Seen {
    std::uint64_t screen_version = 0;
    bool pointer_shown = false;
    int pointer_x = -1, pointer_y = -1;
    int keys_waiting = 0;
    std::optional<TextCursor> cursor;  // the text screen's, lit or not
    bool operator==(const Seen&) const = default;
  };

  Seen Look(const Pc& pc) const;
  bool FrameWanted(const Pc& pc) const;
  void Present(Pc& pc);
  // Shows what changed, then sleeps on the page.
  void Sleep(Pc& pc, std::optional<Clock::duration> longest);
  void DrainEvents(Pc& pc);
  void ShowPointerWhereSeen(Pc& pc) const;
  void Handle(Pc& pc, const PageEvent& event);
  // Tells the page of a change in what the program holds unsaved.
  void ReportUnsaved(const Pc& pc);

  Page& page_;
  KeystrokeMerger keystrokes_;
  ButtonQueue buttons_;

  std::optional<std::uint64_t> screen_made_from_;
  Frame screen_frame_;  // graphics screen without the pointer, 640x480
  Frame frame_;         // with the pointer
  std::vector<std::uint8_t> screen_rgba_;
  int screen_width_ = 0, screen_height_ = 0;
  std::vector<std::uint8_t> frame_rgba_;
  std::optional<Seen> on_screen_;
  std::optional<std::vector<std::string>> text_shown_;
  std::optional<bool> unsaved_shown_;
  Seen at_last_poll_;
  UnreadInput unread_input_;
  Clock::time_point awake_since_ = Clock::now();
};

}  // namespace qvs
