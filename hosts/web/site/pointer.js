// The mouse and touch on the picture, passed to the program as its mouse.
import { el } from "./dom.js";
import { BUTTON_DOWN, BUTTON_UP, MOUSE_MOVE, queue } from "./events.js";
import { state } from "./state.js";

const canvas = el.canvas;
const buttonsDown = new Set();

// Touch: a tap is a left click where it touched, a press held for
// LONG_PRESS_MS a right click there (held until the finger lifts); a
// finger that wanders before that only moves the pointer.
const LONG_PRESS_MS = 500;
const WANDER_PX = 12;
let touch = null;

// A new run starts with no button held and no finger down.
export function forgetPointer() {
  buttonsDown.clear();
  touch = null;
}

function pointAt(kind, clientX, clientY, button = 0) {
  const box = canvas.getBoundingClientRect();
  queue({ kind, x: clientX - box.left, y: clientY - box.top, width: box.width, height: box.height, button });
}

function mouseEvent(kind, e, button = 0) {
  pointAt(kind, e.clientX, e.clientY, button);
}

canvas.addEventListener("mousemove", (e) => {
  if (state.running) mouseEvent(MOUSE_MOVE, e);
});
canvas.addEventListener("mousedown", (e) => {
  if (!state.running) return;
  e.preventDefault();
  canvas.focus({ preventScroll: true });
  buttonsDown.add(e.button);
  mouseEvent(BUTTON_DOWN, e, e.button);
});
// Held buttons are followed off the canvas, as a window captures them.
window.addEventListener("mousemove", (e) => {
  if (state.running && buttonsDown.size > 0 && e.target !== canvas) mouseEvent(MOUSE_MOVE, e);
});
window.addEventListener("mouseup", (e) => {
  if (!buttonsDown.delete(e.button)) return;
  if (state.running) mouseEvent(BUTTON_UP, e, e.button);
});
canvas.addEventListener("contextmenu", (e) => e.preventDefault());

canvas.addEventListener("pointerdown", (e) => {
  if (e.pointerType === "mouse" || !state.running) return;
  e.preventDefault(); // and no mouse events made up from it
  canvas.focus({ preventScroll: true });
  if (touch) return; // one finger at a time
  const t = { id: e.pointerId, x: e.clientX, y: e.clientY, right: false, wandered: false };
  t.timer = setTimeout(() => {
    t.timer = null;
    if (t.wandered || !state.running) return;
    t.right = true;
    pointAt(BUTTON_DOWN, t.x, t.y, 2);
  }, LONG_PRESS_MS);
  touch = t;
  try {
    canvas.setPointerCapture(e.pointerId);
  } catch {
    // gone already
  }
  pointAt(MOUSE_MOVE, t.x, t.y);
});
canvas.addEventListener("pointermove", (e) => {
  if (!touch || e.pointerId !== touch.id || !state.running) return;
  if (Math.hypot(e.clientX - touch.x, e.clientY - touch.y) > WANDER_PX) touch.wandered = true;
  if (touch.wandered || touch.right) pointAt(MOUSE_MOVE, e.clientX, e.clientY);
});
function touchEnds(e, cancelled) {
  if (!touch || e.pointerId !== touch.id) return;
  const t = touch;
  touch = null;
  if (t.timer !== null) clearTimeout(t.timer);
  if (!state.running) return;
  if (t.right) {
    pointAt(BUTTON_UP, e.clientX, e.clientY, 2);
  } else if (!t.wandered && !cancelled) {
    pointAt(BUTTON_DOWN, t.x, t.y, 0);
    pointAt(BUTTON_UP, t.x, t.y, 0);
  }
}
canvas.addEventListener("pointerup", (e) => touchEnds(e, false));
canvas.addEventListener("pointercancel", (e) => touchEnds(e, true));
