/*
 * Turns a null or zero-length result from the file layer into a ProgramEnded, so a normal return
 * is never a null pointer.
 */
#include "savegame/missing_file.h"

#include <string>

#include "base/ends.h"
#include "os/files.h"

namespace qvs {

std::unique_ptr<SaveFile> OpenExistingSaveFile(FileLayer& files) {
  std::unique_ptr<SaveFile> file = files.OpenSaveFile();
  if (!file)
    throw ProgramEnded{EndKind::MissingFile, files.MissingName() + ": " + os::MissingFileReason()};
  if (file->Length() == 0) {
    const std::string name = file->Name();
    // If this close throws, its own failure goes out in place of the missing-file end.
    file->Close();
    throw ProgramEnded{EndKind::MissingFile, name + ": the file is empty"};
  }
  return file;
}

}  // namespace qvs
