// What the browser tests share: the site on a local server, reference
// runs of the same session through qvsedit-run, a player that performs a
// session with real mouse and keyboard input on the page, and picture
// comparisons.
//
// A session is written in qvsedit-run's own script language plus one line
// of its own, "screen NAME": a moment at which the page must show, pixel
// for pixel, what qvsedit-run snaps at the same moment.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readFile, readdir, rm, stat, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { PNG } from "pngjs";

import { launch } from "./browsers.mjs";
import { serveSite } from "../../tools/web/serve.mjs";

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

function required(name) {
  const value = process.env[name];
  assert.ok(value, `${name} must be set (tools/web-test sets it)`);
  return value;
}

export const QVSEDIT_RUN = () => required("QVSEDIT_RUN");
export const QVSEDIT_SAMPLE = () => required("QVSEDIT_SAMPLE");
export const QVSEDIT_PROBE = () => required("QVSEDIT_PROBE");
export const SITE = () => resolve(process.env.QVS_WEB_SITE || join(ROOT, "build-web/site"));

export const SCREEN_TIMEOUT_MS = Number(process.env.SCREEN_TIMEOUT_MS || 15000);
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A scratch folder for one test file; kept after a failure for a look.
export async function scratch(name) {
  const base = process.env.QVS_WEB_WORK || join(tmpdir(), "qvs-web-tests");
  await mkdir(base, { recursive: true });
  return mkdtemp(join(base, `${name}-`));
}

// The sample galaxy as qvsedit-sample writes it.
export async function sampleGalaxy(work) {
  const dir = join(work, "sample");
  await rm(dir, { recursive: true, force: true });
  await mkdir(dir, { recursive: true });
  execFileSync(QVSEDIT_SAMPLE(), [dir], { stdio: "ignore" });
  return readFile(join(dir, "SAVE7.GAM"));
}

// Where things are on the map and what the pointer looks like, from the
// program's own code (qvsedit-probe), as the window tests take them.
export function probe(...args) {
  return execFileSync(QVSEDIT_PROBE(), args.map(String), { encoding: "utf8" });
}

function point(text) {
  const [x, y] = text.trim().split(/\s+/).map(Number);
  return { x, y };
}

export const starPixel = (gameFile, star) => point(probe("star", gameFile, star));
export const freePlace = (gameFile, star, margin) => point(probe("free-place", gameFile, star, margin));
export const rowY = (row) => Number(probe("row", row));

// --- qvsedit-run ---------------------------------------------------------

function toScript(session, refs) {
  return session.split("\n").map((line) => {
    const words = line.trim().split(/\s+/);
    if (words[0] === "screen") return `wait 100\nsnap ${join(refs, `${words[1]}.png`)}`;
    return line;
  }).join("\n") + "\n";
}

// Runs the session through qvsedit-run on a copy of `gameBytes` (none:
// no save file at all), in a game folder that `prepare(dir)` may add to
// first. Resolves to { dir, refs, report, file(name) }.
export async function referenceRun(work, name, session, gameBytes, { fileName = "SAVE7.GAM", prepare } = {}) {
  const out = join(work, `reference-${name}`);
  const game = join(out, "game");
  await rm(out, { recursive: true, force: true });
  await mkdir(game, { recursive: true });
  if (gameBytes) await writeFile(join(game, fileName), gameBytes);
  if (prepare) await prepare(game);
  await writeFile(join(out, "session.script"), toScript(session, out));
  const report = execFileSync(QVSEDIT_RUN(), ["--dir", game, "--png", join(out, "end.png"),
                                              join(out, "session.script")], { encoding: "utf8" });
  return {
    dir: game,
    refs: out,
    report,
    end: /^end: (.*)$/m.exec(report)?.[1],
    async file(fileName) {
      const path = join(game, fileName);
      return existsSync(path) ? readFile(path) : null;
    },
  };
}

// --- Pictures --------------------------------------------------------------

export function decodePng(buffer) {
  return PNG.sync.read(buffer);
}

export function pngFromDataUrl(url) {
  assert.match(url ?? "", /^data:image\/png;base64,/, "screenshot() gave no PNG data URL");
  return decodePng(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}

// How many pixels differ in colour; Infinity when the sizes differ.
export function pixelDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let differ = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) differ++;
  }
  return differ;
}

