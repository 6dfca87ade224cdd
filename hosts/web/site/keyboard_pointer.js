// The pointer worked from the keyboard, on the page's side. The program's
// host moves and clicks the pointer for the arrows, PageDown, PageUp,
// Enter, Space, Shift+Enter and the Menu key while the editor shows it;
// here the Keys bar gets buttons for those keys, and the place the
// pointer lands on is said in the screen's text for screen readers.
"use strict";

window.qvsKeyboardPointer = {
  // page: what the module calls; screenText: the live region; keysBar:
  // the Keys bar; sendKey(code, key, shift): queues a key down for the
  // program, as the keyboard's would be.
  attach({ page, screenText, keysBar, sendKey }) {
    page.showPointerPlace = (place) => {
      screenText.textContent = place;
    };
    for (const button of keysBar.querySelectorAll("button[data-pointer-key]")) {
      // The focus stays where it was, on the picture.
      button.addEventListener("pointerdown", (e) => e.preventDefault());
      button.addEventListener("click", () => {
        const code = button.dataset.pointerKey;
        sendKey(code, code === "Space" ? " " : code, button.hasAttribute("data-shift"));
      });
    }
  },
};
