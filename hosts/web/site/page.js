// The page around the editor: puts the chosen save file into the
// module's in-memory folder, runs the program, shows its screen, passes
// it the keys and the mouse, and offers back the files it wrote. Each of
// those jobs is a module of its own; this one starts them all.
import { readFolderFile, unsavedWork } from "./folder.js";
import "./key_bar.js";
import "./keyboard.js";
import { openTheSample } from "./open.js";
import { picture, screenshot } from "./picture.js";
import "./pointer.js";
import { ready } from "./program.js";
import { SAVE_NAME, state } from "./state.js";

// For tests and scripts.
window.qvsedit = {
  get ended() {
    return state.ended;
  },
  get running() {
    return state.running;
  },
  get frames() {
    return state.frames;
  },
  get scale() {
    return picture.scale;
  },
  get unsavedWork() {
    return unsavedWork();
  },
  ready,
  // The PC's screen without the pointer, as qvsedit-run --png makes it.
  screenshot,
  savedFile() {
    if (!state.module) return null;
    return readFolderFile(SAVE_NAME);
  },
};

// index.html#sample opens the sample galaxy at once.
if (location.hash === "#sample") openTheSample();