// Waits until the page's screenshot() equals the PNG at `path`; on a
// timeout keeps what the page showed beside it and fails.
export async function expectScreen(page, path, what = path) {
  const want = decodePng(await readFile(path));
  const deadline = Date.now() + SCREEN_TIMEOUT_MS;
  let got = null;
  let url = null;
  while (Date.now() < deadline) {
    url = await page.evaluate(() => window.qvsedit.screenshot());
    if (url) {
      got = pngFromDataUrl(url);
      if (pixelDifference(got, want) === 0) return got;
    }
    await sleep(50);
  }
  const actual = path.replace(/\.png$/, "") + ".actual.png";
  if (url) await writeFile(actual, Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
  const differ = got ? pixelDifference(got, want) : "all";
  assert.fail(`the page does not show qvsedit-run's '${what}' screen: ${differ} pixels differ ` +
              `(compare ${path} with ${actual})`);
}

// --- The page ------------------------------------------------------------

export async function startSite() {
  return serveSite(SITE());
}

// What a group of page tests starts from: a scratch folder holding the
// sample galaxy, the site served, and the browser. `label` names the folder.
export async function startBrowserOnSite(browserName, label) {
  const work = await scratch(label);
  const site = await startSite();
  try {
    const browser = await launch(browserName);
    const sample = await sampleGalaxy(work);
    return { work, site, browser, sample, samplePath: join(work, "sample", "SAVE7.GAM") };
  } catch (error) {
    site.server.close();  // else the open server keeps the test run alive
    throw error;
  }
}

export async function stopBrowserOnSite({ browser, site } = {}) {
  await browser?.close();
  site?.server.close();
}

// A new tab on the site, its own files loaded and the module ready. Every
// request made from then on is listed in `afterLoad`, whoever it goes to.
export async function openPage(browser, site, { viewport, beforeLoad } = {}) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  // The page's policy lets it fetch nothing but its own site, blob: URLs
  // neither: the links' files are read from the blobs made for them.
  await page.evaluateOnNewDocument(() => {
    const made = new Map();
    const create = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      const url = create.call(URL, blob);
      made.set(url, blob);
      return url;
    };
    window.linkedBlob = (url) => made.get(url);
  });
  if (beforeLoad) await beforeLoad(page);
  const tab = { page, errors, afterLoad: [], loaded: false };
  page.on("request", (request) => {
    if (tab.loaded && !/^(data|blob):/.test(request.url())) tab.afterLoad.push(request.url());
  });
  await page.goto(site.url, { waitUntil: "load" });
  await page.evaluate(() => window.qvsedit.ready);
  tab.loaded = true;
  tab.servedBeforeLoad = site.requests.length;
  return tab;
}

// No request after the page's own files, neither seen by the browser nor
// by the server.
export function assertNoRequestsAfterLoad(tab, site) {
  assert.deepEqual(tab.afterLoad, [], "the page made requests after it had loaded");
  assert.deepEqual(site.requests.slice(tab.servedBeforeLoad), [],
                   "the server was asked for something after the page had loaded");
  assert.deepEqual(tab.errors, [], "the page raised errors");
}

// As openPage's beforeLoad: keeps the page's module as
// window.programModule, so that a test can change a file in the program's
// folder behind its back, as the game or another program changes a file
// in a game's folder. qvsedit.js declares its factory as a global
// variable, which is assigned through this accessor.
export function keepProgramModule(page) {
  return page.evaluateOnNewDocument(() => {
    let make = null;
    Object.defineProperty(window, "QvseditModule", {
      configurable: true,
      get: () => make && ((arg) => make(arg).then((module) => {
        window.programModule = module;
        return module;
      })),
      set: (factory) => { make = factory; },
    });
  });
}

export async function openFileThroughInput(page, path) {
  const input = await page.$("#open-save");
  await input.uploadFile(path);
}

export async function waitForEnd(page) {
  await page.waitForFunction(() => window.qvsedit.ended !== null, { timeout: SCREEN_TIMEOUT_MS });
  return page.evaluate(() => window.qvsedit.ended);
}

export async function savedFile(page) {
  const bytes = await page.evaluate(() => {
    const file = window.qvsedit.savedFile();
    return file ? Array.from(file) : null;
  });
  return bytes ? Buffer.from(bytes) : null;
}

export async function linkState(page, id) {
  return page.$eval(`#${id}`, (a) => ({
    hidden: a.hidden,
    enabled: a.hasAttribute("href") && a.getAttribute("aria-disabled") !== "true",
    download: a.getAttribute("download"),
  }));
}

// The bytes a link holds, fetched from its blob inside the page.
export async function linkBytes(page, id) {
  const bytes = await page.$eval(`#${id}`, async (a) =>
    Array.from(new Uint8Array(await window.linkedBlob(a.href).arrayBuffer())));
  return Buffer.from(bytes);
}

