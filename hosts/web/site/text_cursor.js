// The text cursor's underline (the cell's two bottom scan lines) over the
// canvas, on whole device pixels as the picture scales the text rows, and
// its blink.
import { el } from "./dom.js";

const SCREEN_WIDTH = 640;
const TEXT_ROWS_PIXELS = 400;
const CELL_WIDTH = 8;
const CELL_HEIGHT = 16;
const CURSOR_LINE = 14;

// The cell (row and column from 1) and colour the program last gave; null
// for none.
let cursor = null;

export function setTextCursor(shown) {
  cursor = shown;
  placeTextCursor();
}

export function placeTextCursor() {
  const { canvas, textCursor } = el;
  if (!cursor || canvas.hidden) {
    textCursor.hidden = true;
    blink.stop();
    return;
  }
  const cssPerDevice = parseFloat(canvas.style.width) / canvas.width;
  const kx = canvas.width / SCREEN_WIDTH;
  const ky = canvas.height / TEXT_ROWS_PIXELS;
  const line = (cursor.row - 1) * CELL_HEIGHT + CURSOR_LINE;
  const top = Math.round(line * ky);
  const bottom = Math.round((line + 2) * ky);
  const left = Math.round((cursor.col - 1) * CELL_WIDTH * kx);
  const right = Math.round(cursor.col * CELL_WIDTH * kx);
  textCursor.style.left = `${parseFloat(canvas.style.left) + left * cssPerDevice}px`;
  textCursor.style.top = `${parseFloat(canvas.style.top) + top * cssPerDevice}px`;
  textCursor.style.width = `${(right - left) * cssPerDevice}px`;
  textCursor.style.height = `${(bottom - top) * cssPerDevice}px`;
  textCursor.style.background = `#${cursor.rgb.toString(16).padStart(6, "0")}`;
  textCursor.hidden = false;
  blink.start();
}

// The VGA cursor's blink: lit for 8 frames of the 70 Hz text mode, dark
// for 8. A timer that flips it 8.75 times a second makes the browser
// draw that often; an animation, even a stepped one, redraws the page
// at the display's full rate. Its own layer: a flip repaints nothing.
// Each drawn frame still costs the browser some 3 % of a core, so after
// BLINK_IDLE_MS without input the cursor rests, lit, as desktop text
// cursors do, and blinks again at the next key, click or move.
const BLINK_MS = (8 * 1000) / 70;
const BLINK_IDLE_MS = 10000;
export const blink = {
  timer: null,
  rest: null,
  lit: true,
  start() {
    if (this.timer !== null || this.rest === 0 || document.hidden) return;
    this.show(true);
    this.timer = setInterval(() => this.show(!this.lit), BLINK_MS);
    this.restLater();
  },
  stop() {
    if (this.timer !== null) clearInterval(this.timer);
    if (this.rest) clearTimeout(this.rest);
    this.timer = null;
    this.rest = null;
  },
  restLater() {
    if (this.rest) clearTimeout(this.rest);
    this.rest = setTimeout(() => {
      this.stop();
      this.rest = 0; // resting: no blink until woken
      this.show(true);
    }, BLINK_IDLE_MS);
  },
  wake() {
    if (this.rest === 0) this.rest = null;
    if (this.timer !== null) this.restLater();
    else if (cursor && !el.textCursor.hidden) this.start();
  },
  show(lit) {
    this.lit = lit;
    el.textCursor.style.opacity = lit ? "1" : "0";
  },
};

// A tab out of sight blinks nothing.
document.addEventListener("visibilitychange", () => {
  if (document.hidden) blink.stop();
  else placeTextCursor();
});
