#pragma once
// A Windows icon file (.ico) holding one PNG picture per size, as Windows
// Vista and later read them: what the Windows programs carry as their
// icon resource.
#include <string>
#include <vector>

namespace qvs {

struct IcoPicture {
  int size = 0;     // width and height, 1 to 256
  std::string png;  // the PNG file's bytes
};

// The .ico file's bytes; empty when a size is out of range.
std::string IcoFile(const std::vector<IcoPicture>& pictures);

}  // namespace qvs
