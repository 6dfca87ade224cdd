#include "savegame/layout.h"
namespace qvs::layout { std::int16_t RecordWord(const StarRecordBuffer& b, int w) { return static_cast<std::int16_t>(b[WordOffset(w)] | (b[WordOffset(w) + 1] << 8)); } void SetRecordWord(StarRecordBuffer& b, int w, std::int16_t v) { b[WordOffset(w)] = static_cast<std::uint8_t>(v & 0xff); b[WordOffset(w) + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff); } }
