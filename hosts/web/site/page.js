// The page around the editor: puts the chosen save file into the
// module's in-memory folder, runs the program, shows its screen, passes
// it the keys and the mouse, and offers back the files it wrote.
"use strict";

(() => {
  const DIR = "/game";
  const SAVE_NAME = "SAVE7.GAM";
  const BACKUP_NAME = "SAVE7.BAK";
  // The module's statuses for the ends (kStatusTable in base/ends.h).
  const ENDS = { 0: "quit", 1: "error", 3: "missing-file" };
  const SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480;  // the 4:3 picture every mode fills
  // Event kinds as the module reads them (hosts/web/page.h).
  const KEY_DOWN = 1, MOUSE_MOVE = 2, BUTTON_DOWN = 3, BUTTON_UP = 4;
  const TONE_LEVEL = 0.18;   // the window's square wave is at about this share of full scale
  const AUDIO_KEEP_MS = 2000;  // the audio device rests after this long without a tone

  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const intro = $("intro");
  const statusLine = $("status");
  const openSave = $("open-save");
  const openSaveLabel = $("open-save-label");
  const openSample = $("open-sample");
  const downloadSave = $("download-save");
  const downloadBackup = $("download-backup");
  const writeBack = $("write-back");
  const startAgain = $("start-again");
  const openAnother = $("open-another");
  const loadError = $("load-error");
  const openFolder = $("open-folder");
  const screenText = $("screen-text");
  const failureNote = $("failure-note");
  const outcome = $("outcome");
  const outcomeTitle = $("outcome-title");
  const outcomeReason = $("outcome-reason");
  const outcomeNext = $("outcome-next");
  const outcomeDownload = $("outcome-download");
  const focusNote = $("focus-note");
  const writeBackNote = $("write-back-note");
  const keysBar = $("keys");
  const keysToggle = $("keys-toggle");
  const typeButton = $("type");
  const typeInput = $("type-input");
  const fullscreenButton = $("fullscreen");
  const confirmDialog = $("confirm");

  const state = {
    module: null,
    running: false,
    ended: null,
    broken: false,        // the module failed in a way only a reload mends
    filesChanged: false,  // the program wrote into the folder since the links were made
    fileWritten: false,   // the program has written this file since it was opened
    fileHandle: null,     // File System Access handle of SAVE7.GAM, when opened with a picker
    folderHandle: null,   // and of its folder, when opened as a game folder
    diskBytes: null,      // the file on disk as it was read or last written back
    unsaved: false,       // the program holds edits not yet written to the file
    fileKept: true,       // the written file has been downloaded or written back since
    endReason: "",        // why the program took its failure or missing-file end
    frames: 0,
  };

  // ---- What the module calls (Module.qvsPage) ------------------------
  const page = {
    events: [],
    wakeUp: null,
    frame: null,    // ImageData of the picture with the pointer
    screen: null,   // ImageData of the screen alone, for screenshot()
    cursor: null,   // the text cursor's cell and colour

    nextEvent() {
      return this.events.shift();
    },

    // Resolves once an event is queued or ms have passed; with ms < 0,
    // only on an event, so an idle page runs no code at all.
    wait(ms) {
      refreshFilesIfWritten();
      if (this.events.length > 0 && ms !== 0) return Promise.resolve();
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          this.wakeUp = null;
          resolve();
        };
        this.wakeUp = done;
        if (ms >= 0) timer = setTimeout(done, ms);
      });
    },

    // Drawn at once: the host hands over a frame only when it is about to
    // sleep, so there is at most one per wake-up.
    showFrame(bytes, width, height) {
      this.frame = copyImage(this.frame, bytes, width, height);
      draw();
    },

    showScreen(bytes, width, height) {
      this.screen = copyImage(this.screen, bytes, width, height);
    },

    // Row and column from 1; row 0 for none.
    showTextCursor(row, col, rgb) {
      this.cursor = row > 0 ? { row, col, rgb } : null;
      placeTextCursor();
    },

    tone(hz, seconds) {
      playTone(hz, seconds);
    },

    // Said as the failure end begins, while its screen waits for a key.
    endReason(reason) {
      state.endReason = reason;
      failureNote.textContent = `The editor stopped: ${reason}. Press a key to close it.`;
      failureNote.hidden = false;
      say("The editor stopped after a failure.");
    },

    fileWritten(backup) {
      if (!backup) {
        state.fileWritten = true;
        state.fileKept = false;
      }
      state.filesChanged = true;
    },

    showScreenText(text) {
      screenText.textContent = text;
    },

    showUnsaved(unsaved) {
      state.unsaved = unsaved;
    },
  };

  function copyImage(image, bytes, width, height) {
    if (!image || image.width !== width || image.height !== height) image = new ImageData(width, height);
    image.data.set(bytes);
    return image;
  }

  function queue(event) {
    const last = page.events[page.events.length - 1];
    // Only the newest of a run of moves matters to a program that polls.
    if (event.kind === MOUSE_MOVE && last && last.kind === MOUSE_MOVE) {
      page.events[page.events.length - 1] = event;
    } else {
      page.events.push(event);
    }
    if (page.wakeUp) page.wakeUp();
    blink.wake();
  }

  // ---- The picture ----------------------------------------------------
  const source = document.createElement("canvas");
  const stretch = document.createElement("canvas");
  let drawPending = false;
  let layoutScale = 1;
  let wholeScale = true;

  function scheduleDraw() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(draw);
  }

  // Also called from a frame callback, to draw again after a resize.
  function draw() {
    drawPending = false;
    const image = page.frame;
    if (!image) return;
    if (source.width !== image.width || source.height !== image.height) {
      source.width = image.width;
      source.height = image.height;
    }
    source.getContext("2d").putImageData(image, 0, 0);
    const ctx = canvas.getContext("2d");
    if (wholeScale && image.width * 3 === image.height * 4) {
      // 640x480 at a whole scale: every PC pixel a whole block of device pixels.
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(source, 0, 0, canvas.width, canvas.height);
    } else {
      // Any other size, and the 640x400 text screen at 4:3 as on a VGA
      // monitor: blown up by whole factors first, so every PC pixel stays
      // even, then brought down smoothly to the size: only edges blend.
      const kx = wholeScale ? canvas.width / image.width : Math.max(1, Math.ceil(canvas.width / image.width));
      const ky = Math.max(1, Math.ceil(canvas.height / image.height));
      if (stretch.width !== image.width * kx || stretch.height !== image.height * ky) {
        stretch.width = image.width * kx;
        stretch.height = image.height * ky;
      }
      const sctx = stretch.getContext("2d");
      sctx.imageSmoothingEnabled = false;
      sctx.drawImage(source, 0, 0, stretch.width, stretch.height);
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = "low";  // linear, as the window's F12 fill
      ctx.drawImage(stretch, 0, 0, canvas.width, canvas.height);
    }
    state.frames += 1;
    // By the next frame's start the first picture has been shown.
    if (state.frames === 1) requestAnimationFrame(() => performance.mark("qvsedit-first-frame"));
  }

  // The picture's size in device pixels for a stage of `width` x `height`
  // device pixels: the largest whole multiple of 640x480 while it leaves
  // at most a third of the largest 4:3 picture unused, else that largest
  // picture itself, filled sharply.
  function pictureSize(width, height) {
    const fill = Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT);
    const whole = Math.floor(fill);
    if (whole >= 1 && whole * whole >= (2 / 3) * fill * fill) {
      return { width: SCREEN_WIDTH * whole, height: SCREEN_HEIGHT * whole, whole: true, scale: whole };
    }
    const w = Math.max(64, Math.floor(SCREEN_WIDTH * fill));
    return { width: w, height: Math.round((w * 3) / 4), whole: false, scale: w / SCREEN_WIDTH };
  }

  function fit() {
    if (canvas.hidden) return;
    const stage = $("stage").getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const size = pictureSize(Math.floor(stage.width * dpr), Math.floor(stage.height * dpr));
    layoutScale = size.scale;
    if (wholeScale !== size.whole) {
      wholeScale = size.whole;
      scheduleDraw();
    }
    setCanvasSize(size.width, size.height, size.width / dpr, size.height / dpr);
  }

  // Centred on the stage, its corner on a whole device pixel: a canvas
  // between two device pixels would be resampled, and blur.
  function setCanvasSize(width, height, cssWidth, cssHeight) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;  // clears it: draw again
      canvas.height = height;
      scheduleDraw();
    }
    const stage = $("stage").getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const snap = (start, free) => Math.round((start + Math.max(0, free) / 2) * dpr) / dpr - start;
    canvas.style.width = `${cssWidth}px`;
    canvas.style.height = `${cssHeight}px`;
    canvas.style.left = `${snap(stage.left, stage.width - cssWidth)}px`;
    canvas.style.top = `${snap(stage.top, stage.height - cssHeight)}px`;
    placeTextCursor();
  }

  // The cursor's underline (the cell's two bottom scan lines) over the
  // canvas, on whole device pixels as the picture scales the text rows.
  const textCursor = $("text-cursor");
  const TEXT_ROWS_PIXELS = 400, CELL_WIDTH = 8, CELL_HEIGHT = 16, CURSOR_LINE = 14;
  function placeTextCursor() {
    const cursor = page.cursor;
    if (!cursor || canvas.hidden) {
      textCursor.hidden = true;
      blink.stop();
      return;
    }
    const cssPerDevice = parseFloat(canvas.style.width) / canvas.width;
    const kx = canvas.width / SCREEN_WIDTH;
    const ky = canvas.height / TEXT_ROWS_PIXELS;
    const line = (cursor.row - 1) * CELL_HEIGHT + CURSOR_LINE;
    const top = Math.round(line * ky), bottom = Math.round((line + 2) * ky);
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
  const blink = {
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
        this.rest = 0;  // resting: no blink until woken
        this.show(true);
      }, BLINK_IDLE_MS);
    },
    wake() {
      if (this.rest === 0) this.rest = null;
      if (this.timer !== null) this.restLater();
      else if (page.cursor && !textCursor.hidden) this.start();
    },
    show(lit) {
      this.lit = lit;
      textCursor.style.opacity = lit ? "1" : "0";
    },
  };
  // A tab out of sight blinks nothing.
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) blink.stop();
    else placeTextCursor();
  });

  new ResizeObserver(fit).observe($("stage"));
  // Its size in device pixels changes with browser zoom too.
  try {
    new ResizeObserver(fit).observe($("stage"), { box: "device-pixel-content-box" });
  } catch { /* not offered: the resize event and the query below still tell */ }
  window.addEventListener("resize", fit);
  // Browser zoom and a move to another screen change the device pixel
  // ratio, not always the stage's size.
  (function followPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener("change", () => {
      fit();
      followPixelRatio();
    }, { once: true });
  })();

  // Full screen for the whole page, so the keys stay at hand.
  if (document.fullscreenEnabled) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener("click", () => {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    });
    document.addEventListener("fullscreenchange", () => {
      fullscreenButton.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
      fit();
    });
  }

  // ---- Input ----------------------------------------------------------
  const buttonsDown = new Set();

  function pointAt(kind, clientX, clientY, button = 0) {
    const box = canvas.getBoundingClientRect();
    queue({ kind, x: clientX - box.left, y: clientY - box.top,
            width: box.width, height: box.height, button });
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

  // Touch: a tap is a left click where it touched, a press held for
  // LONG_PRESS_MS a right click there (held until the finger lifts); a
  // finger that wanders before that only moves the pointer.
  const LONG_PRESS_MS = 500, WANDER_PX = 12;
  let touch = null;
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse" || !state.running) return;
    e.preventDefault();  // and no mouse events made up from it
    canvas.focus({ preventScroll: true });
    if (touch) return;  // one finger at a time
    const t = { id: e.pointerId, x: e.clientX, y: e.clientY, right: false, wandered: false };
    t.timer = setTimeout(() => {
      t.timer = null;
      if (t.wandered || !state.running) return;
      t.right = true;
      pointAt(BUTTON_DOWN, t.x, t.y, 2);
    }, LONG_PRESS_MS);
    touch = t;
    try { canvas.setPointerCapture(e.pointerId); } catch { /* gone already */ }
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

  // The program takes the keyboard while the picture (or nothing) has the
  // focus; anywhere else the page's controls work as usual.
  function keysForProgram() {
    const active = document.activeElement;
    return !active || active === canvas || active === document.body;
  }

  // Keys that reload the page or go back, in the browsers' usual bindings.
  function reloadsOrGoesBack(e) {
    const command = e.ctrlKey || e.metaKey;
    return e.key === "F5" || e.key === "BrowserRefresh" || e.key === "BrowserBack" ||
           (command && !e.altKey && (e.key === "r" || e.key === "R")) ||
           (e.altKey && !command && e.key === "ArrowLeft") ||
           (e.metaKey && (e.key === "[" || e.key === "ArrowLeft"));
  }

  // A character that AltGr (or Ctrl+Alt, as Windows reports AltGr) types
  // on the user's layout: the program's, not a browser shortcut.
  function altGrCharacter(e) {
    return [...e.key].length === 1 && !e.metaKey &&
           (e.getModifierState("AltGraph") || (e.ctrlKey && e.altKey));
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
    if (!state.running || e.isComposing || e.target === typeInput) return;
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
    queue({ kind: KEY_DOWN, code: e.code, key: e.key, ctrl: false, alt: false,
            numLock: e.getModifierState("NumLock") });
  });

  // Focus to the first of the page's controls that can take it.
  function leavePicture() {
    const controls = [...document.querySelectorAll("#bar a.button, #bar button, #keys button")]
      .filter((c) => !c.hidden && c.offsetParent !== null);
    if (controls.length > 0) controls[0].focus();
    else canvas.blur();
  }

  // The key bar and the typing field send keys as a keyboard would.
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
  keysToggle.addEventListener("click", () => showKeys(keysBar.hidden));
  if (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) showKeys(true);

  // ---- The speaker ----------------------------------------------------
  const audio = { context: null, oscillator: null, restTimer: null };

  function playTone(hz, seconds) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !(hz > 0) || !(seconds > 0)) return;
    if (!audio.context) {
      try {
        audio.context = new Context();
      } catch {
        return;  // no audio here: a silent speaker
      }
    }
    const ctx = audio.context;
    if (2 * hz > ctx.sampleRate) return;
    if (ctx.state === "suspended") ctx.resume().catch(() => {});
    if (audio.oscillator) {
      try { audio.oscillator.stop(); } catch { /* already over */ }
    }
    const oscillator = new OscillatorNode(ctx, { type: "square", frequency: hz });
    const gain = new GainNode(ctx, { gain: TONE_LEVEL });
    oscillator.connect(gain).connect(ctx.destination);
    const length = Math.min(seconds, 60);
    oscillator.start();
    oscillator.stop(ctx.currentTime + length);
    audio.oscillator = oscillator;
    // An idle page keeps no audio thread rendering silence.
    clearTimeout(audio.restTimer);
    audio.restTimer = setTimeout(() => ctx.suspend().catch(() => {}), length * 1000 + AUDIO_KEEP_MS);
  }

  // ---- The in-memory folder -------------------------------------------
  function fs() {
    return state.module.FS;
  }

  function folderEntry(name) {
    const wanted = name.toUpperCase();
    const found = fs().readdir(DIR).find((n) => n.toUpperCase() === wanted);
    return found ? `${DIR}/${found}` : null;
  }

  function readFolderFile(name) {
    const path = folderEntry(name);
    return path ? fs().readFile(path) : null;
  }

  function emptyFolder() {
    const FS = fs();
    if (!FS.analyzePath(DIR).exists) FS.mkdir(DIR);
    for (const name of FS.readdir(DIR)) {
      if (name !== "." && name !== "..") FS.unlink(`${DIR}/${name}`);
    }
  }

  // A link with a file is a link; without one it is a disabled button, so
  // it is still found, and said to be unavailable.
  function setLink(link, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    if (bytes) {
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.removeAttribute("aria-disabled");
      link.removeAttribute("role");
      link.removeAttribute("tabindex");
    } else {
      link.removeAttribute("href");
      link.setAttribute("aria-disabled", "true");
      link.setAttribute("role", "button");
      link.setAttribute("tabindex", "0");
    }
  }

  function refreshFilesIfWritten() {
    if (state.filesChanged) refreshFiles();
  }

  // The links hold the files as they are now; called when the program
  // stops to wait, so never half way through a save.
  function refreshFiles() {
    state.filesChanged = false;
    setLink(downloadSave, state.fileWritten ? readFolderFile(SAVE_NAME) : null);
    const backup = readFolderFile(BACKUP_NAME);
    setLink(downloadBackup, backup);
    downloadBackup.hidden = !backup;
    const canWriteBack = Boolean(state.fileHandle && state.fileWritten);
    writeBack.hidden = !canWriteBack;
    if (state.fileHandle) writeBack.textContent = `Write back to ${state.fileHandle.name}`;
    // Only a folder has room for the backup beside the file.
    writeBackNote.hidden = !(canWriteBack && !state.folderHandle);
  }

  function forgetFiles() {
    state.fileWritten = false;
    state.filesChanged = false;
    state.fileKept = true;
    state.unsaved = false;
    setLink(downloadSave, null);
    setLink(downloadBackup, null);
    downloadBackup.hidden = true;
    writeBack.hidden = true;
    writeBackNote.hidden = true;
  }

  // Work that would be lost with the page: edits the program holds, or a
  // written file neither downloaded nor written back since.
  function unsavedWork() {
    return state.unsaved || (state.fileWritten && !state.fileKept);
  }

  window.addEventListener("beforeunload", (e) => {
    if (!unsavedWork()) return;
    e.preventDefault();
    e.returnValue = "";  // older browsers ask only with a value
  });

  downloadSave.addEventListener("click", () => {
    if (downloadSave.hasAttribute("href")) state.fileKept = true;
  });
  // Enter or Space on the disabled button does nothing, as on a button.
  downloadSave.addEventListener("keydown", (e) => {
    if (!downloadSave.hasAttribute("href") && (e.key === " " || e.key === "Enter")) e.preventDefault();
  });

  // ---- Runs -----------------------------------------------------------
  // The site's files kept for a start without the network
  // (service-worker.js), registered once the module has loaded, so the
  // worker finds every file in the browser's cache. The page waits only
  // for the registration, not for the worker to be installed.
  function offline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return Promise.resolve();
    // The worker's own script by the HTTP cache's rules: the server keeps
    // it fresh a while, so the browser's check for a new worker after the
    // page has loaded asks the network for nothing.
    const registered = navigator.serviceWorker.register("service-worker.js", { updateViaCache: "all" })
      .catch(() => {});
    return Promise.race([registered, new Promise((r) => setTimeout(r, 2000))]);
  }

  // Both scripts are deferred: the module's factory is defined by now.
  const moduleReady = new Promise((resolve, reject) => {
    QvseditModule({ qvsPage: page }).then((module) => {
      state.module = module;
      resolve();
    }, reject);
  });
  const ready = moduleReady.then(offline);
  moduleReady.catch((err) => showLoadError(`The editor could not be loaded: ${err}`));

  function showLoadError(text) {
    loadError.textContent = text;
    loadError.hidden = false;
  }

  function say(text) {
    statusLine.textContent = text;
  }

  function showOutcome(shown) {
    if (shown) {
      // The program is over: no cursor waits for a key any more.
      page.cursor = null;
      placeTextCursor();
    }
    outcome.hidden = !shown;
    canvas.classList.toggle("ended", shown);
    startAgain.hidden = !shown;
    openAnother.hidden = !shown;
  }

  async function run() {
    state.running = true;
    state.ended = null;
    state.endReason = "";
    state.unsaved = false;
    page.events = [];
    buttonsDown.clear();
    touch = null;
    intro.hidden = true;
    canvas.hidden = false;
    showOutcome(false);
    failureNote.hidden = true;
    focusNote.hidden = false;
    say(state.fileHandle ? `Editing ${state.fileHandle.name}` : "Editing SAVE7.GAM in this page");
    fit();
    canvas.focus({ preventScroll: true });
    let code = 1;
    try {
      code = await state.module.ccall("qvs_run", "number", ["string"], [DIR], { async: true });
    } catch (err) {
      console.error(err);
      state.broken = true;
    }
    state.running = false;
    state.unsaved = false;  // what the program held ends with it
    page.wakeUp = null;
    page.events = [];
    refreshFiles();
    state.ended = ENDS[code] || "error";
    say(endMessage());
    failureNote.hidden = true;
    focusNote.hidden = true;
    showEnd();
  }

  function endMessage() {
    if (state.broken) return "The editor stopped unexpectedly; reload the page to start again.";
    const saved = downloadSave.hasAttribute("href")
      ? " Download SAVE7.GAM to keep the changed file." : " Nothing was written.";
    const why = state.endReason ? ` (${state.endReason})` : "";
    switch (state.ended) {
      case "quit": return `The editor has ended.${saved}`;
      case "missing-file": return `The editor ended: the file was empty, so there was no galaxy to edit${why}.`;
      default: return `The editor ended after a failed operation${why}.${saved}`;
    }
  }

  // Over the program's last screen, dimmed: how it ended and what now.
  function showEnd() {
    const written = downloadSave.hasAttribute("href");
    if (state.broken) {
      outcomeTitle.textContent = "The editor stopped unexpectedly";
    } else if (state.ended === "quit") {
      outcomeTitle.textContent = written ? "The editor has saved the galaxy and ended" : "The editor has ended";
    } else if (state.ended === "missing-file") {
      outcomeTitle.textContent = "The file was empty: there was no galaxy to edit";
    } else {
      outcomeTitle.textContent = "The editor ended after a failed operation";
    }
    outcomeReason.textContent = state.endReason;
    outcomeReason.hidden = !state.endReason;
    let next;
    if (state.broken) next = "Reload the page to start again.";
    else if (written) {
      next = "Download SAVE7.GAM and put it over the one in the game's folder (keep SAVE7.BAK, the file as it was, " +
             "to go back); or start again on the file as the editor left it.";
    } else next = "Nothing was written. Start again on the same file, or open another one.";
    outcomeNext.textContent = next;
    outcomeDownload.hidden = !written;
    showOutcome(true);
    startAgain.textContent = state.broken ? "Reload the page" : "Start again";
    (written ? outcomeDownload : startAgain).focus({ preventScroll: true });
  }

  outcomeDownload.addEventListener("click", () => downloadSave.click());

  async function openBytes(bytes, handle, folder) {
    try {
      await ready;
    } catch {
      return;
    }
    if (state.running) return;
    state.fileHandle = handle || null;
    state.folderHandle = folder || null;
    state.diskBytes = handle ? bytes.slice() : null;
    forgetFiles();
    emptyFolder();
    // The program looks for SAVE7.GAM ignoring case; one name does for all.
    fs().writeFile(`${DIR}/${SAVE_NAME}`, bytes);
    run();
  }

  async function openFile(file, handle, folder) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (err) {
      showLoadError(`${file.name} could not be read: ${err.message || err}`);
      return;
    }
    loadError.hidden = true;
    openBytes(bytes, handle, folder);
  }

  async function openTheSample() {
    try {
      await ready;
    } catch {
      return;
    }
    if (state.running) return;
    state.fileHandle = null;
    state.folderHandle = null;
    forgetFiles();
    emptyFolder();
    if (!state.module.ccall("qvs_write_sample", "number", ["string"], [`${DIR}/${SAVE_NAME}`])) {
      showLoadError("The sample galaxy could not be made.");
      return;
    }
    run();
  }

  openSave.addEventListener("change", () => {
    const file = openSave.files[0];
    openSave.value = "";  // choosing the same file again still counts
    if (file) openFile(file);
  });

  // Where the browser lets the page write back to the file it opened, the
  // button opens it through the File System Access picker.
  openSaveLabel.addEventListener("click", async (e) => {
    if (typeof window.showOpenFilePicker !== "function") return;
    e.preventDefault();
    let handle;
    try {
      [handle] = await window.showOpenFilePicker({
        multiple: false,
        types: [{ description: "Quelvast saved game", accept: { "application/octet-stream": [".gam", ".GAM"] } }],
      });
    } catch (err) {
      if (err && err.name === "AbortError") return;
      openSave.click();  // the picker is refused here (a frame, a policy)
      return;
    }
    openFile(await handle.getFile(), handle);
  });

  // A whole game folder: the page can then put SAVE7.BAK beside the file
  // before it writes the file back.
  async function entryNamed(folder, name) {
    const wanted = name.toUpperCase();
    for await (const [entry, handle] of folder.entries()) {
      if (handle.kind === "file" && entry.toUpperCase() === wanted) return handle;
    }
    return null;
  }

  if (typeof window.showDirectoryPicker === "function") {
    openFolder.hidden = false;
    openFolder.addEventListener("click", async () => {
      let folder;
      try {
        folder = await window.showDirectoryPicker({ mode: "readwrite" });
      } catch (err) {
        if (!err || err.name !== "AbortError") showLoadError(`The folder could not be opened: ${err.message || err}`);
        return;
      }
      let handle;
      try {
        handle = await entryNamed(folder, SAVE_NAME);
      } catch (err) {
        showLoadError(`The folder ${folder.name} could not be read: ${err.message || err}`);
        return;
      }
      if (!handle) {
        showLoadError(`There is no SAVE7.GAM in ${folder.name}.`);
        return;
      }
      openFile(await handle.getFile(), handle, folder);
    });
  }

  openSample.addEventListener("click", openTheSample);

  startAgain.addEventListener("click", () => {
    if (state.broken) {
      location.reload();
      return;
    }
    if (!state.running) run();
  });

  // An in-page question, answered by one of its two buttons (Escape: no).
  function ask(text, yes) {
    $("confirm-text").textContent = text;
    $("confirm-yes").textContent = yes;
    return new Promise((resolve) => {
      const done = (answer) => {
        confirmDialog.close();
        $("confirm-yes").onclick = $("confirm-no").onclick = confirmDialog.oncancel = null;
        resolve(answer);
      };
      $("confirm-yes").onclick = () => done(true);
      $("confirm-no").onclick = () => done(false);
      confirmDialog.oncancel = (e) => {
        e.preventDefault();
        done(false);
      };
      confirmDialog.showModal();
      $("confirm-no").focus();
    });
  }

  openAnother.addEventListener("click", async () => {
    if (state.running) return;
    if (unsavedWork()) {
      const going = await ask("SAVE7.GAM was changed here but has not been downloaded or written back. " +
                              "Open another file, and lose it?", "Open another file");
      if (!going) return;
    }
    showOutcome(false);
    canvas.hidden = true;
    placeTextCursor();
    intro.hidden = false;
    screenText.textContent = "";
    forgetFiles();
    say("");
  });

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  async function writeFileHandle(handle, bytes) {
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
  }

  // Before SAVE7.GAM is replaced it must still be, byte for byte, the
  // file that was read: else the game (or another program) saved it
  // meanwhile, and writing would undo that. With the folder at hand the
  // file as it was goes to SAVE7.BAK first, and is checked again after.
  async function writeBackNow() {
    const handle = state.fileHandle;
    const folder = state.folderHandle;
    const bytes = readFolderFile(SAVE_NAME);
    if (!handle || !bytes) return;
    const name = handle.name;
    // Named as the program names it, whatever case the folder has.
    const refused = `${SAVE_NAME} changed since it was read (saved by the game or another program); nothing written`;
    const unchanged = async () => sameBytes(new Uint8Array(await (await handle.getFile()).arrayBuffer()),
                                            state.diskBytes);
    try {
      const target = folder || handle;
      if (target.requestPermission &&
          (await target.requestPermission({ mode: "readwrite" })) !== "granted") {
        say(`Not written back: no permission to write ${name}.`);
        return;
      }
      if (!(await unchanged())) {
        say(refused);
        return;
      }
      if (folder) {
        const backup = (await entryNamed(folder, BACKUP_NAME)) ||
                       (await folder.getFileHandle(BACKUP_NAME, { create: true }));
        await writeFileHandle(backup, state.diskBytes);
        if (!(await unchanged())) {
          say(refused);
          return;
        }
      }
      await writeFileHandle(handle, bytes);
      state.diskBytes = bytes.slice();
      state.fileKept = true;
      say(folder ? `Written back to ${name}; the file as it was is in ${BACKUP_NAME} beside it.`
                 : `Written back to ${name}.`);
    } catch (err) {
      say(`Not written back to ${name}: ${err.message || err}`);
    }
  }

  let writingBack = false;
  writeBack.addEventListener("click", async () => {
    if (writingBack) return;
    writingBack = true;
    try {
      await writeBackNow();
    } finally {
      writingBack = false;
    }
  });

  // A file dropped anywhere opens as the save file; while the editor runs
  // a drop is refused, and never left to the browser to open.
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    e.dataTransfer.dropEffect = state.running ? "none" : "copy";
    document.body.classList.toggle("dragging", !state.running);
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
  document.addEventListener("drop", async (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    const file = e.dataTransfer.files[0];
    if (!file) return;
    if (state.running) {
      say("The editor is running: end it (Q, S or 5) before opening another file.");
      return;
    }
    if (unsavedWork() && !(await ask("SAVE7.GAM was changed here but has not been downloaded or written " +
                                     "back. Open the dropped file, and lose it?", "Open the dropped file"))) return;
    openFile(file);
  });

  // For tests and scripts.
  window.qvsedit = {
    get ended() { return state.ended; },
    get running() { return state.running; },
    get frames() { return state.frames; },
    get scale() { return layoutScale; },
    get unsavedWork() { return unsavedWork(); },
    ready,
    // The PC's screen without the pointer, as qvsedit-run --png makes it.
    screenshot() {
      const image = page.screen;
      if (!image) return null;
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      c.getContext("2d").putImageData(image, 0, 0);
      return c.toDataURL("image/png");
    },
    savedFile() {
      if (!state.module) return null;
      return readFolderFile(SAVE_NAME);
    },
  };

  // index.html#sample opens the sample galaxy at once.
  if (location.hash === "#sample") openTheSample();
})();
