// An in-page question, answered by one of its two buttons (Escape: no).
import { el } from "./dom.js";

export function ask(text, yes, no = "Keep this one") {
  const { confirm, confirmText, confirmYes, confirmNo } = el;
  confirmText.textContent = text;
  confirmYes.textContent = yes;
  confirmNo.textContent = no;
  return new Promise((resolve) => {
    const done = (answer) => {
      confirm.close();
      confirmYes.onclick = confirmNo.onclick = confirm.oncancel = null;
      resolve(answer);
    };
    confirmYes.onclick = () => done(true);
    confirmNo.onclick = () => done(false);
    confirm.oncancel = (e) => {
      e.preventDefault();
      done(false);
    };
    confirm.showModal();
    confirmNo.focus();
  });
}
