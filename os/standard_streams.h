#pragma once
// How the three programs write their text. One rule everywhere: UTF-8
// with LF line ends, the bytes as they are (no line-end translation;
// Windows' C runtime would turn "\n" into "\r\n" and stop reading at
// Ctrl+Z), so reports and scripts are the same bytes on every system.
// Only a Windows console is different: it is given the characters
// themselves (WriteConsoleW), so any letter shows, whatever the console's
// code page.
#include <string>
#include <string_view>

namespace qvs {

// Sets up standard input, output and error as above: binary streams, and
// on Windows std::cout and std::cerr writing to a console by characters.
void UseBinaryStandardStreams();

// Writes all of `text` (UTF-8) to standard output as above, apart from
// std::cout; false, with the reason in *why, when it cannot.
bool WriteStandardOutput(std::string_view text, std::string* why);

// The length of the longest start of `text` that ends on a whole UTF-8
// sequence: a sequence cut at the end waits for its last bytes.
std::size_t WholeUtf8Prefix(std::string_view text);

// A reader gone away is a write that fails, told by the program, not a
// signal that ends it. (Windows has no such signal: the write just fails.)
void IgnoreBrokenPipes();

}  // namespace qvs
