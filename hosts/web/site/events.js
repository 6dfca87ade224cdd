// The queue of input events the program takes one by one, and the wake-up
// of a program that sleeps until the next one.
import { blink } from "./text_cursor.js";

// Event kinds as the module reads them (hosts/web/page.h).
export const KEY_DOWN = 1;
export const MOUSE_MOVE = 2;
export const BUTTON_DOWN = 3;
export const BUTTON_UP = 4;

export const events = {
  list: [],
  wakeUp: null,

  clear() {
    this.list = [];
  },
};

export function queue(event) {
  const list = events.list;
  const last = list[list.length - 1];
  // Only the newest of a run of moves matters to a program that polls.
  if (event.kind === MOUSE_MOVE && last && last.kind === MOUSE_MOVE) {
    list[list.length - 1] = event;
  } else {
    list.push(event);
  }
  if (events.wakeUp) events.wakeUp();
  blink.wake();
}
