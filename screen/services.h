#pragma once
// What the program may do with the machine: every screen, key, tone and
// pause goes through here, so the program never touches the PC's state
// itself. Text positions count from 1.
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/numbers.h"
#include "pc/pc.h"

namespace qvs {

void SetTextScreen(Pc& pc);
// Throws Failure on an adapter without the mode.
void SetGraphicsScreen(Pc& pc);
void ClearScreen(Pc& pc);
void SetTextPosition(Pc& pc, int row, int col);
void WriteText(Pc& pc, std::string_view text);
void EndLine(Pc& pc);

void DrawLine(Pc& pc, int x1, int y1, int x2, int y2, int colour);
void DrawBox(Pc& pc, int x1, int y1, int x2, int y2, int colour);
void FillBox(Pc& pc, int x1, int y1, int x2, int y2, int colour);
void DrawCircle(Pc& pc, int x, int y, int radius, int colour);
void SetPixel(Pc& pc, int x, int y, int colour);
// The drawing-language subset: C n, B, U/D/L/R/E/F/G/H n. Throws Failure
// on anything else.
void DrawPath(Pc& pc, std::string_view commands);

// Empty when no key waits; one character, or a zero byte and a scan code.
std::string ReadKey(Pc& pc);
// Takes the first waiting key of one character `code` out of the buffer,
// leaving the others waiting in order; false when none waits. It polls
// nothing: the caller's last poll brought in what there is.
bool TakeWaitingKey(Pc& pc, std::uint8_t code);
// Writes the prompt, reads characters with echo until Enter.
std::string ReadLine(Pc& pc, std::string_view prompt);

void PlayTone(Pc& pc, int hz, double ticks);
void Pause(Pc& pc, double seconds);

void WriteNumber(Pc& pc, std::int64_t number);

}  // namespace qvs
