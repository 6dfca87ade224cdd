/*
 * Carries out screen, drawing, key, sound and pause requests on a Pc. The text calls branch on
 * pc.mode: text mode works on pc.text, while graphics mode paints glyphs at the position held in
 * pc.graphics_text. The drawing calls share one pen, which each of them moves and from which
 * DrawPath starts. Calls that draw finish with Touch. ReadKey polls the host before it takes a
 * key, and ReadLine is built on ReadKey and WriteText.
 */
#include "screen/services.h"

#include <algorithm>
#include <cctype>

#include "pc/display.h"
#include "pc/font.h"
#include "base/ends.h"

namespace qvs {

namespace {

void WriteGraphicsChar(Pc& pc, std::uint8_t code) {
  auto& pos = pc.graphics_text;
  pc.painter().PlotGlyph((pos.col - 1) * kCellWidth, (pos.row - 1) * kCellHeight, Cp437Font()[code],
                         15, 0);
  // Past the last column the position wraps to column 1 of the next row. Nothing scrolls at the
  // bottom: the row stays the last one, and further text is painted over it.
  if (++pos.col > kGraphicsCols) {
    pos.col = 1;
    pos.row = std::min(pos.row + 1, kGraphicsRows);
  }
}

void MovePen(Pc& pc, int x, int y) {
  pc.pen_x = x;
  pc.pen_y = y;
}

}  // namespace

void SetTextScreen(Pc& pc) {
  pc.mode = ScreenMode::Text;
  pc.text.Clear();
  pc.Touch();
}

void SetGraphicsScreen(Pc& pc) {
  // Tested before any state changes, so a failure leaves the old mode and picture standing.
  if (!pc.adapter.has_vga) throw Failure("display has no 640x480 16-colour mode");
  pc.mode = ScreenMode::Graphics;
  pc.graphics.Fill(0);
  pc.graphics_text = GraphicsText{};
  MovePen(pc, kScreenWidth / 2, kScreenHeight / 2);
  pc.Touch();
}

// In graphics mode the text position goes back to its start, but the pen stays where it was; only
// SetGraphicsScreen centres it.
void ClearScreen(Pc& pc) {
  if (pc.mode == ScreenMode::Text) {
    pc.text.Clear();
  } else {
    pc.graphics.Fill(0);
    pc.graphics_text = GraphicsText{};
  }
  pc.Touch();
}

void SetTextPosition(Pc& pc, int row, int col) {
  if (pc.mode == ScreenMode::Text) {
    pc.text.SetPosition(row, col);
  } else {
    // Positions off the screen are pulled to the nearest edge: row 0 becomes row 1.
    pc.graphics_text.row = std::clamp(row, 1, kGraphicsRows);
    pc.graphics_text.col = std::clamp(col, 1, kGraphicsCols);
  }
}

void WriteText(Pc& pc, std::string_view text) {
  for (char c : text) {
    auto code = static_cast<std::uint8_t>(c);
    if (pc.mode == ScreenMode::Text) {
      pc.text.PutChar(code);
    } else {
      WriteGraphicsChar(pc, code);
    }
  }
  if (!text.empty()) pc.Touch();
}

void EndLine(Pc& pc) {
  if (pc.mode == ScreenMode::Text) {
    pc.text.EndLine();
  } else {
    pc.graphics_text.col = 1;
    pc.graphics_text.row = std::min(pc.graphics_text.row + 1, kGraphicsRows);
  }
}

void DrawLine(Pc& pc, int x1, int y1, int x2, int y2, int colour) {
  pc.painter().PlotLine(x1, y1, x2, y2, colour);
  MovePen(pc, x2, y2);
  pc.Touch();
}

void DrawBox(Pc& pc, int x1, int y1, int x2, int y2, int colour) {
  pc.painter().PlotRect(x1, y1, x2, y2, colour);
  MovePen(pc, x2, y2);
  pc.Touch();
}

void FillBox(Pc& pc, int x1, int y1, int x2, int y2, int colour) {
  pc.painter().PlotFilledRect(x1, y1, x2, y2, colour);
  MovePen(pc, x2, y2);
  pc.Touch();
}

// The pen ends at the centre, not on the rim, so a following DrawPath starts from the centre.
void DrawCircle(Pc& pc, int x, int y, int radius, int colour) {
  pc.painter().PlotCircle(x, y, radius, colour);
  MovePen(pc, x, y);
  pc.Touch();
}

void SetPixel(Pc& pc, int x, int y, int colour) {
  pc.painter().PlotPixel(x, y, colour);
  MovePen(pc, x, y);
  pc.Touch();
}

// Reads letters with optional counts from left to right, ignoring case and blanks. With the pen at
// (100, 100), "BU3R2" moves unseen to (100, 97), then draws a line to (102, 97). The pen keeps its
// last place for the next call.
void DrawPath(Pc& pc, std::string_view commands) {
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < commands.size() && commands[i] == ' ') ++i;
  };
  auto read_count = [&](int fallback) {
    skip_blanks();
    if (i >= commands.size() || !std::isdigit(static_cast<unsigned char>(commands[i])))
      return fallback;
    long n = 0;
    while (i < commands.size() && std::isdigit(static_cast<unsigned char>(commands[i]))) {
      // The cap keeps a long run of digits from overflowing n, while the loop still consumes the
      // whole run.
      n = std::min(n * 10 + (commands[i] - '0'), 100000L);
      ++i;
    }
    return static_cast<int>(n);
  };
  bool blind = false;
  Painter painter = pc.painter();
  for (;;) {
    skip_blanks();
    if (i >= commands.size()) break;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[i++])));
    int dx = 0, dy = 0;
    switch (letter) {
      case 'B':
        blind = true;
        // Goes on to the next letter without reaching the move below, so the flag holds until the
        // next direction letter, even with a C in between.
        continue;
      case 'C':
        // Without a number the colour stays as it is; otherwise the low four bits count, so 17
        // becomes 1. It is kept in pc and carries over to later calls.
        pc.path_colour = read_count(pc.path_colour) & 15;
        continue;
      case 'U':
        dy = -1;
        break;
      case 'D':
        dy = 1;
        break;
      case 'L':
        dx = -1;
        break;
      case 'R':
        dx = 1;
        break;
      case 'E':
        dx = 1;
        dy = -1;
        break;
      case 'F':
        dx = 1;
        dy = 1;
        break;
      case 'G':
        dx = -1;
        dy = 1;
        break;
      case 'H':
        dx = -1;
        dy = -1;
        break;
      default:
        throw Failure("drawing command not understood");
    }
    // A missing count means one step. The diagonals E to H go n pixels along both axes.
    int n = read_count(1);
    int x2 = pc.pen_x + dx * n, y2 = pc.pen_y + dy * n;
    if (!blind) painter.PlotLine(pc.pen_x, pc.pen_y, x2, y2, pc.path_colour);
    MovePen(pc, x2, y2);
    blind = false;
  }
  pc.Touch();
}

