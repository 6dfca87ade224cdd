/*
 * Bridges the program to the page's script: BrowserPage's methods pass plain numbers and pointers
 * to small JavaScript functions, which call Module.qvsPage. A pointer is an offset into the
 * WebAssembly memory, so the script reads pixels and strings there and writes an event straight
 * into the caller's PageEvent. Flags cross as 0 or 1. Waiting is the one call here that suspends
 * the program.
 */
#include "hosts/web/browser_page.h"

#include <cstddef>
#include <string>

#include <emscripten.h>

#include "hosts/images/screen_image.h"

namespace qvs {

namespace {

// Where the page's script writes an event's fields.
static_assert(offsetof(PageEvent, kind) == 0);
// The script finds a double by its offset divided by 8, so these must stay multiples of 8. A
// changed PageEvent needs the same change in qvs_page_next_event.
static_assert(offsetof(PageEvent, x) == 8 && offsetof(PageEvent, y) == 16);
static_assert(offsetof(PageEvent, width) == 24 && offsetof(PageEvent, height) == 32);
static_assert(offsetof(PageEvent, button) == 40 && offsetof(PageEvent, ctrl) == 44);
static_assert(offsetof(PageEvent, alt) == 48 && offsetof(PageEvent, num_lock) == 52);
// Each text has 32 bytes, 56 to 87 and 88 to 119, the limit given to stringToUTF8: at most 31
// bytes of text and the closing zero.
static_assert(offsetof(PageEvent, code) == 56 && offsetof(PageEvent, key) == 88);
static_assert(offsetof(PageEvent, shift) == 120 && offsetof(PageEvent, repeat) == 124);

// clang-format off
EM_JS(int, qvs_page_next_event, (PageEvent* out), {
  const e = Module.qvsPage.nextEvent();
  if (!e) return 0;
  HEAP32[out >> 2] = e.kind;
  HEAPF64[(out + 8) >> 3] = e.x || 0;
  HEAPF64[(out + 16) >> 3] = e.y || 0;
  HEAPF64[(out + 24) >> 3] = e.width || 0;
  HEAPF64[(out + 32) >> 3] = e.height || 0;
  HEAP32[(out + 40) >> 2] = e.button || 0;
  HEAP32[(out + 44) >> 2] = e.ctrl ? 1 : 0;
  HEAP32[(out + 48) >> 2] = e.alt ? 1 : 0;
  HEAP32[(out + 52) >> 2] = e.numLock ? 1 : 0;
  stringToUTF8(e.code || "", out + 56, 32);
  stringToUTF8(e.key || "", out + 88, 32);
  HEAP32[(out + 120) >> 2] = e.shift ? 1 : 0;
  HEAP32[(out + 124) >> 2] = e.repeat ? 1 : 0;
  return 1;
});

// Suspends the program (Asyncify) until the page's promise settles.
EM_ASYNC_JS(void, qvs_page_wait, (double ms), {
  await Module.qvsPage.wait(ms);
});

// The subarray is a view, not a copy, of width * height * 4 bytes, 1,228,800 for 640x480. It is
// good only while the caller's pixels stay in place.
EM_JS(void, qvs_page_show_frame, (const std::uint8_t* rgba, int width, int height), {
  Module.qvsPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, qvs_page_show_screen, (const std::uint8_t* rgba, int width, int height), {
  Module.qvsPage.showScreen(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, qvs_page_show_text_cursor, (int row, int col, int rgb), {
  Module.qvsPage.showTextCursor(row, col, rgb);
});

EM_JS(void, qvs_page_tone, (int hz, double seconds), {
  Module.qvsPage.tone(hz, seconds);
});

EM_JS(void, qvs_page_file_written, (int backup), {
  Module.qvsPage.fileWritten(backup !== 0);
});
// UTF8ToString makes a JavaScript string of its own, so the C string need not outlive the call.
EM_JS(void, qvs_page_end_reason, (const char* reason), {
  Module.qvsPage.endReason(UTF8ToString(reason));
});
EM_JS(void, qvs_page_show_screen_text, (const char* lines), {
  Module.qvsPage.showScreenText(UTF8ToString(lines));
});
// The one method whose presence is tested first, so a page may do without it.
EM_JS(void, qvs_page_show_pointer_place, (const char* place), {
  if (Module.qvsPage.showPointerPlace) Module.qvsPage.showPointerPlace(UTF8ToString(place));
});
EM_JS(void, qvs_page_show_unsaved, (int unsaved), {
  Module.qvsPage.showUnsaved(unsaved !== 0);
});
// clang-format on

}  // namespace

// When no event is waiting, this gives false and leaves `event` untouched.
bool BrowserPage::NextEvent(PageEvent& event) { return qvs_page_next_event(&event) != 0; }

// A plain double cannot be empty, so -1 crosses in place of a missing time.
void BrowserPage::Wait(std::optional<double> ms) { qvs_page_wait(ms ? *ms : -1.0); }

void BrowserPage::ShowFrame(const std::uint8_t* rgba, int width, int height) {
  qvs_page_show_frame(rgba, width, height);
}

void BrowserPage::ShowScreen(const std::uint8_t* rgba, int width, int height) {
  qvs_page_show_screen(rgba, width, height);
}

void BrowserPage::ShowTextCursor(const std::optional<TextCursor>& cursor) {
  if (cursor) {
    qvs_page_show_text_cursor(cursor->row, cursor->col,
                              static_cast<int>(PaletteRgb(cursor->colour)));
  } else {
    // Rows and columns count from 1, so 0, 0 is no cursor's place and can stand for none.
    qvs_page_show_text_cursor(0, 0, 0);
  }
}

void BrowserPage::PlayTone(int hz, double seconds) { qvs_page_tone(hz, seconds); }

void BrowserPage::FileWritten(bool backup) { qvs_page_file_written(backup ? 1 : 0); }

void BrowserPage::EndReason(const std::string& reason) { qvs_page_end_reason(reason.c_str()); }

void BrowserPage::ShowScreenText(const std::vector<std::string>& lines) {
  // One string, a line each: the rows hold no line breaks of their own.
  std::string text;
  // The last row gets its line break too: "A" and "B" cross as "A\nB\n".
  for (const std::string& line : lines) text += line + '\n';
  qvs_page_show_screen_text(text.c_str());
}

void BrowserPage::ShowPointerPlace(const std::string& place) {
  qvs_page_show_pointer_place(place.c_str());
}

void BrowserPage::ShowUnsaved(bool unsaved) { qvs_page_show_unsaved(unsaved ? 1 : 0); }

}  // namespace qvs
