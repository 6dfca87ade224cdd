// The editor's module: loaded with what it calls back (Module.qvsPage),
// and the site's offline copy registered once it is in.
import { el, say, showLoadError } from "./dom.js";
import { events } from "./events.js";
import { refreshFilesIfWritten } from "./folder.js";
import { showFrame, showScreen } from "./picture.js";
import { showPointerPlace } from "./keyboard_pointer.js";
import { playTone } from "./speaker.js";
import { state } from "./state.js";
import { setTextCursor } from "./text_cursor.js";

// The screen's lines as last told; the live region gets only those that
// differ, so a digit typed into an entry reads out its line, not the
// whole panel. A new screen (nothing told yet) is read whole.
let toldLines = [];

export function forgetScreenText() {
  toldLines = [];
  el.screenText.textContent = "";
}

function announce(text) {
  const lines = text.split("\n");
  const first = toldLines.length === 0;
  const changed = first ? lines : lines.filter((line, i) => line !== toldLines[i] && line.trim() !== "");
  toldLines = lines;
  if (changed.length > 0) el.screenText.textContent = changed.join("\n");
}

const qvsPage = {
  nextEvent() {
    return events.list.shift();
  },

  // Resolves once an event is queued or ms have passed; with ms < 0,
  // only on an event, so an idle page runs no code at all.
  wait(ms) {
    refreshFilesIfWritten();
    if (events.list.length > 0 && ms !== 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        events.wakeUp = null;
        resolve();
      };
      events.wakeUp = done;
      if (ms >= 0) timer = setTimeout(done, ms);
    });
  },

  showFrame,
  showScreen,
  showPointerPlace,

  // Row and column from 1; row 0 for none.
  showTextCursor(row, col, rgb) {
    setTextCursor(row > 0 ? { row, col, rgb } : null);
  },

  tone(hz, seconds) {
    playTone(hz, seconds);
  },

  // Said as the failure end begins, while its screen waits for a key.
  endReason(reason) {
    state.endReason = reason;
    el.failureNote.textContent = `The editor stopped: ${reason}. Press a key to close it.`;
    el.failureNote.hidden = false;
    say("The editor stopped after a failure.");
  },

  fileWritten(backup) {
    if (!backup) {
      state.fileWritten = true;
      state.fileKept = false;
    }
    state.filesChanged = true;
  },

  showScreenText(text) {
    announce(text);
  },

  showUnsaved(unsaved) {
    state.unsaved = unsaved;
  },
};

// The site's files kept for a start without the network
// (service-worker.js), registered once the module has loaded, so the
// worker finds every file in the browser's cache. The page waits only
// for the registration, not for the worker to be installed.
function offline() {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return Promise.resolve();
  // The worker's own script by the HTTP cache's rules: the server keeps
  // it fresh a while, so the browser's check for a new worker after the
  // page has loaded asks the network for nothing.
  const registered = navigator.serviceWorker.register("service-worker.js", { updateViaCache: "all" }).catch(() => {});
  return Promise.race([registered, new Promise((r) => setTimeout(r, 2000))]);
}

// The module's factory comes from qvsedit.js, a classic script run
// before this module.
const moduleReady = new Promise((resolve, reject) => {
  globalThis.QvseditModule({ qvsPage }).then((module) => {
    state.module = module;
    resolve();
  }, reject);
});
moduleReady.catch((err) => showLoadError(`The editor could not be loaded: ${err}`));

export const ready = moduleReady.then(offline);
