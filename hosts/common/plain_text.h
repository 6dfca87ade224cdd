#pragma once
// Text for people: a path or a reason shown as it is, letters of any
// language included, with only the bytes that would work the terminal
// (control bytes) written as \xNN.
#include <string>
#include <string_view>

namespace qvs {

std::string EscapeControlBytes(std::string_view text);

// For places that need valid UTF-8 (a message box, a window title): each
// byte that is not part of a valid UTF-8 sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace qvs
