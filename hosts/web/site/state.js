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
  // The opened file's name, which the edited file and its backup are
  // offered back under: the program itself knows only SAVE7.GAM.
  fileName: SAVE_NAME,
};

// SAVE7.GAM in any case is the game's file, offered back as SAVE7.GAM.
export function isSaveName(name) {
  return name.toUpperCase() === SAVE_NAME;
}

// The names the edited file and its backup are offered under.
export function offeredNames() {
  if (isSaveName(state.fileName)) return { save: SAVE_NAME, backup: BACKUP_NAME };
  const stem = state.fileName.replace(/\.[^.]*$/, "") || state.fileName;
  return { save: state.fileName, backup: `${stem}.BAK` };
}
