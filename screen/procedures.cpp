#include "screen/procedures.h"

#include "screen/services.h"
#include "pc/display.h"
#include "pc/font.h"

namespace qvs {

void MouseCall(Pc& pc, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx) {
  if (ax == 3) pc.host().Poll(pc);  // reading the pointer is an input poll
  bool was_shown = pc.mouse.PointerShown();
  pc.mouse.Call(ax, bx, cx, dx);
  if (was_shown != pc.mouse.PointerShown()) pc.Touch();
}

void MouseCall(Pc& pc, std::int16_t ax) {
  std::int16_t bx = 0, cx = 0, dx = 0;
  MouseCall(pc, ax, bx, cx, dx);
}

namespace {

bool IsControlCharacter(std::uint8_t code) { return code < 32; }

// Video BIOS function 02h. On the text screen the BIOS cursor is the one
// the text services move too, and the one the display shows.
void BiosSetCursor(Pc& pc, int row, int col) {
  pc.bios_row = row;
  pc.bios_col = col;
  if (pc.mode == ScreenMode::Text) pc.text.SetPosition(row + 1, col + 1);
}

// Video BIOS function 0Eh; bit 7 of the colour asks for exclusive-or.
void BiosWriteChar(Pc& pc, std::uint8_t code, int bl) {
  if (pc.mode == ScreenMode::Graphics) {
    Painter painter = pc.painter();
    painter.SetDrawMode((bl & 0x80) ? DrawMode::Xor : DrawMode::Normal);
    painter.PlotGlyph(pc.bios_col * kCellWidth, pc.bios_row * kCellHeight, Cp437Font()[code],
                      bl & 15, 0);
  } else {
    pc.text.SetPosition(pc.bios_row + 1, pc.bios_col + 1);
    pc.text.PutChar(code);
  }
  if (++pc.bios_col >= kTextCols) {
    pc.bios_col = 0;
    ++pc.bios_row;
  }
  pc.Touch();
}

}  // namespace

void PrintAt(Pc& pc, std::string_view text, int col, int row, int colour) {
  BiosSetCursor(pc, row, col);
  for (char c : text) BiosWriteChar(pc, static_cast<std::uint8_t>(c), (colour & 15) + 128);
}

void ReadEntry(Pc& pc, std::string& text, int row, int col) {
  constexpr int kLastMarkColumn = 78;
  auto write_at = [&](int c, std::string_view s) {
    SetTextPosition(pc, row, c);
    WriteText(pc, s);
  };
  text.clear();
  int c = col;
  write_at(c, "_");
  for (;;) {
    std::string key = ReadKey(pc);
    if (key.empty()) continue;
    if (key == "\b") {
      if (!text.empty()) {
        text.pop_back();
        write_at(c - 1, "_ ");
        --c;
      }
      continue;
    }
    if (key == "\r") {
      write_at(c, " ");
      return;
    }
    // Escape leaves the entry as an empty one does: the old value stays.
    if (key == "\x1b") {
      write_at(c, " ");
      text.clear();
      return;
    }
    if (key.size() == 2) continue;  // function and cursor keys
    // Tab, Ctrl with a letter and the like would end up in a star's name,
    // which the game shows as garbage: no control character is taken.
    if (IsControlCharacter(static_cast<std::uint8_t>(key[0]))) continue;
    if (c >= kLastMarkColumn) continue;  // the field is full
    text += key;
    write_at(c, key + "_");
    ++c;
  }
}

}  // namespace qvs