std::string ReadKey(Pc& pc) {
  // Polling comes first so that a key arriving just now can be returned by this very call.
  pc.host().Poll(pc);
  auto key = pc.keyboard.Pop();
  return key ? key->AsText() : std::string();
}

bool TakeWaitingKey(Pc& pc, std::uint8_t code) { return pc.keyboard.Take(Key::Char(code)); }

// Loops over ReadKey until Enter, which is not part of the result. Extended keys and control
// characters other than Backspace are dropped.
std::string ReadLine(Pc& pc, std::string_view prompt) {
  WriteText(pc, prompt);
  std::string line;
  for (;;) {
    std::string key = ReadKey(pc);
    if (key.size() != 1) continue;  // nothing yet, or an extended key
    auto code = static_cast<std::uint8_t>(key[0]);
    if (code == 13) break;
    if (code == 8) {
      if (line.empty()) continue;
      line.pop_back();
      if (pc.mode == ScreenMode::Text) {
        pc.text.BackSpace();
      } else if (pc.graphics_text.col > 1) {
        // Writing the blank moves the position on again, hence the second step back: from column
        // 10 to 9, blank written, 10 again, then 9.
        --pc.graphics_text.col;
        WriteGraphicsChar(pc, ' ');
        --pc.graphics_text.col;
      }
      pc.Touch();
      continue;
    }
    if (code < 32) continue;
    // The entry stays on its row: typing stops at the last column.
    const bool text_mode = pc.mode == ScreenMode::Text;
    int col = text_mode ? pc.text.Col() : pc.graphics_text.col;
    // A character is accepted only before the last column, so its echo cannot wrap, and Backspace
    // finds the whole entry on one row.
    if (col >= (text_mode ? kTextCols : kGraphicsCols)) continue;
    line += key;
    WriteText(pc, key);
  }
  EndLine(pc);
  return line;
}

void PlayTone(Pc& pc, int hz, double ticks) {
  ++pc.tones_played;
  pc.host().Tone(pc, hz, ticks);
}

void Pause(Pc& pc, double seconds) { pc.host().Pause(pc, seconds); }

// The sign place and the trailing blank give " 5 " for 5 and "-5 " for -5.
void WriteNumber(Pc& pc, std::int64_t number) { WriteText(pc, NumberToText(number) + " "); }

}  // namespace qvs
