#pragma once
// What the Windows versions of the units share (Windows only): the
// system's own words for a Win32 error code, as strerror gives them on
// POSIX, and the conversions between the UTF-8 of our strings and the
// UTF-16 of the Win32 API.
#include <string>
#include <string_view>

namespace qvs {

// E.g. "Access is denied" for ERROR_ACCESS_DENIED (no final period).
std::string Win32ErrorText(unsigned long code);

std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromUtf8(std::string_view utf8);

}  // namespace qvs
