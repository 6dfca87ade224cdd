// Opening a save file: chosen, picked with a handle to write back to, a
// whole game folder, dropped on the page, or the sample galaxy.
import { ask, choose } from "./ask.js";
import { el, say, showLoadError } from "./dom.js";
import { emptyFolder, forgetFiles, fs, unsavedWork } from "./folder.js";
import { forgetScreenText, ready } from "./program.js";
import { run, showOutcome, showRefused } from "./run.js";
import { DIR, SAVE_NAME, isSaveName, offeredNames, state } from "./state.js";
import { setTextCursor } from "./text_cursor.js";
import { entryNamed } from "./write_back.js";

const { openSave, openSaveLabel, openFolder } = el;

async function openBytes(bytes, name, handle, folder) {
  try {
    await ready;
  } catch {
    return;
  }
  if (state.running) return;
  state.fileHandle = handle || null;
  state.folderHandle = folder || null;
  state.diskBytes = handle ? bytes.slice() : null;
  state.fileName = name;
  forgetFiles();
  emptyFolder();
  // The program looks for SAVE7.GAM ignoring case; one name does for all.
  const path = `${DIR}/${SAVE_NAME}`;
  fs().writeFile(path, bytes);
  const refusal = state.module.ccall("qvs_refusal", "string", ["string"], [path]);
  if (refusal) {
    emptyFolder();
    showRefused(name, refusal);
    return;
  }
  run();
}

// Any other name is most likely another saved game (or no saved game at
// all), which the edit would be put back over as SAVE7.GAM by a player who
// follows the page's word: asked first, and offered back under its own name.
async function nameAccepted(name) {
  if (isSaveName(name)) return true;
  return ask(
    `${name} is not SAVE7.GAM, the game's file that this editor is made for. Edit it anyway? ` +
      `The edited file will be offered back as ${name}.`,
    `Edit ${name}`,
    "Do not open it",
  );
}

async function openFile(file, handle, folder, asked = false) {
  if (!folder && !asked && !(await nameAccepted(file.name))) return;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (err) {
    showLoadError(`${file.name} could not be read: ${err.message || err}`);
    return;
  }
  el.loadError.hidden = true;
  openBytes(bytes, isSaveName(file.name) ? SAVE_NAME : file.name, handle, folder);
}

export async function openTheSample() {
  try {
    await ready;
  } catch {
    return;
  }
  if (state.running) return;
  state.fileHandle = null;
  state.folderHandle = null;
  state.fileName = SAVE_NAME;
  forgetFiles();
  emptyFolder();
  if (!state.module.ccall("qvs_write_sample", "number", ["string"], [`${DIR}/${SAVE_NAME}`])) {
    showLoadError("The sample galaxy could not be made.");
    return;
  }
  run();
}

openSave.addEventListener("change", () => {
  const file = openSave.files[0];
  openSave.value = ""; // choosing the same file again still counts
  if (file) openFile(file);
});

// Where the browser lets the page write back to the file it opened, the
// button opens it through the File System Access picker.
openSaveLabel.addEventListener("click", async (e) => {
  if (typeof window.showOpenFilePicker !== "function") return;
  e.preventDefault();
  let handle;
  try {
    [handle] = await window.showOpenFilePicker({
      multiple: false,
      types: [{ description: "Quelvast saved game", accept: { "application/octet-stream": [".gam", ".GAM"] } }],
    });
  } catch (err) {
    if (err && err.name === "AbortError") return;
    openSave.click(); // the picker is refused here (a frame, a policy)
    return;
  }
  openFile(await handle.getFile(), handle);
});

// A whole game folder: the page can then put SAVE7.BAK beside the file
// before it writes the file back.
if (typeof window.showDirectoryPicker === "function") {
  openFolder.hidden = false;
  openFolder.addEventListener("click", async () => {
    let folder;
    try {
      folder = await window.showDirectoryPicker({ mode: "readwrite" });
    } catch (err) {
      if (!err || err.name !== "AbortError") showLoadError(`The folder could not be opened: ${err.message || err}`);
      return;
    }
    let handle;
    try {
      handle = await entryNamed(folder, SAVE_NAME);
    } catch (err) {
      showLoadError(`The folder ${folder.name} could not be read: ${err.message || err}`);
      return;
    }
    if (!handle) {
      showLoadError(`There is no SAVE7.GAM in ${folder.name}.`);
      return;
    }
    openFile(await handle.getFile(), handle, folder);
  });
}

el.openSample.addEventListener("click", openTheSample);

el.openAnother.addEventListener("click", async () => {
  if (state.running) return;
  if (unsavedWork()) {
    const going = await ask(
      `${offeredNames().save} was changed here but has not been downloaded or written back. ` +
        "Open another file, and lose it?",
      "Open another file",
    );
    if (!going) return;
  }
  showOutcome(false);
  el.canvas.hidden = true;
  setTextCursor(null);
  el.intro.hidden = false;
  forgetScreenText();
  forgetFiles();
  say("");
});

// A file dropped anywhere opens as the save file; while the editor runs
// a drop is refused, and never left to the browser to open.
document.addEventListener("dragover", (e) => {
  e.preventDefault();
  e.dataTransfer.dropEffect = state.running ? "none" : "copy";
  document.body.classList.toggle("dragging", !state.running);
});
document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
document.addEventListener("drop", async (e) => {
  e.preventDefault();
  document.body.classList.remove("dragging");
  const files = [...e.dataTransfer.files];
  if (files.length === 0) return;
  if (state.running) {
    say("The editor is running: end it (Q, S or 5) before opening another file.");
    return;
  }
  if (
    unsavedWork() &&
    !(await ask(
      `${offeredNames().save} was changed here but has not been downloaded or written back. ` +
        "Open the dropped file, and lose it?",
      "Open the dropped file",
    ))
  )
    return;
  // Of several, the game's SAVE7.GAM; without one, the player says which.
  let file = files.find((f) => isSaveName(f.name));
  let asked = false;
  if (!file && files.length > 1) {
    const names = files.map((f) => f.name);
    const index = await choose(
      `None of the ${files.length} dropped files is SAVE7.GAM, the game's file that this editor is made for. ` +
        "Which one to edit? It will be offered back under its own name.",
      names,
    );
    if (index < 0) return;
    file = files[index];
    asked = true;
  }
  openFile(file || files[0], undefined, undefined, asked);
});