// Clicks a download link and resolves to the file the browser saved.
export async function download(page, downloads, id, name) {
  for (const entry of await readdir(downloads)) await rm(join(downloads, entry), { force: true });
  await page.click(`#${id}`);
  const path = join(downloads, name);
  const deadline = Date.now() + SCREEN_TIMEOUT_MS;
  let lastSize = -1;
  while (Date.now() < deadline) {
    const entries = await readdir(downloads);
    const partial = entries.some((e) => /\.(crdownload|part)$/.test(e));
    if (!partial && existsSync(path)) {
      const { size } = await stat(path);
      if (size === lastSize) return readFile(path);
      lastSize = size;
    }
    await sleep(100);
  }
  assert.fail(`no download of ${name}: the folder holds ${JSON.stringify(await readdir(downloads))}`);
}

// --- Playing a session ----------------------------------------------------

// Script key names as puppeteer names the keys.
const KEY_NAMES = {
  Enter: "Enter", Backspace: "Backspace", Escape: "Escape", Tab: "Tab", Space: " ",
  Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
  Home: "Home", End: "End", PageUp: "PageUp", PageDown: "PageDown",
  Insert: "Insert", Delete: "Delete", Menu: "ContextMenu",
};

function puppeteerKey(name) {
  if (KEY_NAMES[name]) return KEY_NAMES[name];
  if (/^F([1-9]|1[0-2])$/.test(name)) return name;
  if (name.length === 1) return name;
  throw new Error(`no key for '${name}'`);
}

// A whole page pixel inside the PC pixel (x, y): some browsers round
// fractional input positions.
export async function pagePoint(page, x, y) {
  const box = await page.$eval("#screen", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: Math.floor(box.left + ((x + 0.5) * box.width) / 640),
           y: Math.floor(box.top + ((y + 0.5) * box.height) / 480) };
}

// Performs the session with page.mouse and page.keyboard, checking each
// "screen" moment against the reference run's snaps in `refs`.
export async function play(page, session, refs) {
  for (const raw of session.split("\n")) {
    const line = raw.trim();
    if (!line || line.startsWith("#")) continue;
    const [command, ...args] = line.split(/\s+/);
    switch (command) {
      case "screen":
        await expectScreen(page, join(refs, `${args[0]}.png`), args[0]);
        break;
      case "key":
        for (const name of args) {
          const shifted = name.startsWith("Shift+");
          if (shifted) await page.keyboard.down("Shift");
          await page.keyboard.press(puppeteerKey(shifted ? name.slice(6) : name));
          if (shifted) await page.keyboard.up("Shift");
          await sleep(30);
        }
        break;
      case "type":
        await page.keyboard.type(raw.slice(raw.indexOf("type ") + 5), { delay: 40 });
        break;
      case "move": {
        const p = await pagePoint(page, Number(args[0]), Number(args[1]));
        await page.mouse.move(p.x, p.y);
        break;
      }
      case "click": {
        const p = await pagePoint(page, Number(args[0]), Number(args[1]));
        // A real click, press and release at once: the page must hold it
        // long enough for the program's polls to see it.
        await page.mouse.click(p.x, p.y, { button: args[2] || "left" });
        await sleep(50);
        break;
      }
      case "wait":
        await sleep(Number(args[0]));
        break;
      default:
        throw new Error(`cannot play '${line}'`);
    }
  }
}

// The editing session the tests share, for the galaxy in `gameFile`:
// star 2 then star 1 selected, the environment set to Gaia from its menu,
// the size typed as 150, the name retyped with a Backspace, star 1 picked
// up with the right button and put down on a free place.
export function editingSession(gameFile) {
  const s1 = starPixel(gameFile, 1);
  const s2 = starPixel(gameFile, 2);
  const free = freePlace(gameFile, 1, 25);
  return [
    "screen menu",
    "key 2",
    "screen map",
    `click ${s2.x} ${s2.y}`,
    "screen star-2-selected",
    `click ${s1.x} ${s1.y}`,
    "screen star-1-selected",
    `click 560 ${rowY(6)}`,
    "screen environment-menu",
    `click 560 ${rowY(7)}`,
    "screen environment-gaia",
    `click 560 ${rowY(4)}`,
    "screen size-entry-open",
    "type 150",
    "key Enter",
    "screen size-150",
    `click 560 ${rowY(2)}`,
    "type Novx",
    "key Backspace",
    "type a",
    "key Enter",
    "screen renamed-nova",
    `click ${s1.x} ${s1.y} right`,
    "screen move-prompt",
    `click ${free.x} ${free.y}`,
    "screen star-1-moved",
  ].join("\n");
}
