/*
 * Closes an empty save file and words the reason from what closing reports.
 */
#include "savegame/missing_file.h"

namespace qvs {

std::string CloseMissingSaveFile(SaveFile& file) {
  const std::string name = file.Name();
  const bool created = file.CloseAsMissing();
  return name + (created ? ": No such file or directory" : ": the file is empty");
}

}  // namespace qvs
