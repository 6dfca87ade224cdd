// The bar of keys under the picture and the typing field, for screens
// without a keyboard, which send keys as a keyboard would; and the Keys
// and Full screen buttons.
import { el } from "./dom.js";
import { KEY_DOWN, queue } from "./events.js";
import { fit } from "./picture.js";
import { state } from "./state.js";

const { keysBar, keysToggle, typeButton, typeInput, fullscreenButton } = el;

function keyFor(name) {
  if (/^[0-9]$/.test(name)) return { code: `Digit${name}`, key: name };
  if (/^[a-z]$/i.test(name)) return { code: `Key${name.toUpperCase()}`, key: name };
  if (name === " ") return { code: "Space", key: " " };
  if (name.length > 1) return { code: name, key: name };
  return { code: "", key: name };
}

function sendKey(name) {
  if (!state.running) return;
  const { code, key } = keyFor(name);
  queue({ kind: KEY_DOWN, code, key, ctrl: false, alt: false, numLock: false });
}

for (const button of keysBar.querySelectorAll("button[data-key]")) {
  // The focus stays where it was, on the picture.
  button.addEventListener("pointerdown", (e) => e.preventDefault());
  button.addEventListener("click", () => sendKey(button.dataset.key));
}

// A text field raises the device's keyboard; what is typed into it goes
// to the program key by key, and the field itself stays empty.
typeButton.addEventListener("click", () => {
  typeInput.hidden = false;
  typeInput.value = "";
  typeInput.focus();
});
typeInput.addEventListener("keydown", (e) => {
  if (e.isComposing) return;
  if (e.key === "Enter" || e.key === "Backspace" || e.key === "Escape") {
    e.preventDefault();
    sendKey(e.key);
  }
});
typeInput.addEventListener("input", (e) => {
  if (e.isComposing) return;
  if (e.inputType === "deleteContentBackward") sendKey("Backspace");
  else if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") sendKey("Enter");
  else for (const c of typeInput.value) sendKey(c);
  typeInput.value = "";
});
typeInput.addEventListener("compositionend", () => {
  for (const c of typeInput.value) sendKey(c);
  typeInput.value = "";
});
typeInput.addEventListener("blur", () => {
  typeInput.hidden = true;
});

// The key bar: shown at once on touch screens, and by the Keys button
// anywhere.
function showKeys(shown) {
  keysBar.hidden = !shown;
  keysToggle.setAttribute("aria-pressed", String(shown));
  document.body.classList.toggle("keys-shown", shown);
  fit();
}
// After the bar's own buttons the keys go to the program again, as after
// the key bar's: the button keeps no focus to take them.
function backToPicture() {
  if (state.running) el.canvas.focus({ preventScroll: true });
}

keysToggle.addEventListener("click", () => {
  showKeys(keysBar.hidden);
  backToPicture();
});
if (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) showKeys(true);

// Full screen for the whole page, so the keys stay at hand.
if (document.fullscreenEnabled) {
  fullscreenButton.hidden = false;
  fullscreenButton.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
    backToPicture();
  });
  document.addEventListener("fullscreenchange", () => {
    fullscreenButton.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
    fit();
  });
}
