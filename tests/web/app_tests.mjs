// The page as an app people rely on, in one real browser: warnings before
// work is lost, the browser's own keys, a picture that fills the stage,
// touch and the key bar, a start with the server gone, the screen's text
// for screen readers (checked by axe-core), a save refused, the end.
import assert from "node:assert/strict";
import { cp, mkdir, readFile, writeFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { serveSite } from "../../tools/web/serve.mjs";
import {
  SITE, assertNoRequestsAfterLoad, download, expectScreen, freePlace, keepProgramModule, linkState,
  openPage, pagePoint, play, pngFromDataUrl, referenceRun, rowY, savedFile, sleep, starPixel,
  startBrowserOnSite, stopBrowserOnSite, waitForEnd,
} from "./harness.mjs";

const AXE = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const REFUSED = "SAVE7.GAM changed since it was read (saved by the game or another program); nothing written";

// axe-core over the page as it stands; resolves to its violations.
export async function axeViolations(page) {
  const loaded = await page.evaluate(() => typeof window.axe === "object");
  if (!loaded) await page.evaluate(await readFile(AXE, "utf8"));
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

// Whether a beforeunload now would ask first.
async function wouldAsk(page) {
  return page.evaluate(() => {
    const e = new Event("beforeunload", { cancelable: true });
    window.dispatchEvent(e);
    return e.defaultPrevented;
  });
}

// Whether the page kept a key from the browser: a listener after the
// page's own sees what it did with the key.
async function keptFromBrowser(page, key, modifiers = []) {
  await page.evaluate(() => {
    window.lastKey = null;
    if (!window.keyWatch) {
      window.keyWatch = true;
      window.addEventListener("keydown", (e) => { window.lastKey = e.defaultPrevented; });
    }
  });
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
  return page.evaluate(() => window.lastKey);
}

async function box(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  });
}

// The picture's size in device pixels for a stage of that many device
// pixels, by the page's rule.
function expectedPicture(width, height) {
  const fill = Math.min(width / 640, height / 480);
  const whole = Math.floor(fill);
  if (whole >= 1 && whole * whole >= (2 / 3) * fill * fill) return { width: 640 * whole, height: 480 * whole };
  const w = Math.max(64, Math.floor(640 * fill));
  return { width: w, height: Math.round((w * 3) / 4) };
}

