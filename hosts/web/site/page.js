// The page around the editor: puts the chosen save file into the
// module's in-memory folder, runs the program, shows its screen, passes
// it the keys and the mouse, and offers back the files it wrote.
"use strict";

(() => {
  const DIR = "/game";
  const SAVE_NAME = "SAVE7.GAM";
  const BACKUP_NAME = "SAVE7.BAK";
  const ENDS = ["quit", "error", "missing-file"];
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

  const state = {
    module: null,
    running: false,
    ended: null,
    broken: false,        // the module failed in a way only a reload mends
    filesChanged: false,  // the program wrote into the folder since the links were made
    fileWritten: false,   // the program has written this file since it was opened
    fileHandle: null,     // File System Access handle, when opened with its picker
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

    endReason(reason) {
      state.endReason = reason;
    },

    fileWritten(backup) {
      if (!backup) state.fileWritten = true;
      state.filesChanged = true;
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
  }

  // ---- The picture ----------------------------------------------------
  const source = document.createElement("canvas");
  const stretch = document.createElement("canvas");
  let drawPending = false;
  let layoutScale = 1;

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
    if (image.width * 3 === image.height * 4) {
      // 640x480: every PC pixel becomes a whole block of device pixels.
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(source, 0, 0, canvas.width, canvas.height);
    } else {
      // The 640x400 text screen fills the same 4:3 picture, as on a VGA
      // monitor: blown up by whole factors first, so every PC pixel stays
      // even, then brought down smoothly to the height.
      const kx = Math.max(1, Math.round(canvas.width / image.width));
      const ky = Math.max(1, Math.ceil(canvas.height / image.height));
      if (stretch.width !== image.width * kx || stretch.height !== image.height * ky) {
        stretch.width = image.width * kx;
        stretch.height = image.height * ky;
      }
      const sctx = stretch.getContext("2d");
      sctx.imageSmoothingEnabled = false;
      sctx.drawImage(source, 0, 0, stretch.width, stretch.height);
      ctx.imageSmoothingEnabled = true;
      ctx.drawImage(stretch, 0, 0, canvas.width, canvas.height);
    }
    state.frames += 1;
    // By the next frame's start the first picture has been shown.
    if (state.frames === 1) requestAnimationFrame(() => performance.mark("qvsedit-first-frame"));
  }

  // The largest whole number of device pixels per PC pixel that fits the
  // stage; below one, the picture shrinks to fit as best it can.
  function fit() {
    if (canvas.hidden) return;
    const stage = $("stage").getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const scale = Math.floor(Math.min((stage.width * dpr) / SCREEN_WIDTH,
                                      (stage.height * dpr) / SCREEN_HEIGHT));
    if (scale >= 1) {
      layoutScale = scale;
      setCanvasSize(SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                    (SCREEN_WIDTH * scale) / dpr, (SCREEN_HEIGHT * scale) / dpr);
    } else {
      const f = Math.max(0.1, Math.min(stage.width / SCREEN_WIDTH, stage.height / SCREEN_HEIGHT));
      layoutScale = f * dpr;
      setCanvasSize(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH * f, SCREEN_HEIGHT * f);
    }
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
      return;
    }
    const cssPerDevice = parseFloat(canvas.style.width) / canvas.width;
    const kx = canvas.width / SCREEN_WIDTH;
    const ky = canvas.height / TEXT_ROWS_PIXELS;
    const line = (cursor.row - 1) * CELL_HEIGHT + CURSOR_LINE;
    const top = Math.round(line * ky), bottom = Math.round((line + 2) * ky);
    textCursor.style.left = `${parseFloat(canvas.style.left) + (cursor.col - 1) * CELL_WIDTH * kx * cssPerDevice}px`;
    textCursor.style.top = `${parseFloat(canvas.style.top) + top * cssPerDevice}px`;
    textCursor.style.width = `${CELL_WIDTH * kx * cssPerDevice}px`;
    textCursor.style.height = `${(bottom - top) * cssPerDevice}px`;
    textCursor.style.background = `#${cursor.rgb.toString(16).padStart(6, "0")}`;
    textCursor.hidden = false;
  }

  new ResizeObserver(fit).observe($("stage"));
  window.addEventListener("resize", fit);

  // ---- Input ----------------------------------------------------------
  const buttonsDown = new Set();

  function mouseEvent(kind, e, button = 0) {
    const box = canvas.getBoundingClientRect();
    queue({ kind, x: e.clientX - box.left, y: e.clientY - box.top,
            width: box.width, height: box.height, button });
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

  window.addEventListener("keydown", (e) => {
    if (!state.running || e.isComposing) return;
    // Left to the browser: its own shortcuts and full screen.
    if (e.metaKey || e.key === "F11" || e.key === "F12" || (e.ctrlKey && e.shiftKey)) return;
    e.preventDefault();
    queue({ kind: KEY_DOWN, code: e.code, key: e.key, ctrl: e.ctrlKey, alt: e.altKey,
            numLock: e.getModifierState("NumLock") });
  });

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

  function setLink(link, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    if (bytes) {
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.removeAttribute("aria-disabled");
    } else {
      link.removeAttribute("href");
      link.setAttribute("aria-disabled", "true");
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
    writeBack.hidden = !(state.fileHandle && state.fileWritten);
    if (state.fileHandle) writeBack.textContent = `Write back to ${state.fileHandle.name}`;
  }

  function forgetFiles() {
    state.fileWritten = false;
    state.filesChanged = false;
    setLink(downloadSave, null);
    setLink(downloadBackup, null);
    downloadBackup.hidden = true;
    writeBack.hidden = true;
  }

  // ---- Runs -----------------------------------------------------------
  // Both scripts are deferred: the module's factory is defined by now.
  const ready = new Promise((resolve, reject) => {
    QvseditModule({ qvsPage: page }).then((module) => {
      state.module = module;
      resolve();
    }, reject);
  });
  ready.catch((err) => showLoadError(`The editor could not be loaded: ${err}`));

  function showLoadError(text) {
    loadError.textContent = text;
    loadError.hidden = false;
  }

  function say(text) {
    statusLine.textContent = text;
  }

  async function run() {
    state.running = true;
    state.ended = null;
    state.endReason = "";
    page.events = [];
    buttonsDown.clear();
    intro.hidden = true;
    canvas.hidden = false;
    startAgain.hidden = true;
    openAnother.hidden = true;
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
    page.wakeUp = null;
    page.events = [];
    refreshFiles();
    state.ended = ENDS[code] || "error";
    say(endMessage());
    startAgain.hidden = false;
    openAnother.hidden = false;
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

  async function openBytes(bytes, handle) {
    try {
      await ready;
    } catch {
      return;
    }
    if (state.running) return;
    state.fileHandle = handle || null;
    forgetFiles();
    emptyFolder();
    // The program looks for SAVE7.GAM ignoring case; one name does for all.
    fs().writeFile(`${DIR}/${SAVE_NAME}`, bytes);
    run();
  }

  async function openFile(file, handle) {
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (err) {
      showLoadError(`${file.name} could not be read: ${err.message || err}`);
      return;
    }
    loadError.hidden = true;
    openBytes(bytes, handle);
  }

  async function openTheSample() {
    try {
      await ready;
    } catch {
      return;
    }
    if (state.running) return;
    state.fileHandle = null;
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
      [handle] = await window.showOpenFilePicker({ multiple: false });
    } catch (err) {
      if (err && err.name === "AbortError") return;
      openSave.click();  // the picker is refused here (a frame, a policy)
      return;
    }
    openFile(await handle.getFile(), handle);
  });

  openSample.addEventListener("click", openTheSample);

  startAgain.addEventListener("click", () => {
    if (state.broken) {
      location.reload();
      return;
    }
    if (!state.running) run();
  });

  openAnother.addEventListener("click", () => {
    if (state.running) return;
    canvas.hidden = true;
    placeTextCursor();
    intro.hidden = false;
    startAgain.hidden = true;
    openAnother.hidden = true;
    say("");
  });

  writeBack.addEventListener("click", async () => {
    const handle = state.fileHandle;
    const bytes = readFolderFile(SAVE_NAME);
    if (!handle || !bytes) return;
    try {
      if (handle.requestPermission &&
          (await handle.requestPermission({ mode: "readwrite" })) !== "granted") {
        say(`Not written back: no permission to write ${handle.name}.`);
        return;
      }
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      say(`Written back to ${handle.name}.`);
    } catch (err) {
      say(`Not written back to ${handle.name}: ${err.message || err}`);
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
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    document.body.classList.remove("dragging");
    const file = e.dataTransfer.files[0];
    if (!file) return;
    if (state.running) {
      say("The editor is running: end it (Q, S or 5) before opening another file.");
      return;
    }
    openFile(file);
  });

  // For tests and scripts.
  window.qvsedit = {
    get ended() { return state.ended; },
    get running() { return state.running; },
    get frames() { return state.frames; },
    get scale() { return layoutScale; },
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
