#include <fcntl.h>
#include <io.h>

#include <string_view>

#include "os/arguments.h"
#include "os/open_file.h"

namespace qvs {

std::FILE* OpenCFile(const std::filesystem::path& path, const char* mode) {
  // The mode is ASCII: widened character by character.
  const std::string_view narrow(mode);
  const std::wstring wide(narrow.begin(), narrow.end());
  return _wfopen(path.c_str(), wide.c_str());
}

int OpenForReading(const std::string& path) {
  return ::_wopen(PathFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY);
}

}  // namespace qvs
