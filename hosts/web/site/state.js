// What the page knows about the run and the opened file, shared by its
// modules; and the names the program uses in its folder.
export const DIR = "/game";
export const SAVE_NAME = "SAVE7.GAM";
export const BACKUP_NAME = "SAVE7.BAK";

export const state = {
  module: null,
  running: false,
  ended: null,
  broken: false, // the module failed in a way only a reload mends
  filesChanged: false, // the program wrote into the folder since the links were made
  fileWritten: false, // the program has written this file since it was opened
  fileHandle: null, // File System Access handle of SAVE7.GAM, when opened with a picker
  folderHandle: null, // and of its folder, when opened as a game folder
  diskBytes: null, // the file on disk as it was read or last written back
  unsaved: false, // the program holds edits not yet written to the file
  fileKept: true, // the written file has been downloaded or written back since
  endReason: "", // why the program took its failure or missing-file end
  frames: 0,
};
