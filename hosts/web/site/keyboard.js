// The keyboard, passed to the program while the picture has the focus;
// keys that would throw unsaved work away are held back.
import { el } from "./dom.js";
import { KEY_DOWN, queue } from "./events.js";
import { unsavedWork } from "./folder.js";
import { state } from "./state.js";

const canvas = el.canvas;

// The program takes the keyboard while the picture (or nothing) has the
// focus; anywhere else the page's controls work as usual.
function keysForProgram() {
  const active = document.activeElement;
  return !active || active === canvas || active === document.body;
}

// Keys that reload the page or go back, in the browsers' usual bindings.
function reloadsOrGoesBack(e) {
  const command = e.ctrlKey || e.metaKey;
  return (
    e.key === "F5" ||
    e.key === "BrowserRefresh" ||
    e.key === "BrowserBack" ||
    (command && !e.altKey && (e.key === "r" || e.key === "R")) ||
    (e.altKey && !command && e.key === "ArrowLeft") ||
    (e.metaKey && (e.key === "[" || e.key === "ArrowLeft"))
  );
}

// A character that AltGr (or Ctrl+Alt, as Windows reports AltGr) types
// on the user's layout: the program's, not a browser shortcut.
function altGrCharacter(e) {
  return [...e.key].length === 1 && !e.metaKey && (e.getModifierState("AltGraph") || (e.ctrlKey && e.altKey));
}

const BROWSER_KEYS = new Set(["F5", "F6", "F11", "F12"]);

window.addEventListener("keydown", (e) => {
  if (reloadsOrGoesBack(e)) {
    // Unsaved work is not thrown away by a key, also once the program
    // has ended; the question of beforeunload covers the browser's
    // other ways out.
    if (unsavedWork()) e.preventDefault();
    return;
  }
  if (!state.running || e.isComposing || e.target === el.typeInput) return;
  if (!keysForProgram()) return;
  // A key the program never reads (DOS gives two characters for it):
  // the way out of the picture to the page's buttons.
  if (e.key === "Tab" && e.shiftKey) {
    e.preventDefault();
    leavePicture();
    return;
  }
  const altGr = altGrCharacter(e);
  if (!altGr && (e.ctrlKey || e.altKey || e.metaKey)) return;
  if (BROWSER_KEYS.has(e.key)) return;
  e.preventDefault();
  queue({
    kind: KEY_DOWN,
    code: e.code,
    key: e.key,
    ctrl: false,
    alt: false,
    numLock: e.getModifierState("NumLock"),
    shift: e.shiftKey,
    repeat: e.repeat,
  });
});

// Focus to the first of the page's controls that can take it.
function leavePicture() {
  const controls = [...document.querySelectorAll("#bar a.button, #bar button, #keys button")].filter(
    (c) => !c.hidden && c.offsetParent !== null,
  );
  if (controls.length > 0) controls[0].focus();
  else canvas.blur();
}
