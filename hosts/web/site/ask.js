// In-page questions: one answered yes or no, one by a choice of names.
import { el } from "./dom.js";

// Answered by one of its two buttons (Escape: no).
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

// Resolves to the index of the name chosen, or -1 for none (Escape too).
export function choose(text, names) {
  const { choose: dialog, chooseText, chooseFiles, chooseNone } = el;
  chooseText.textContent = text;
  chooseFiles.replaceChildren();
  return new Promise((resolve) => {
    const done = (index) => {
      dialog.close();
      chooseNone.onclick = dialog.oncancel = null;
      chooseFiles.replaceChildren();
      resolve(index);
    };
    names.forEach((name, index) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = name;
      button.onclick = () => done(index);
      chooseFiles.append(button);
    });
    chooseNone.onclick = () => done(-1);
    dialog.oncancel = (e) => {
      e.preventDefault();
      done(-1);
    };
    dialog.showModal();
    chooseFiles.firstElementChild?.focus();
  });
}
