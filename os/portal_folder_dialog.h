#pragma once
// The XDG desktop portal's file chooser, asked over D-Bus for a folder.
#include <filesystem>
#include <optional>

namespace qvs {

struct PortalAnswer {
  enum class Kind { Chosen, Cancelled, Unavailable };
  Kind kind = Kind::Unavailable;
  std::filesystem::path folder;  // Chosen
};

// Unavailable where the session has no portal, or it has no file chooser.
PortalAnswer AskPortalForFolder(const char* title);

}  // namespace qvs