export function defineAppTests(browserName) {
  describe(`the page as an app in ${browserName}`, () => {
    let work, site, browser, sample, samplePath;

    before(async () => {
      ({ work, site, browser, sample, samplePath } =
        await startBrowserOnSite(browserName, `${browserName}-app`));
    });

    after(() => stopBrowserOnSite({ browser, site }));

    test("unsaved edits and an undownloaded file are asked about before they are lost", async () => {
      const s1 = starPixel(samplePath, 1);
      const edit = ["screen menu", "key 2", "screen map", `click ${s1.x} ${s1.y}`, `click 560 ${rowY(6)}`,
        "screen environment-menu", `click 560 ${rowY(7)}`, "screen environment-gaia"].join("\n");
      const ref = await referenceRun(work, "warnings", `${edit}\nkey s\nscreen saved`, sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assert.equal(await wouldAsk(page), false, "asked with nothing to lose");
      assert.equal(await keptFromBrowser(page, "KeyR", ["Control"]), false, "Ctrl+R held with nothing unsaved");
      await play(page, edit, ref.refs);
      await page.waitForFunction(() => window.qvsedit.unsavedWork);
      assert.equal(await wouldAsk(page), true, "an unsaved edit is not asked about");
      if (browserName === "chromium") {
        // The browser's own question, for a reload the page cannot hold.
        const asked = new Promise((resolve) => page.once("dialog", async (dialog) => {
          resolve(dialog.type());
          await dialog.dismiss();
        }));
        await page.evaluate(() => { setTimeout(() => location.reload(), 0); });
        assert.equal(await asked, "beforeunload");
        await sleep(200);
        assert.equal(await page.evaluate(() => window.qvsedit.running), true, "the reload went ahead");
      }
      // Reload and back are held while the edit is unsaved.
      for (const [key, modifiers] of [["F5", []], ["KeyR", ["Control"]], ["KeyR", ["Control", "Shift"]],
        ["ArrowLeft", ["Alt"]]]) {
        assert.equal(await keptFromBrowser(page, key, modifiers), true, `${modifiers.join("+")} ${key} not held`);
      }
      await play(page, "key s\nscreen saved\nkey Space", ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.equal(await wouldAsk(page), true, "a saved file not yet downloaded is not asked about");
      assert.equal(await keptFromBrowser(page, "F5"), true, "F5 not held with the file not downloaded");

      // Open another file asks in the page, and No keeps everything.
      await page.click("#open-another");
      await page.waitForSelector("#confirm[open]");
      assert.match(await page.$eval("#confirm-text", (e) => e.textContent), /not been downloaded/);
      await page.click("#confirm-no");
      assert.equal(await page.$eval("#confirm", (e) => e.open), false);
      assert.equal(await page.$eval("#intro", (e) => e.hidden), true);
      assert.equal((await linkState(page, "download-save")).enabled, true);

      // Downloaded: nothing left to lose.
      await download(page, browser.downloads, "download-save", "SAVE7.GAM");
      assert.equal(await wouldAsk(page), false);
      await page.click("#open-another");
      assert.equal(await page.$eval("#confirm", (e) => e.open), false, "asked with the file downloaded");
      assert.equal(await page.$eval("#intro", (e) => e.hidden), false);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("the browser's key combinations stay the browser's; Shift+Tab leaves the picture", async () => {
      const ref = await referenceRun(work, "browser-keys", "screen menu\nkey 2\nscreen map", sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      // Zoom, find, the address bar: neither kept nor given to the program
      // (Ctrl+2 or Alt+2 as a 2 would open the map).
      for (const [key, modifiers] of [["Minus", ["Control"]], ["Digit0", ["Control"]], ["KeyF", ["Control"]],
        ["KeyL", ["Control"]], ["KeyD", ["Alt"]], ["F6", []], ["Digit2", ["Control"]], ["Digit2", ["Alt"]]]) {
        assert.equal(await keptFromBrowser(page, key, modifiers), false, `${modifiers.join("+")} ${key} kept`);
      }
      await sleep(200);
      await expectScreen(page, join(ref.refs, "menu.png"), "menu, after the browser's keys");
      // A character typed with AltGr is the program's.
      await page.evaluate(() => window.dispatchEvent(new KeyboardEvent("keydown", {
        key: "2", code: "Digit2", ctrlKey: true, altKey: true, cancelable: true })));
      await expectScreen(page, join(ref.refs, "map.png"), "map, after an AltGr 2");

      assert.equal(await page.$eval("#focus-note", (e) => !e.hidden && e.offsetParent !== null), true);
      assert.match(await page.$eval("#focus-note", (e) => e.textContent), /Shift\+Tab/);
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      const focused = await page.evaluate(() => document.activeElement.id);
      assert.equal(focused, "download-save", "Shift+Tab did not reach the page's first control");
      // From there Tab walks the page, not the program.
      await page.keyboard.press("Tab");
      assert.notEqual(await page.evaluate(() => document.activeElement.id), "screen");
      await page.close();
    });

    test("the text cursor rests, lit, after 10 s without input, and blinks again at a key", async () => {
      const ref = await referenceRun(work, "cursor-rest", "screen menu", sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      const flips = () => page.evaluate(() => new Promise((resolve) => {
        const cursor = document.getElementById("text-cursor");
        let count = 0;
        const observer = new MutationObserver(() => { count++; });
        observer.observe(cursor, { attributes: true, attributeFilter: ["style"] });
        setTimeout(() => { observer.disconnect(); resolve(count); }, 1000);
      }));
      assert.ok(await flips() >= 6, "the cursor does not blink at first");
      await sleep(9500);
      assert.equal(await flips(), 0, "the cursor still blinks after 10 s without input");
      assert.equal(await page.$eval("#text-cursor", (e) => !e.hidden && getComputedStyle(e).opacity === "1"), true,
                   "the resting cursor is not lit");
      await page.keyboard.press("x");  // no key of the menu's
      assert.ok(await flips() >= 6, "a key does not wake the cursor");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("the picture fills the stage: whole scales where they leave little unused, else a sharp fill",
         async () => {
      const ref = await referenceRun(work, "fill", "screen menu\nkey 2\nscreen map", sample);
      const cases = [
        { viewport: { width: 1911, height: 932 } },
        { viewport: { width: 1280, height: 1000, deviceScaleFactor: 1.5 } },
        { viewport: { width: 1000, height: 700 } },
      ];
      for (const { viewport } of cases) {
        const dpr = viewport.deviceScaleFactor || 1;
        const what = `${viewport.width}x${viewport.height} at ${dpr}`;
        const tab = await openPage(browser.browser, site, { viewport });
        const { page } = tab;
        await page.click("#open-sample");
        await expectScreen(page, join(ref.refs, "menu.png"), "menu");
        await play(page, "key 2\nscreen map", ref.refs);
        // The pointer, which the screenshot leaves out, parked in a corner.
        const corner = await pagePoint(page, 630, 470);
        await page.mouse.move(corner.x, corner.y);
        await sleep(150);
        const stage = await box(page, "#stage");
        const want = expectedPicture(Math.floor(stage.width * dpr), Math.floor(stage.height * dpr));
        const got = await page.$eval("#screen", (c) => ({ width: c.width, height: c.height,
          cssWidth: c.getBoundingClientRect().width }));
        assert.deepEqual({ width: got.width, height: got.height }, want, `the picture at ${what}`);
        assert.ok(Math.abs(got.cssWidth - want.width / dpr) < 0.05, `CSS width ${got.cssWidth} at ${what}`);
        // Sharp: inside every run of one colour the canvas shows exactly it.
        const screen = pngFromDataUrl(await page.evaluate(() => window.qvsedit.screenshot()));
        const shown = pngFromDataUrl(await page.$eval("#screen", (c) => c.toDataURL("image/png")));
        const k = shown.width / 640;
        let checked = 0, wrong = 0;
        for (let y = 2; y < 478; y += 3) {
          for (let x = 2; x < 638; x += 3) {
            const at = (px, py) => (py * 640 + px) * 4;
            const c = at(x, y);
            let even = true;
            for (let dy = -1; dy <= 1 && even; dy++) {
              for (let dx = -1; dx <= 1; dx++) {
                const n = at(x + dx, y + dy);
                if (screen.data[n] !== screen.data[c] || screen.data[n + 1] !== screen.data[c + 1] ||
                    screen.data[n + 2] !== screen.data[c + 2]) { even = false; break; }
              }
            }
            if (!even || (x >= 628 && y >= 468)) continue;
            const g = (Math.floor((y + 0.5) * k) * shown.width + Math.floor((x + 0.5) * k)) * 4;
            checked++;
            if (Math.abs(shown.data[g] - screen.data[c]) > 2 || Math.abs(shown.data[g + 1] - screen.data[c + 1]) > 2 ||
                Math.abs(shown.data[g + 2] - screen.data[c + 2]) > 2) wrong++;
          }
        }
        assert.ok(checked > 1000);
        assert.equal(wrong, 0, `${wrong} of ${checked} even places blurred at ${what}`);
        // Zoom to 125 %: the same window, fewer and larger CSS pixels.
        await page.setViewport({ width: Math.round(viewport.width / 1.25), height: Math.round(viewport.height / 1.25),
                                 deviceScaleFactor: dpr * 1.25 });
        // The page refits on its next resize event: give a loaded machine time.
        let zoomedPicture, wantZoomed;
        for (let waited = 0; waited < 3000; waited += 100) {
          await sleep(100);
          const zoomed = await box(page, "#stage");
          wantZoomed = expectedPicture(Math.floor(zoomed.width * dpr * 1.25), Math.floor(zoomed.height * dpr * 1.25));
          zoomedPicture = await page.$eval("#screen", (c) => ({ width: c.width, height: c.height }));
          if (zoomedPicture.width === wantZoomed.width && zoomedPicture.height === wantZoomed.height) break;
        }
        assert.deepEqual(zoomedPicture, wantZoomed, `the picture after zooming at ${what}`);
        if (viewport.width === 1911) {
          // Full screen and back, from the bar's button.
          // The button's label follows fullscreenchange, which the browser may
          // dispatch a frame after fullscreenElement is set: wait for both.
          const fullScreenShown = (want) => page.waitForFunction((on) =>
            (document.fullscreenElement !== null) === on &&
            document.getElementById("fullscreen").textContent === (on ? "Leave full screen" : "Full screen"),
          { timeout: 5000 }, want);
          await page.click("#fullscreen");
          await fullScreenShown(true);
          await page.click("#fullscreen");
          await fullScreenShown(false);
        }
        assertNoRequestsAfterLoad(tab, site);
        await page.close();
      }
    });

    test("on a touch screen: a tap clicks, a long press is the right button, the key bar and typing",
         async () => {
      const s1 = starPixel(samplePath, 1);
      const free = freePlace(samplePath, 1, 25);
      const session = ["screen menu", "key 2", "screen map", `click ${s1.x} ${s1.y}`, "screen star-1-selected",
        `click 560 ${rowY(4)}`, "screen size-entry-open", "type 150", "key Enter", "screen size-150",
        `click ${s1.x} ${s1.y} right`, "screen move-prompt", `click ${free.x} ${free.y}`, "screen star-1-moved",
        "key s", "screen saved"].join("\n");
      const ref = await referenceRun(work, "touch", session, sample);
      const tab = await openPage(browser.browser, site, {
        // A tablet: a finger lands on the PC pixel it aims at.
        viewport: { width: 1024, height: 768, hasTouch: true, isMobile: browserName === "chromium" },
      });
      const { page } = tab;
      if (browserName === "chromium") {
        assert.equal(await page.$eval("#keys", (e) => e.hidden), false, "no key bar on a touch screen");
      } else if (await page.$eval("#keys", (e) => e.hidden)) {
        await page.click("#keys-toggle");
      }
      // Taps as the browser makes them from a finger: pointer events of a touch.
      const touchAt = async (x, y, holdMs) => {
        const p = await pagePoint(page, x, y);
        await page.touchscreen.touchStart(p.x, p.y);
        await sleep(holdMs);
        await page.touchscreen.touchEnd();
        await sleep(80);
      };
      const keyButton = async (key) => {
        await page.tap(`#keys button[data-key="${key}"]`);
        await sleep(60);
      };
      await page.tap("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      await keyButton("2");
      await expectScreen(page, join(ref.refs, "map.png"), "map");
      await touchAt(s1.x, s1.y, 60);
      await expectScreen(page, join(ref.refs, "star-1-selected.png"), "star 1 selected by a tap");
      await touchAt(560, rowY(4), 60);
      await expectScreen(page, join(ref.refs, "size-entry-open.png"), "the size entry");
      await page.tap("#type");
      assert.equal(await page.evaluate(() => document.activeElement.id), "type-input",
                   "#type gives the keyboard no field to type into");
      await page.keyboard.type("150", { delay: 40 });
      await keyButton("Enter");
      await expectScreen(page, join(ref.refs, "size-150.png"), "size 150 typed");
      await touchAt(s1.x, s1.y, 700);
      await expectScreen(page, join(ref.refs, "move-prompt.png"), "the move, by a long press");
      await touchAt(free.x, free.y, 60);
      await expectScreen(page, join(ref.refs, "star-1-moved.png"), "star 1 moved");
      await keyButton("s");
      await expectScreen(page, join(ref.refs, "saved.png"), "saved with the key bar's S");
      if (browserName === "chromium") {
        // A phone's finger has no Shift+Tab: the keyboard's hint is not shown.
        assert.equal(await page.$eval("#focus-note", (e) => getComputedStyle(e).display), "none");
      }
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("usable at 390x844, 844x390 and 1024x300: nothing cut off, the picture as large as fits", async () => {
      const ref = await referenceRun(work, "phone", "screen menu\nkey 2\nscreen map", sample);
      for (const viewport of [{ width: 390, height: 844, hasTouch: true }, { width: 844, height: 390, hasTouch: true },
        { width: 1024, height: 300 }]) {
        const what = `${viewport.width}x${viewport.height}`;
        const tab = await openPage(browser.browser, site, { viewport });
        const { page } = tab;
        // The first view: every control reachable, none wider than the page.
        for (const id of ["open-save-label", "open-sample"]) {
          await page.$eval(`#${id}`, (e) => e.scrollIntoView({ block: "nearest" }));
          const b = await box(page, `#${id}`);
          assert.ok(b.left >= 0 && b.top >= 0 && b.right <= viewport.width + 0.5 && b.bottom <= viewport.height + 0.5,
                    `#${id} cut off at ${what}: ${JSON.stringify(b)}`);
        }
        assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
                  `the first view is wider than the page at ${what}`);
        await page.click("#open-sample");
        await page.waitForFunction(() => window.qvsedit.frames > 0);
        if (await page.$eval("#keys", (e) => e.hidden)) await page.click("#keys-toggle");
        await sleep(200);
        const inside = (b) => b.left >= -0.5 && b.top >= -0.5 && b.right <= viewport.width + 0.5 &&
          b.bottom <= viewport.height + 0.5;
        const canvas = await box(page, "#screen");
        assert.ok(inside(canvas), `the picture is cut off at ${what}`);
        for (const b of await page.$$eval("#keys button, #bar button:not([hidden]), #bar a:not([hidden])",
          (es) => es.map((e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top,
            right: r.right, bottom: r.bottom }; }))) {
          assert.ok(inside(b), `a control is cut off at ${what}: ${JSON.stringify(b)}`);
        }
        const stage = await box(page, "#stage");
        const want = expectedPicture(Math.floor(stage.width), Math.floor(stage.height));
        assert.ok(Math.abs(canvas.width - want.width) < 0.5, `the picture at ${what} is ${canvas.width} wide, not ${want.width}`);
        const keys = await box(page, "#keys");
        if (viewport.width < viewport.height) assert.ok(keys.top >= canvas.bottom - 0.5, `keys over the picture at ${what}`);
        else assert.ok(keys.top >= canvas.bottom - 0.5 || keys.left >= canvas.right - 0.5, `keys over the picture at ${what}`);
        if (viewport.hasTouch) {
          // A finger on the key bar's 2 opens the map.
          await expectScreen(page, join(ref.refs, "menu.png"), `menu at ${what}`);
          await page.tap('#keys button[data-key="2"]');
          await expectScreen(page, join(ref.refs, "map.png"), `map at ${what}, from the key bar`);
        }
        await page.close();
      }
    });

    test("the page starts with the server gone, and takes a new build once it is served", async () => {
      const root = join(work, "site-copy");
      await cp(SITE(), root, { recursive: true });
      const own = await serveSite(root);
      const ref = await referenceRun(work, "offline", "screen menu", sample);
      const tab = await openPage(browser.browser, own);
      const { page } = tab;
      assert.equal(await page.evaluate(async () => Boolean(await navigator.serviceWorker.ready)), true);
      // A new build: the next load shows it.
      const index = join(root, "index.html");
      await writeFile(index, (await readFile(index, "utf8")).replace("<title>", '<meta name="qvs-build" content="2">\n<title>'));
      await page.reload({ waitUntil: "load" });
      await page.evaluate(() => window.qvsedit.ready);
      assert.equal(await page.$eval('meta[name="qvs-build"]', (m) => m.content).catch(() => null), "2",
                   "the page still shows the old build");
      await own.stop();
      await page.reload({ waitUntil: "load" });
      await page.evaluate(() => window.qvsedit.ready);
      assert.equal(await page.$eval('meta[name="qvs-build"]', (m) => m.content), "2");
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu with the server stopped");
      await page.close();
    });

    test("screen readers hear the screen's text; axe-core finds nothing in any state", async () => {
      const s1 = starPixel(samplePath, 1);
      const ref = await referenceRun(work, "readers", `screen menu\nkey 2\nscreen map\nclick ${s1.x} ${s1.y}\n` +
        `screen star-1-selected\nclick ${s1.x} ${s1.y} right\nscreen move-prompt`, sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      assert.deepEqual(await axeViolations(page), [], "the first view");
      assert.equal(await page.$eval("#open-save", (e) => e.getAttribute("accept")), ".gam,.GAM");
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      const live = await page.$eval("#screen-text", (e) => ({ live: e.getAttribute("aria-live"), text: e.textContent }));
      assert.equal(live.live, "polite");
      const rows = (text) => text.split("\n").slice(0, 25).map((l) => l.trimEnd());
      const menuReport = (await referenceRun(work, "readers-menu", "screen menu", sample)).report;
      const menuRows = rows(menuReport.slice(menuReport.indexOf("screen:\n") + 8));
      assert.equal(live.text.split("\n").filter((l, i, all) => i < all.length - 1).length, 25);
      assert.deepEqual(rows(live.text), menuRows, "the menu's 25 lines");
      assert.equal(await page.$eval("#screen", (e) => e.getAttribute("aria-label")) !== null, true);
      const disabled = await page.$eval("#download-save", (e) => ({ role: e.getAttribute("role"),
        disabled: e.getAttribute("aria-disabled"), tab: e.tabIndex }));
      assert.deepEqual(disabled, { role: "button", disabled: "true", tab: 0 });
      assert.deepEqual(await axeViolations(page), [], "the menu");
      await play(page, `key 2\nscreen map\nclick ${s1.x} ${s1.y}\nscreen star-1-selected`, ref.refs);
      await page.waitForFunction(() => /Env:/.test(document.getElementById("screen-text").textContent));
      await play(page, `click ${s1.x} ${s1.y} right\nscreen move-prompt`, ref.refs);
      await page.waitForFunction(() => /Click into new\nMap Position/.test(document.getElementById("screen-text").textContent));
      assert.deepEqual(await axeViolations(page), [], "the map");
      await page.click("#keys-toggle");
      assert.deepEqual(await axeViolations(page), [], "the key bar");
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("a save refused: the reason at once beside the last screen; after the end, the outcome over it",
         async () => {
      // The game saves SAVE7.GAM while the reserve tool waits for its
      // amount: the tool's save refuses to undo that, and the program takes
      // its failure end. qvsedit-run cannot change a file while it runs; its
      // save on the same keys is refused by a folder that takes SAVE7.BAK's
      // name, and the four lines of the end are the same for every failure.
      const toPrompt = "screen menu\nkey 3\nscreen reserve";
      const toFailure = "type 500\nkey Enter\nscreen failure";
      const ref = await referenceRun(work, "refused-save", `${toPrompt}\n${toFailure}\nkey Space`, sample,
                                     { prepare: (dir) => mkdir(join(dir, "SAVE7.BAK")) });
      assert.equal(ref.end, "error");
      const tab = await openPage(browser.browser, site, { beforeLoad: keepProgramModule });
      const { page } = tab;
      const barHeight = async () => (await box(page, "#bar")).height;
      const heights = [await barHeight()];
      await page.click("#open-sample");
      await play(page, toPrompt, ref.refs);
      const gameSaved = Buffer.from(sample);
      gameSaved[100] ^= 0xff;
      await page.evaluate((bytes) => window.programModule.FS.writeFile("/game/SAVE7.GAM", new Uint8Array(bytes)),
                          Array.from(gameSaved));
      await play(page, toFailure, ref.refs);
      // Before any further key the page says why.
      await page.waitForSelector("#failure-note:not([hidden])", { timeout: 3000 });
      assert.equal(await page.$eval("#failure-note", (e) => e.textContent),
                   `The editor stopped: ${REFUSED}. Press a key to close it.`);
      heights.push(await barHeight());
      assert.deepEqual(await axeViolations(page), [], "the failure screen");
      await page.keyboard.press(" ");
      assert.equal(await waitForEnd(page), "error");
      // The last screen stays, dimmed, the outcome over it.
      await expectScreen(page, join(ref.refs, "end.png"), "the last screen");
      assert.notEqual(await page.$eval("#screen", (e) => getComputedStyle(e).filter), "none");
      const over = await box(page, "#outcome");
      const canvas = await box(page, "#screen");
      assert.ok(over.left >= canvas.left && over.right <= canvas.right && over.top >= canvas.top &&
                over.bottom <= canvas.bottom, "the outcome is not over the last screen");
      assert.equal(await page.$eval("#outcome-reason", (e) => e.textContent), REFUSED);
      assert.match(await page.$eval("#outcome", (e) => e.textContent),
                   /failed operation[\s\S]*Nothing was written[\s\S]*Start again/);
      assert.equal(await page.$eval("#failure-note", (e) => e.hidden), true);
      heights.push(await barHeight());
      assert.deepEqual(heights, [heights[0], heights[0], heights[0]], "the bar's height changed");
      assert.deepEqual(await axeViolations(page), [], "the end");
      // The game's save stands, and nothing is offered in its place.
      assert.deepEqual(await savedFile(page), gameSaved, "the game's save was overwritten");
      assert.equal((await linkState(page, "download-save")).enabled, false);
      assert.equal((await linkState(page, "download-backup")).hidden, true);
      await page.click("#start-again");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu, started again");
      assert.equal(await page.$eval("#outcome", (e) => e.hidden), true);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("write-back through the game folder: SAVE7.BAK first, and a file changed meanwhile is refused",
         async () => {
      const reserve = "screen menu\nkey 3\ntype 500\nkey Enter\nwait 2500\nkey Enter\nscreen menu-again\nkey 5";
      const ref = await referenceRun(work, "folder-write-back", reserve, sample);
      const want = await ref.file("SAVE7.GAM");
      // A real folder of the browser's own file system behind the picker.
      const tab = await openPage(browser.browser, site, {
        beforeLoad: (page) => page.evaluateOnNewDocument(() => {
          window.showDirectoryPicker = async () => window.gameFolder;
        }),
      });
      const { page } = tab;
      const folderFile = (name) => page.evaluate(async (n) => {
        try {
          const h = await window.gameFolder.getFileHandle(n);
          return Array.from(new Uint8Array(await (await h.getFile()).arrayBuffer()));
        } catch { return null; }
      }, name).then((bytes) => (bytes ? Buffer.from(bytes) : null));
      const putFile = (name, bytes) => page.evaluate(async (n, b) => {
        const h = await window.gameFolder.getFileHandle(n, { create: true });
        const w = await h.createWritable();
        await w.write(new Uint8Array(b));
        await w.close();
      }, name, Array.from(bytes));
      await page.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        window.gameFolder = await root.getDirectoryHandle(`game-${Date.now()}`, { create: true });
      });
      await putFile("Save7.gam", sample);
      assert.equal(await page.$eval("#open-folder", (e) => e.hidden), false);
      await page.click("#open-folder");
      await play(page, reserve, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.equal(await page.$eval("#write-back-note", (e) => e.hidden), true, "a folder has room for the backup");
      await page.click("#write-back");
      await page.waitForFunction(() => /Written back|Not written/.test(document.getElementById("status").textContent));
      assert.match(await page.$eval("#status", (e) => e.textContent), /Written back/);
      assert.deepEqual(await folderFile("Save7.gam"), want);
      assert.deepEqual(await folderFile("SAVE7.BAK"), sample, "SAVE7.BAK is not the file as it was");

      // The game saves meanwhile: the next write-back refuses, and writes nothing.
      await page.click("#start-again");
      const again = await referenceRun(work, "folder-again", reserve, want);
      await play(page, reserve, again.refs);
      assert.equal(await waitForEnd(page), "quit");
      const gameSaved = Buffer.from(want);
      gameSaved[100] ^= 0xff;
      await putFile("Save7.gam", gameSaved);
      await page.click("#write-back");
      await page.waitForFunction((t) => document.getElementById("status").textContent === t, {}, REFUSED);
      assert.deepEqual(await folderFile("Save7.gam"), gameSaved, "the game's save was overwritten");
      assert.deepEqual(await folderFile("SAVE7.BAK"), sample, "SAVE7.BAK changed though nothing was written");
      assert.equal(await wouldAsk(page), true, "a refused write-back leaves the file unkept");

      // The game saves while SAVE7.BAK is being written: checked again
      // after the backup, the file is still not written.
      await page.click("#start-again");
      await play(page, reserve, (await referenceRun(work, "folder-third", reserve, await again.file("SAVE7.GAM"))).refs);
      assert.equal(await waitForEnd(page), "quit");
      // The disk as the page last wrote it, so that only the save during
      // the backup differs.
      await putFile("Save7.gam", want);
      const savedMeanwhile = Buffer.from(want);
      savedMeanwhile[200] ^= 0xff;
      await page.evaluate((bytes) => {
        const real = FileSystemFileHandle.prototype.createWritable;
        FileSystemFileHandle.prototype.createWritable = async function (...args) {
          if (this.name === "SAVE7.BAK") {
            const game = await window.gameFolder.getFileHandle("Save7.gam");
            const w = await real.call(game);
            await w.write(new Uint8Array(bytes));
            await w.close();
          }
          return real.apply(this, args);
        };
      }, Array.from(savedMeanwhile));
      await page.evaluate(() => { document.getElementById("status").textContent = ""; });
      await page.click("#write-back");
      await page.waitForFunction((t) => document.getElementById("status").textContent === t, {}, REFUSED);
      assert.deepEqual(await folderFile("Save7.gam"), savedMeanwhile, "the save made during the backup was overwritten");
      assert.deepEqual(await folderFile("SAVE7.BAK"), sample, "a refused write-back left SAVE7.BAK replaced");
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });
  });
}

