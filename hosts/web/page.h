#pragma once
// What the web host needs from the page around it: input events, a way to
// sleep until the next one, somewhere to show frames, a speaker. The
// browser's side lives in browser_page.cpp; tests put a fake in its place.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/text_cursor.h"

namespace qvs {

// One input event as the page queued it. Positions are in CSS pixels from
// the canvas's top left, with the canvas's CSS size beside them, so the
// host can place them on the screen whatever the page's scale.
struct PageEvent {
  enum Kind : std::int32_t { None = 0, KeyDown = 1, MouseMove = 2, ButtonDown = 3, ButtonUp = 4 };
  static constexpr int kTextSize = 32;

  std::int32_t kind = None;
  double x = 0, y = 0;                           // mouse events
  double width = 0, height = 0;                  // the canvas's CSS size for them
  std::int32_t button = 0;                       // DOM numbering: 0 left, 1 middle, 2 right
  std::int32_t ctrl = 0, alt = 0, num_lock = 0;  // key events
  char code[kTextSize] = {};                     // KeyboardEvent.code, UTF-8
  char key[kTextSize] = {};                      // KeyboardEvent.key, UTF-8
  std::int32_t shift = 0, repeat = 0;            // key events
};

class Page {
 public:
  virtual ~Page() = default;
  // The oldest queued event, or false when none waits.
  virtual bool NextEvent(PageEvent& event) = 0;
  // Sleeps until an event is queued (at once if one is) or `ms` have
  // passed; without a time, until an event only.
  virtual void Wait(std::optional<double> ms) = 0;
  // The picture for the canvas, pointer included, as RGBA bytes.
  virtual void ShowFrame(const std::uint8_t* rgba, int width, int height) = 0;
  // The screen without the pointer, for screenshots.
  virtual void ShowScreen(const std::uint8_t* rgba, int width, int height) = 0;
  // The text screen's blinking cursor, or none; the page blinks it by
  // itself, over the picture, so a blink costs the program nothing.
  virtual void ShowTextCursor(const std::optional<TextCursor>& cursor) = 0;
  // Replaces any tone still sounding; returns at once.
  virtual void PlayTone(int hz, double seconds) = 0;
  // The program has written the save file (or, with `backup`, its
  // backup) in the save folder.
  virtual void FileWritten(bool backup) = 0;
  // Why the program is taking its failure or missing-file end, in one
  // line naming the file and the cause.
  virtual void EndReason(const std::string& reason) = 0;
  // The screen's text for screen readers (ReadableLines), each time it
  // changes.
  virtual void ShowScreenText(const std::vector<std::string>& lines) = 0;
  // What the pointer, worked from the keyboard, has come onto, in words
  // ("Sol, Yellow, Terrans", a panel row's text, "Map"): said in the
  // screen's text in place of the lines until the screen changes.
  virtual void ShowPointerPlace(const std::string& place) = 0;
  // Whether the program holds edits not yet written to the file, each
  // time that changes, so the page can warn before they are lost.
  virtual void ShowUnsaved(bool unsaved) = 0;
};

}  // namespace qvs
