#pragma once
// The loop the interactive hosts (the window and the page) share. At each
// of the program's polls it sleeps while nothing is new, takes in the
// platform's events, settles what they asked for, hands the program its
// keys and buttons and puts a changed picture on screen; pauses and tones
// are timed here too. A platform only brings its events in (through the
// intake functions) and takes pixels, sleep and sound out (the hooks).
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "pc/pc.h"
#include "pc/text_cursor.h"
#include "hosts/common/frame_pacer.h"
#include "hosts/common/key_map.h"
#include "hosts/common/present_rule.h"
#include "hosts/common/window_geometry.h"

namespace qvs {

using Wait = std::optional<PresentRule::Clock::duration>;  // nothing: until an event

inline Wait Earliest(Wait a, Wait b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The PC's mouse button bit for a platform's button counted from its
// primary one (0 primary, 1 middle, 2 secondary: the order SDL counts from
// 1 and the DOM from 0); 0 for a button the PC's mouse does not have.
int ButtonBitInOrder(int index);

class InteractiveHost : public Host {
 public:
  using Clock = PresentRule::Clock;

  // How the platform's screen takes frames.
  struct Style {
    // Frames go at polls, at most once per refresh (0: 60 Hz). Else only
    // as the host is about to sleep, which is when a page is painted.
    bool frames_at_polls = true;
    int refresh_hz = 0;
    // The host blinks the text cursor itself: dark, it is left out of
    // the frame. Else the platform gets it lit and blinks it itself.
    bool blinks_cursor = true;
    // The longest the program may run without a sleep (a page shows
    // nothing until it gets its turn); nothing: as long as it likes.
    Wait longest_run;
  };

  void Poll(Pc& pc) override;
  void Pause(Pc& pc, double seconds) override;
  void Tone(Pc& pc, int hz, double ticks) override;

 protected:
  explicit InteractiveHost(const Style& style);

  // --- The platform's side.
  // Hands every event waiting now to the intake functions below.
  virtual void TakeEvents(Pc& pc) = 0;
  // After a batch of events: what they asked of the platform itself.
  virtual void Settle(Pc&) {}
  // Sleeps until an event is waiting or `longest` has passed.
  virtual void SleepUntilEvent(Pc& pc, Wait longest) = 0;
  // Puts `shown` on the screen; `before` is what showed until now
  // (nothing: unknown, the whole picture is to go).
  virtual void Show(Pc& pc, const Seen& shown, const std::optional<Seen>& before) = 0;
  virtual void Sound(int hz, double seconds) = 0;
  // The pointer, worked from the keyboard, came onto something else
  // (PointerPlaceName): a page says it for those who cannot see it.
  virtual void PointerLanded(Pc&, const std::string&) {}

  // --- Intake.
  // While the program shows its pointer, the pointer's keys
  // (keyboard_pointer.h) work it instead of reaching the program.
  void KeyPressed(Pc& pc, const KeyPress& press);
  void TextTyped(Pc& pc, std::string_view utf8);
  void PointerMoved(Pc& pc, PixelPoint at);
  // `bit` as ButtonBitInOrder gives it; 0 is a move to `at`.
  void ButtonChanged(Pc& pc, int bit, bool down, PixelPoint at);
  // The picture was lost (resized, uncovered): the next frame goes whole.
  void ScreenLost() { rule_.ScreenLost(); }
  // The first reason given is kept; the next poll throws it.
  void Stop(HostStop::Reason reason) {
    if (!stop_) stop_ = reason;
  }
  bool Stopping() const { return stop_.has_value(); }

  // --- The loop's pieces, for a platform's own waits (a question asked
  // over the screen, the last screen held).
  void TakeIn(Pc& pc);
  void PresentIfDue(Pc& pc);
  // Shows a wanted frame at once, paced or not.
  void PresentIfWanted(Pc& pc);
  // Sleeps until an event, `longest`, or whatever falls due first.
  void Rest(Pc& pc, Wait longest);
  Seen Look(const Pc& pc) const;

 private:
  bool FrameWanted(const Pc& pc) const { return rule_.FrameWanted(Look(pc)); }
  void Present(Pc& pc);
  // How long until something the loop keeps falls due: a held-back frame
  // or button change, the text cursor's blink.
  Wait UntilDue(const Pc& pc, Clock::time_point now) const;
  // Whether the press was the pointer's.
  bool WorkPointer(Pc& pc, const KeyPress& press);

  Style style_;
  PresentRule rule_;
  FramePacer pacer_;
  CursorBlink blink_;
  Clock::time_point awake_since_ = Clock::now();
  std::optional<HostStop::Reason> stop_;
  std::optional<PixelPoint> pointer_to_;  // where the last event put the pointer
  std::string place_said_;
};

}  // namespace qvs
