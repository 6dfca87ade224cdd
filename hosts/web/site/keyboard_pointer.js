// The pointer worked from the keyboard, on the page's side. The program's
// host moves and clicks the pointer for the arrows, PageDown, PageUp,
// Enter, Space, Shift+Enter and the Menu key while the editor shows it;
// here the Keys bar gets buttons for those keys, and the place the
// pointer lands on is said in the screen's text for screen readers.
import { el } from "./dom.js";
import { KEY_DOWN, queue } from "./events.js";
import { state } from "./state.js";

// Called by the program's host when the pointer lands on something new;
// the name stands in the live region until the screen next changes.
export function showPointerPlace(place) {
  el.screenText.textContent = place;
}

for (const button of el.keysBar.querySelectorAll("button[data-pointer-key]")) {
  // The focus stays where it was, on the picture.
  button.addEventListener("pointerdown", (e) => e.preventDefault());
  button.addEventListener("click", () => {
    if (!state.running) return;
    const code = button.dataset.pointerKey;
    const key = code === "Space" ? " " : code;
    queue({
      kind: KEY_DOWN,
      code,
      key,
      ctrl: false,
      alt: false,
      numLock: false,
      shift: button.hasAttribute("data-shift"),
    });
  });
}
