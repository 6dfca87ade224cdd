// The program's in-memory folder, and the links that hand its files back.
import { el } from "./dom.js";
import { BACKUP_NAME, DIR, SAVE_NAME, offeredNames, state } from "./state.js";

const { downloadSave, downloadBackup, writeBack, writeBackNote } = el;

export function fs() {
  return state.module.FS;
}

function folderEntry(name) {
  const wanted = name.toUpperCase();
  const found = fs()
    .readdir(DIR)
    .find((n) => n.toUpperCase() === wanted);
  return found ? `${DIR}/${found}` : null;
}

export function readFolderFile(name) {
  const path = folderEntry(name);
  return path ? fs().readFile(path) : null;
}

export function emptyFolder() {
  const FS = fs();
  if (!FS.analyzePath(DIR).exists) FS.mkdir(DIR);
  for (const name of FS.readdir(DIR)) {
    if (name !== "." && name !== "..") FS.unlink(`${DIR}/${name}`);
  }
}

// A link with a file is a link; without one it is a disabled button, so
// it is still found, and said to be unavailable.
function setLink(link, bytes) {
  if (link.href) URL.revokeObjectURL(link.href);
  if (bytes) {
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.removeAttribute("aria-disabled");
    link.removeAttribute("role");
    link.removeAttribute("tabindex");
  } else {
    link.removeAttribute("href");
    link.setAttribute("aria-disabled", "true");
    link.setAttribute("role", "button");
    link.setAttribute("tabindex", "0");
  }
}

export function refreshFilesIfWritten() {
  if (state.filesChanged) refreshFiles();
}

// The links hold the files as they are now; called when the program
// stops to wait, so never half way through a save.
export function refreshFiles() {
  state.filesChanged = false;
  nameLinks();
  setLink(downloadSave, state.fileWritten ? readFolderFile(SAVE_NAME) : null);
  const backup = readFolderFile(BACKUP_NAME);
  setLink(downloadBackup, backup);
  downloadBackup.hidden = !backup;
  const canWriteBack = Boolean(state.fileHandle && state.fileWritten);
  writeBack.hidden = !canWriteBack;
  if (state.fileHandle) writeBack.textContent = `Write back to ${state.fileHandle.name}`;
  // Only a folder has room for the backup beside the file.
  writeBackNote.hidden = !(canWriteBack && !state.folderHandle);
}

// The links and the button name the files as they are offered.
export function nameLinks() {
  const { save, backup } = offeredNames();
  downloadSave.download = save;
  downloadSave.textContent = `Download ${save}`;
  downloadBackup.download = backup;
  downloadBackup.textContent = `Download ${backup}`;
  el.outcomeDownload.textContent = `Download ${save}`;
  writeBackNote.textContent = `No backup is written beside the file: download ${backup} first to keep one.`;
}

export function forgetFiles() {
  state.fileWritten = false;
  state.filesChanged = false;
  state.fileKept = true;
  state.unsaved = false;
  setLink(downloadSave, null);
  setLink(downloadBackup, null);
  downloadBackup.hidden = true;
  writeBack.hidden = true;
  writeBackNote.hidden = true;
  nameLinks();
}

// Work that would be lost with the page: edits the program holds, or a
// written file neither downloaded nor written back since.
export function unsavedWork() {
  return state.unsaved || (state.fileWritten && !state.fileKept);
}

export function fileToDownload() {
  return downloadSave.hasAttribute("href");
}

window.addEventListener("beforeunload", (e) => {
  if (!unsavedWork()) return;
  e.preventDefault();
  e.returnValue = ""; // older browsers ask only with a value
});

downloadSave.addEventListener("click", () => {
  if (downloadSave.hasAttribute("href")) state.fileKept = true;
});
// Enter or Space on the disabled button does nothing, as on a button.
downloadSave.addEventListener("keydown", (e) => {
  if (!downloadSave.hasAttribute("href") && (e.key === " " || e.key === "Enter")) e.preventDefault();
});
