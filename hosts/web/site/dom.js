// The page's elements, found once, and its one status line.
export const $ = (id) => document.getElementById(id);

export const el = {
  canvas: $("screen"),
  stage: $("stage"),
  intro: $("intro"),
  status: $("status"),
  openSave: $("open-save"),
  openSaveLabel: $("open-save-label"),
  openSample: $("open-sample"),
  downloadSave: $("download-save"),
  downloadBackup: $("download-backup"),
  writeBack: $("write-back"),
  startAgain: $("start-again"),
  openAnother: $("open-another"),
  loadError: $("load-error"),
  openFolder: $("open-folder"),
  screenText: $("screen-text"),
  failureNote: $("failure-note"),
  outcome: $("outcome"),
  outcomeTitle: $("outcome-title"),
  outcomeReason: $("outcome-reason"),
  outcomeNext: $("outcome-next"),
  outcomeDownload: $("outcome-download"),
  focusNote: $("focus-note"),
  writeBackNote: $("write-back-note"),
  keysBar: $("keys"),
  keysToggle: $("keys-toggle"),
  typeButton: $("type"),
  typeInput: $("type-input"),
  fullscreenButton: $("fullscreen"),
  textCursor: $("text-cursor"),
  confirm: $("confirm"),
  confirmText: $("confirm-text"),
  confirmYes: $("confirm-yes"),
  confirmNo: $("confirm-no"),
  choose: $("choose"),
  chooseText: $("choose-text"),
  chooseFiles: $("choose-files"),
  chooseNone: $("choose-none"),
};

export function say(text) {
  el.status.textContent = text;
}

export function showLoadError(text) {
  el.loadError.textContent = text;
  el.loadError.hidden = false;
}
