// The program's picture on the canvas: sized to the stage by whole
// scales where it can, drawn from the frames the program hands over.
import { el } from "./dom.js";
import { state } from "./state.js";
import { placeTextCursor } from "./text_cursor.js";

const SCREEN_WIDTH = 640; // the 4:3 picture every mode fills
const SCREEN_HEIGHT = 480;

const source = document.createElement("canvas");
const stretch = document.createElement("canvas");
let drawPending = false;
let wholeScale = true;

export const picture = {
  frame: null, // ImageData of the picture with the pointer
  screen: null, // ImageData of the screen alone, for screenshot()
  scale: 1,
};

function copyImage(image, bytes, width, height) {
  if (!image || image.width !== width || image.height !== height) image = new ImageData(width, height);
  image.data.set(bytes);
  return image;
}

// Drawn at once: the host hands over a frame only when it is about to
// sleep, so there is at most one per wake-up.
export function showFrame(bytes, width, height) {
  picture.frame = copyImage(picture.frame, bytes, width, height);
  draw();
}

export function showScreen(bytes, width, height) {
  picture.screen = copyImage(picture.screen, bytes, width, height);
}

// The PC's screen without the pointer, as a PNG data URL.
export function screenshot() {
  const image = picture.screen;
  if (!image) return null;
  const c = document.createElement("canvas");
  c.width = image.width;
  c.height = image.height;
  c.getContext("2d").putImageData(image, 0, 0);
  return c.toDataURL("image/png");
}

function scheduleDraw() {
  if (drawPending) return;
  drawPending = true;
  requestAnimationFrame(draw);
}

// Also called from a frame callback, to draw again after a resize.
function draw() {
  drawPending = false;
  const image = picture.frame;
  if (!image) return;
  const canvas = el.canvas;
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
    ctx.imageSmoothingQuality = "low"; // linear, as the window's F12 fill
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

export function fit() {
  if (el.canvas.hidden) return;
  const stage = el.stage.getBoundingClientRect();
  const dpr = window.devicePixelRatio || 1;
  const size = pictureSize(Math.floor(stage.width * dpr), Math.floor(stage.height * dpr));
  picture.scale = size.scale;
  if (wholeScale !== size.whole) {
    wholeScale = size.whole;
    scheduleDraw();
  }
  setCanvasSize(size.width, size.height, size.width / dpr, size.height / dpr);
}

// Centred on the stage, its corner on a whole device pixel: a canvas
// between two device pixels would be resampled, and blur.
function setCanvasSize(width, height, cssWidth, cssHeight) {
  const canvas = el.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width; // clears it: draw again
    canvas.height = height;
    scheduleDraw();
  }
  const stage = el.stage.getBoundingClientRect();
  const dpr = window.devicePixelRatio || 1;
  const snap = (start, free) => Math.round((start + Math.max(0, free) / 2) * dpr) / dpr - start;
  canvas.style.width = `${cssWidth}px`;
  canvas.style.height = `${cssHeight}px`;
  canvas.style.left = `${snap(stage.left, stage.width - cssWidth)}px`;
  canvas.style.top = `${snap(stage.top, stage.height - cssHeight)}px`;
  placeTextCursor();
}

new ResizeObserver(fit).observe(el.stage);
// Its size in device pixels changes with browser zoom too.
try {
  new ResizeObserver(fit).observe(el.stage, { box: "device-pixel-content-box" });
} catch {
  // not offered: the resize event and the query below still tell
}
window.addEventListener("resize", fit);
// Browser zoom and a move to another screen change the device pixel
// ratio, not always the stage's size.
(function followPixelRatio() {
  const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener(
    "change",
    () => {
      fit();
      followPixelRatio();
    },
    { once: true },
  );
})();
