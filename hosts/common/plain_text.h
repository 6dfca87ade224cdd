#pragma once
// Text for people: a path or a reason shown as it is, backslashes and
// letters of any language included, with only what could work the
// terminal written as \xNN, byte by byte: the control characters (C0,
// DEL and C1) and bytes that are no UTF-8 (a lone 0x9B is a terminal's
// CSI).
#include <filesystem>
#include <string>
#include <string_view>

namespace qvs {

// A path's name in UTF-8, whatever the system's own encoding of names
// (UTF-16 on Windows, where string() would take the ANSI code page).
std::string Utf8Path(const std::filesystem::path& path);

std::string EscapeControlBytes(std::string_view text);

// For places that need valid UTF-8 (a message box, a window title): each
// byte that is not part of a valid UTF-8 sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace qvs
