// Writing the edited file back over the one it was opened from, when the
// browser handed the page a handle to it (and to its folder).
import { el, say } from "./dom.js";
import { readFolderFile } from "./folder.js";
import { BACKUP_NAME, SAVE_NAME, state } from "./state.js";

// The folder's file of that name whatever its case, or null.
export async function entryNamed(folder, name) {
  const wanted = name.toUpperCase();
  for await (const [entry, handle] of folder.entries()) {
    if (handle.kind === "file" && entry.toUpperCase() === wanted) return handle;
  }
  return null;
}

function sameBytes(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

async function writeFileHandle(handle, bytes) {
  const writable = await handle.createWritable();
  await writable.write(bytes);
  await writable.close();
}

// Before SAVE7.GAM is replaced it must still be, byte for byte, the
// file that was read: else the game (or another program) saved it
// meanwhile, and writing would undo that. With the folder at hand the
// file as it was goes to SAVE7.BAK first, and is checked again after; a
// refusal then puts the SAVE7.BAK that was there back (or takes away the
// new one), so that "nothing written" holds.
async function writeBackNow() {
  const handle = state.fileHandle;
  const folder = state.folderHandle;
  const bytes = readFolderFile(SAVE_NAME);
  if (!handle || !bytes) return;
  const name = handle.name;
  // Named as the program names it, whatever case the folder has.
  const refused = `${SAVE_NAME} changed since it was read (saved by the game or another program); nothing written`;
  const unchanged = async () =>
    sameBytes(new Uint8Array(await (await handle.getFile()).arrayBuffer()), state.diskBytes);
  try {
    const target = folder || handle;
    if (target.requestPermission && (await target.requestPermission({ mode: "readwrite" })) !== "granted") {
      say(`Not written back: no permission to write ${name}.`);
      return;
    }
    if (!(await unchanged())) {
      say(refused);
      return;
    }
    if (folder) {
      const existing = await entryNamed(folder, BACKUP_NAME);
      const before = existing ? new Uint8Array(await (await existing.getFile()).arrayBuffer()) : null;
      const backup = existing || (await folder.getFileHandle(BACKUP_NAME, { create: true }));
      await writeFileHandle(backup, state.diskBytes);
      if (!(await unchanged())) {
        say(await undoBackup(folder, backup, before, refused));
        return;
      }
    }
    await writeFileHandle(handle, bytes);
    state.diskBytes = bytes.slice();
    state.fileKept = true;
    say(
      folder
        ? `Written back to ${name}; the file as it was is in ${BACKUP_NAME} beside it.`
        : `Written back to ${name}.`,
    );
  } catch (err) {
    say(`Not written back to ${name}: ${err.message || err}`);
  }
}

// Puts the backup as it was before the write-back began; says what the
// folder holds if it cannot.
async function undoBackup(folder, backup, before, refused) {
  try {
    if (before) await writeFileHandle(backup, before);
    else await folder.removeEntry(backup.name);
    return refused;
  } catch (err) {
    return (
      `${SAVE_NAME} changed since it was read (saved by the game or another program); not written, ` +
      `but ${BACKUP_NAME} now holds the file as it was read (${err.message || err})`
    );
  }
}

let writingBack = false;
el.writeBack.addEventListener("click", async () => {
  if (writingBack) return;
  writingBack = true;
  try {
    await writeBackNow();
  } finally {
    writingBack = false;
  }
});
