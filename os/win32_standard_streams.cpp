/*
 * Sends the program's text to a Windows console as UTF-16 and to a file or pipe as unchanged
 * bytes. On a console, std::cout and std::cerr get a buffer that collects UTF-8 and passes it on
 * at line ends, when it grows large or on a flush. WriteStandardOutput takes the same console path
 * but skips those buffers.
 */
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "os/standard_streams.h"
#include "os/system_text.h"

namespace qvs {

namespace {

// GetConsoleMode succeeds only on a console handle, so this is false for files and pipes.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool WriteConsoleText(HANDLE console, std::string_view utf8) {
  const std::wstring wide = WideFromUtf8(utf8);
  std::size_t done = 0;
  // 20000 UTF-16 units go out as 8192, 8192 and 3616. A call that writes nothing counts as
  // failure, or the loop could spin forever.
  while (done < wide.size()) {
    // Consoles take a limited amount per call.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// std::cout or std::cerr on a console: the text goes out as characters,
// a UTF-8 sequence cut between two writes once it is whole.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  // No put area is ever set, so each single character put into the stream lands here.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n' && !Send()) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    pending_.append(s, static_cast<std::size_t>(n));
    if ((pending_.size() > 4096 || pending_.find('\n') != std::string::npos) && !Send()) return 0;
    return n;
  }
  int sync() override { return Send() ? 0 : -1; }

 private:
  bool Send() {
    // With "a" and the first byte of a two-byte letter pending, `whole` is 1: "a" goes out and the
    // byte waits. Sent text is erased even after a failure, so it is not tried again.
    const std::size_t whole = WholeUtf8Prefix(pending_);
    const bool ok = WriteConsoleText(console_, std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    return ok;
  }

  HANDLE console_;
  std::string pending_;
};

void OnConsoleByCharacters(std::ostream& stream, DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (!IsConsole(handle)) return;
  // Lives as long as the stream it serves: to the end of the process.
  static ConsoleBuffer* buffers[2] = {nullptr, nullptr};
  ConsoleBuffer*& buffer = buffers[which == STD_OUTPUT_HANDLE ? 0 : 1];
  if (!buffer) buffer = new ConsoleBuffer(handle);
  // Text still in the old buffer must leave before the swap, or it would come out late or not at
  // all.
  stream.flush();
  stream.rdbuf(buffer);
}

}  // namespace

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  OnConsoleByCharacters(std::cout, STD_OUTPUT_HANDLE);
  OnConsoleByCharacters(std::cerr, STD_ERROR_HANDLE);
}

void IgnoreBrokenPipes() {}

// Text waiting in std::cout is not flushed here, so a caller mixing both must flush first to keep
// the order. `why` must not be null.
bool WriteStandardOutput(std::string_view text, std::string* why) {
  HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (IsConsole(handle)) {
    if (WriteConsoleText(handle, text)) return true;
    *why = Win32ErrorText(GetLastError());
    return false;
  }
  while (!text.empty()) {
    const int n = _write(_fileno(stdout), text.data(),
                         static_cast<unsigned>(std::min<std::size_t>(text.size(), 1 << 20)));
    if (n <= 0) {
      *why = n < 0 ? "cannot write to standard output" : "nothing written";
      return false;
    }
    // _write may take less than asked; the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace qvs
