// ReadEntry and ReadLine on any key sequence. Input: a row byte, a column
// byte, a mode byte, then keys: a zero byte and the next byte make an
// extended key, any other byte is that character. Enter follows the keys,
// so every call returns.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "screen/procedures.h"
#include "screen/services.h"
#include "pc/host_stop.h"
#include "pc/pc.h"
#include "base/ends.h"

#include "fuzz_support.h"
#include "support/input_queue_host.h"

namespace {

// The entry as its rules say it ends up, for the keys up to the first Enter
// or Escape; control characters are passed over.
std::string ExpectedEntry(const std::deque<qvs::Key>& keys, int col) {
  std::string text;
  for (const qvs::Key& key : keys) {
    if (key.ascii == 13) break;
    if (key.ascii == 27) return {};  // Escape leaves it as an empty entry
    if (key.ascii == 8) {
      if (!text.empty()) text.pop_back();
    } else if (key.ascii >= 32 && col + static_cast<int>(text.size()) < 78) {
      text.push_back(static_cast<char>(key.ascii));
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int mode = data[2] % 3;
  const int rows = mode == 1 ? 25 : 30;
  const int row = 1 + data[0] % rows;
  const int col = 1 + data[1] % 80;

  std::deque<qvs::Key> typed;
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      typed.push_back(qvs::Key::Extended(data[++i]));
    } else {
      typed.push_back(qvs::Key::Char(data[i]));
    }
  }
  // One key at a time, each once the one before is taken, so none is lost
  // to a full buffer; Enter for as long as the program asks on.
  qvs::test::InputQueueHost host;
  host.wait_for_empty_buffer = true;
  host.on_idle = [](qvs::Pc& pc) { pc.keyboard.Push(qvs::Key::Char(13)); };
  for (const qvs::Key& key : typed) host.Press(key);

  qvs::Pc pc(host);
  const int pointer_before = pc.mouse.Counter();
  if (mode == 1) {
    qvs::SetTextPosition(pc, row, col);
    const std::string line = qvs::ReadLine(pc, "");
    for (char c : line)
      if (static_cast<unsigned char>(c) < 32) qvs::fuzz::Fault("ReadLine kept a control character");
    if (static_cast<int>(line.size()) > 80 - col + 1) qvs::fuzz::Fault("ReadLine ran past its row");
    return 0;
  }
  qvs::SetGraphicsScreen(pc);
  std::string text = "left over";
  if (mode == 0) {
    qvs::ReadEntry(pc, text, row, col);
    if (text != ExpectedEntry(typed, col)) qvs::fuzz::Fault("ReadEntry returned another text");
    if (col <= 78 && static_cast<int>(text.size()) > 78 - col)
      qvs::fuzz::Fault("ReadEntry took more than the field holds");
  } else {
    qvs::SetTextPosition(pc, row, col);
    qvs::ReadLine(pc, "Amount: ");
  }
  if (pc.mouse.Counter() != pointer_before) qvs::fuzz::Fault("typed entry touched the pointer");
  return 0;
}
