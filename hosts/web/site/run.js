// One run of the editor on the file in its folder, and what the page
// says and offers when it ends.
import { el, say } from "./dom.js";
import { events } from "./events.js";
import { fileToDownload, refreshFiles } from "./folder.js";
import { fit } from "./picture.js";
import { forgetScreenText } from "./program.js";
import { forgetPointer } from "./pointer.js";
import { DIR, offeredNames, state } from "./state.js";
import { setTextCursor } from "./text_cursor.js";

// The module's statuses for the ends (kStatusTable in base/ends.h).
const ENDS = { 0: "quit", 1: "error", 3: "missing-file" };
const { canvas, outcome, startAgain, openAnother } = el;

export function showOutcome(shown) {
  // The program is over: no cursor waits for a key any more.
  if (shown) setTextCursor(null);
  outcome.hidden = !shown;
  canvas.classList.toggle("ended", shown);
  startAgain.hidden = !shown;
  openAnother.hidden = !shown;
}

export async function run() {
  state.running = true;
  state.ended = null;
  state.endReason = "";
  state.unsaved = false;
  events.clear();
  forgetPointer();
  forgetScreenText();
  el.intro.hidden = true;
  canvas.hidden = false;
  showOutcome(false);
  el.failureNote.hidden = true;
  el.focusNote.hidden = false;
  say(state.fileHandle ? `Editing ${state.fileHandle.name}` : `Editing ${state.fileName} in this page`);
  fit();
  canvas.focus({ preventScroll: true });
  let code = 1;
  try {
    code = await state.module.ccall("qvs_run", "number", ["string"], [DIR], { async: true });
  } catch (err) {
    console.error(err);
    state.broken = true;
  }
  state.running = false;
  state.unsaved = false; // what the program held ends with it
  events.wakeUp = null;
  events.clear();
  refreshFiles();
  state.ended = ENDS[code] || "error";
  say(endMessage());
  el.failureNote.hidden = true;
  el.focusNote.hidden = true;
  showEnd();
}

function endMessage() {
  if (state.broken) return "The editor stopped unexpectedly; reload the page to start again.";
  const { save } = offeredNames();
  const saved = fileToDownload() ? ` Download ${save} to keep the changed file.` : " Nothing was written.";
  const why = state.endReason ? ` (${state.endReason})` : "";
  switch (state.ended) {
    case "quit":
      return `The editor has ended.${saved}`;
    case "missing-file":
      return `The editor ended: the file was empty, so there was no galaxy to edit${why}.`;
    default:
      return `The editor ended after a failed operation${why}.${saved}`;
  }
}

// Over the program's last screen, dimmed: how it ended and what now.
function showEnd() {
  const written = fileToDownload();
  const { outcomeTitle, outcomeReason, outcomeNext, outcomeDownload } = el;
  if (state.broken) {
    outcomeTitle.textContent = "The editor stopped unexpectedly";
  } else if (state.ended === "quit") {
    outcomeTitle.textContent = written ? "The editor has saved the galaxy and ended" : "The editor has ended";
  } else if (state.ended === "missing-file") {
    outcomeTitle.textContent = "The file was empty: there was no galaxy to edit";
  } else {
    outcomeTitle.textContent = "The editor ended after a failed operation";
  }
  outcomeReason.textContent = state.endReason;
  outcomeReason.hidden = !state.endReason;
  const { save, backup } = offeredNames();
  let next;
  if (state.broken) next = "Reload the page to start again.";
  else if (written) {
    next =
      `Download ${save} and put it over the one in the game's folder (keep ${backup}, the file as it was, ` +
      "to go back); or start again on the file as the editor left it.";
  } else next = "Nothing was written. Start again on the same file, or open another one.";
  outcomeNext.textContent = next;
  outcomeDownload.hidden = !written;
  showOutcome(true);
  startAgain.textContent = state.broken ? "Reload the page" : "Start again";
  (written ? outcomeDownload : startAgain).focus({ preventScroll: true });
}

// A file that cannot be a saved game is not run at all: why, and the one
// way on.
export function showRefused(name, reason) {
  el.intro.hidden = true;
  canvas.hidden = true;
  el.focusNote.hidden = true;
  el.outcomeTitle.textContent = `${name} cannot be edited`;
  el.outcomeReason.textContent = reason;
  el.outcomeReason.hidden = false;
  el.outcomeNext.textContent = "Open the game's SAVE7.GAM instead.";
  el.outcomeDownload.hidden = true;
  showOutcome(true);
  startAgain.hidden = true;
  say(`${name} was not opened: ${reason}.`);
  openAnother.focus({ preventScroll: true });
}

el.outcomeDownload.addEventListener("click", () => el.downloadSave.click());

startAgain.addEventListener("click", () => {
  if (state.broken) {
    location.reload();
    return;
  }
  if (!state.running) run();
});
