// The page in one real browser, as a person uses it: every screen equal to
// qvsedit-run's at the same moment of the same session, every file the
// page offers byte for byte what qvsedit-run leaves, and nothing fetched
// once the page has loaded. chromium.test.mjs and firefox.test.mjs run
// these in their browser.
import assert from "node:assert/strict";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import {
  assertNoRequestsAfterLoad, download, editingSession, expectScreen, freePlace, linkBytes,
  linkState, openFileThroughInput, openPage, play, pngFromDataUrl, probe, referenceRun, savedFile,
  sleep, starPixel, startBrowserOnSite, stopBrowserOnSite, waitForEnd,
} from "./harness.mjs";

const MISSING_FILE_LINE = "Unable to find SAVE7.GAM file.  Are we in the right directory?";

// The DOS pointer as the window draws it (hosts/common/frame.cpp, through
// qvsedit-probe), one string per row: B black,
// W white, the rest lets the screen through.
let arrow;
function withPointer(screen, px, py) {
  arrow ??= probe("pointer").split("\n").filter((row) => row !== "");
  const out = { width: screen.width, height: screen.height, data: Buffer.from(screen.data) };
  arrow.forEach((row, dy) => [...row].forEach((c, dx) => {
    const x = px + dx, y = py + dy;
    if (c === "." || x >= out.width || y >= out.height) return;
    const v = c === "W" ? 255 : 0;
    out.data.set([v, v, v, 255], (y * out.width + x) * 4);
  }));
  return out;
}

// The canvas's device pixels, read back from the page as a PNG.
async function canvasPixels(page) {
  return pngFromDataUrl(await page.$eval("#screen", (c) => c.toDataURL("image/png")));
}

// The text cursor's box in CSS pixels from the canvas's corner, its
// colour and blink; nothing while hidden.
async function textCursor(page) {
  return page.evaluate(() => {
    const cursor = document.getElementById("text-cursor");
    if (cursor.hidden) return null;
    const c = document.getElementById("screen").getBoundingClientRect();
    const r = cursor.getBoundingClientRect();
    const style = getComputedStyle(cursor);
    return { x: r.left - c.left, y: r.top - c.top, width: r.width, height: r.height,
             colour: style.backgroundColor };
  });
}

// The times (ms) between the text cursor's flips, lit to dark and back,
// over about a second.
async function blinkIntervals(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const cursor = document.getElementById("text-cursor");
    const lit = () => getComputedStyle(cursor).opacity !== "0" && getComputedStyle(cursor).visibility !== "hidden";
    const flips = [];
    let was = lit();
    const observer = new MutationObserver(() => {
      const now = lit();
      if (now !== was) flips.push(performance.now());
      was = now;
    });
    observer.observe(cursor, { attributes: true, attributeFilter: ["style", "hidden"] });
    setTimeout(() => {
      observer.disconnect();
      resolve(flips.slice(1).map((t, i) => t - flips[i]));
    }, 1200);
  }));
}

async function canvasBox(page) {
  return page.$eval("#screen", (c) => {
    const r = c.getBoundingClientRect();
    return { width: r.width, height: r.height, backingWidth: c.width, backingHeight: c.height,
             cursor: getComputedStyle(c).cursor };
  });
}

export function defineTests(browserName) {
  describe(`the page in ${browserName}`, () => {
    let work, site, browser, sample, samplePath, session;

    before(async () => {
      ({ work, site, browser, sample, samplePath } =
        await startBrowserOnSite(browserName, browserName));
      session = editingSession(samplePath);
    });

    after(() => stopBrowserOnSite({ browser, site }));

    test("the first view, then the sample galaxy at its main menu", async () => {
      const ref = await referenceRun(work, "menu", "screen menu", sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      assert.equal(await page.$eval("#intro", (e) => e.hidden), false);
      assert.equal(await page.$eval("#screen", (e) => e.hidden), true);
      assert.equal(await page.evaluate(() => window.qvsedit.ended), null);
      assert.equal(await page.evaluate(() => window.qvsedit.screenshot()), null);

      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assert.equal(await page.$eval("#intro", (e) => e.hidden), true);
      assert.equal(await page.$eval("#screen", (e) => e.hidden), false);
      assert.deepEqual(await savedFile(page), sample, "the page's sample is not qvsedit-sample's galaxy");
      assert.equal(await page.evaluate(() => window.qvsedit.ended), null);
      assert.equal((await linkState(page, "download-save")).enabled, false);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("a file opened through the file input, its name in any case; key 5 ends", async () => {
      const ref = await referenceRun(work, "quit", "screen menu\nkey 5", sample);
      const path = join(work, "save7.gam");
      await writeFile(path, sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await openFileThroughInput(page, path);
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assert.deepEqual(await savedFile(page), sample);
      await page.keyboard.press("5");
      assert.equal(await waitForEnd(page), ref.end);
      assert.equal(ref.end, "quit");
      await expectScreen(page, join(ref.refs, "end.png"), "the screen after key 5");
      assert.equal(await page.$eval("#start-again", (e) => e.hidden), false);
      assert.match(await page.$eval("#status", (e) => e.textContent), /ended/);
      assert.equal((await linkState(page, "download-save")).enabled, false, "nothing was written");

      // Back to the first view, and on to another galaxy.
      await page.click("#open-another");
      assert.equal(await page.$eval("#intro", (e) => e.hidden), false);
      assert.equal(await page.$eval("#screen", (e) => e.hidden), true);
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assert.equal(await page.evaluate(() => window.qvsedit.ended), null);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("an editing session by mouse and keyboard, saved with S, downloads what qvsedit-run saves",
         async () => {
      const full = `${session}\nkey s\nscreen saved\nkey Space`;
      const ref = await referenceRun(work, "save", full, sample);
      assert.equal(ref.end, "quit");
      const want = await ref.file("SAVE7.GAM");
      assert.notDeepEqual(want, sample, "the session saved nothing; the test would prove nothing");

      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await play(page, full, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      await expectScreen(page, join(ref.refs, "end.png"), "the screen at the end");

      const link = await linkState(page, "download-save");
      assert.deepEqual(link, { hidden: false, enabled: true, download: "SAVE7.GAM" });
      assert.deepEqual(await download(page, browser.downloads, "download-save", "SAVE7.GAM"), want,
                       "the downloaded SAVE7.GAM differs from the file qvsedit-run saved");
      assert.deepEqual(await savedFile(page), want);

      // The backup the program made of the file as it was.
      const backup = await ref.file("SAVE7.BAK");
      assert.deepEqual(backup, sample, "qvsedit-run left no backup of the sample");
      assert.deepEqual(await linkState(page, "download-backup"),
                       { hidden: false, enabled: true, download: "SAVE7.BAK" });
      assert.deepEqual(await download(page, browser.downloads, "download-backup", "SAVE7.BAK"), backup,
                       "the downloaded SAVE7.BAK differs from qvsedit-run's backup");
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("Q after edits writes nothing and offers no download", async () => {
      const full = `${session}\nkey q`;
      const ref = await referenceRun(work, "quit-after-edits", full, sample);
      assert.deepEqual(await ref.file("SAVE7.GAM"), sample);

      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await play(page, full, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      await expectScreen(page, join(ref.refs, "end.png"), "the screen after Q");
      assert.equal((await linkState(page, "download-save")).enabled, false);
      assert.equal((await linkState(page, "download-backup")).hidden, true);
      assert.deepEqual(await savedFile(page), sample);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("the reserve, then Start again on the file as the program left it", async () => {
      const reserve = [
        "screen menu", "key 3", "screen reserve", "type 12345", "key Backspace Backspace",
        "key Enter", "wait 2500", "screen reserve-total", "key Enter", "screen menu-again", "key 5",
      ].join("\n");
      const ref = await referenceRun(work, "reserve", reserve, sample);
      assert.equal(ref.end, "quit");
      const want = await ref.file("SAVE7.GAM");
      assert.notDeepEqual(want, sample, "the reserve changed nothing; the test would prove nothing");
      // The same again on the file the first run left.
      const again = await referenceRun(work, "reserve-again", reserve, want);

      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await play(page, reserve, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.deepEqual(await linkBytes(page, "download-save"), want);
      assert.deepEqual(await savedFile(page), want);
      assert.deepEqual(await linkBytes(page, "download-backup"), sample);

      await page.click("#start-again");
      await page.waitForFunction(() => window.qvsedit.ended === null);
      await play(page, reserve, again.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.deepEqual(await download(page, browser.downloads, "download-save", "SAVE7.GAM"),
                       await again.file("SAVE7.GAM"));
      // The second run's backup holds the file as the first run left it.
      assert.deepEqual(await again.file("SAVE7.BAK"), want);
      assert.deepEqual(await linkBytes(page, "download-backup"), want);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("an empty file ends with the missing-file message", async () => {
      const ref = await referenceRun(work, "empty", "screen menu\nkey 2", Buffer.alloc(0),
                                     { fileName: "save7.gam" });
      assert.equal(ref.end, "missing-file");
      assert.ok(ref.report.includes(MISSING_FILE_LINE), "qvsedit-run did not show the message");
      await mkdir(join(work, "empty"), { recursive: true });
      const path = join(work, "empty", "SAVE7.GAM");
      await writeFile(path, Buffer.alloc(0));

      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await openFileThroughInput(page, path);
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      await page.keyboard.press("2");
      assert.equal(await waitForEnd(page), "missing-file");
      await expectScreen(page, join(ref.refs, "end.png"), "the missing-file screen");
      assert.equal((await linkState(page, "download-save")).enabled, false);
      assert.match(await page.$eval("#status", (e) => e.textContent), /empty/);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("a file dropped on the page opens like a chosen one", async () => {
      const ref = await referenceRun(work, "drop", "screen menu", sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.evaluate((bytes) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], "Save7.Gam"));
        document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true,
                                                             cancelable: true }));
      }, Array.from(sample));
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assert.deepEqual(await savedFile(page), sample);
      await page.close();
    });

    test("a file opened with the File System Access picker is written back in place", async () => {
      const reserve = "screen menu\nkey 3\ntype 500\nkey Enter\nwait 2500\nkey Enter\nscreen menu-again\nkey 5";
      const ref = await referenceRun(work, "write-back", reserve, sample);
      // A picker of our own, standing in for the browser's dialog.
      const tab = await openPage(browser.browser, site, {
        beforeLoad: (page) => page.evaluateOnNewDocument((bytes) => {
          window.writtenBack = [];
          window.showOpenFilePicker = async () => [{
            name: "SAVE7.GAM",
            getFile: async () => new File([new Uint8Array(bytes)], "SAVE7.GAM"),
            requestPermission: async () => "granted",
            createWritable: async () => ({
              chunks: [],
              async write(data) { this.chunks.push(Array.from(new Uint8Array(data))); },
              async close() { window.writtenBack.push(this.chunks.flat()); },
            }),
          }];
        }, Array.from(sample)),
      });
      const { page } = tab;
      assert.equal(await page.$eval("#write-back", (e) => e.hidden), true);
      await page.click("#open-save-label");
      await play(page, reserve, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.equal(await page.$eval("#write-back", (e) => e.hidden), false);
      // A file alone has no folder around it for the backup: said first.
      assert.equal(await page.$eval("#write-back-note", (e) => !e.hidden && e.offsetParent !== null), true);
      assert.match(await page.$eval("#write-back-note", (e) => e.textContent), /No backup is written beside the file/);
      await page.click("#write-back");
      await page.waitForFunction(() => window.writtenBack.length === 1);
      const written = Buffer.from(await page.evaluate(() => window.writtenBack[0]));
      assert.deepEqual(written, await ref.file("SAVE7.GAM"));
      assert.match(await page.$eval("#status", (e) => e.textContent), /Written back/);
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("a refused move beeps as a square wave through Web Audio", async () => {
      const s1 = starPixel(samplePath, 1);
      const s2 = starPixel(samplePath, 2);
      const free = freePlace(samplePath, 1, 25);
      const moves = [
        "screen menu", "key 2", "screen map", `click ${s1.x} ${s1.y} right`, "screen move-prompt",
        `click ${s2.x} ${s2.y}`, "wait 200", `click ${free.x} ${free.y}`, "screen star-1-moved",
      ].join("\n");
      const ref = await referenceRun(work, "beep", moves, sample);
      assert.ok(Number(/^tones: (\d+)$/m.exec(ref.report)[1]) >= 1, "qvsedit-run heard no beep");
      const tab = await openPage(browser.browser, site, {
        // The page's oscillators, noted as they are made.
        beforeLoad: (page) => page.evaluateOnNewDocument(() => {
          const Real = window.OscillatorNode;
          window.tones = [];
          window.OscillatorNode = class extends Real {
            constructor(context, options) {
              super(context, options);
              const tone = { type: this.type, hz: this.frequency.value, length: null };
              window.tones.push(tone);
              const start = this.start.bind(this);
              const stop = this.stop.bind(this);
              this.start = (when) => { tone.started = when ?? context.currentTime; start(when); };
              this.stop = (when) => {
                if (tone.length === null) tone.length = when - tone.started;
                stop(when);
              };
            }
          };
        }),
      });
      const { page } = tab;
      await page.click("#open-sample");
      const refused = moves.indexOf(`click ${s2.x} ${s2.y}`);
      await play(page, moves.slice(0, refused), ref.refs);
      assert.equal(await page.evaluate(() => window.tones.length), 0, "a beep before the refused place");
      await play(page, moves.slice(refused), ref.refs);
      const tones = await page.evaluate(() => window.tones);
      assert.ok(tones.length >= 1, "the refused place made no sound");
      for (const tone of tones) {
        assert.equal(tone.type, "square");
        assert.equal(tone.hz, 880);
        assert.ok(Math.abs(tone.length - 0.25 / 18.2) < 0.002, `a tone of ${tone.length} s`);
      }
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("the canvas: whole-number scale at three page sizes, the pointer as in the window, text at 4:3 with its cursor",
         async () => {
      const point = { x: 200, y: 150 };
      const probe = `screen menu\nkey 2\nmove ${point.x} ${point.y}\nscreen map`;
      const ref = await referenceRun(work, "scale", probe, sample);
      const menuRef = await referenceRun(work, "scale-menu", "screen menu", sample);
      ref.report = menuRef.report;  // where the text cursor stands in the menu
      // The scale counts device pixels per PC pixel.
      const cases = [
        { viewport: { width: 1400, height: 1100 }, scale: 2 },
        { viewport: { width: 800, height: 600 }, scale: 1 },
        { viewport: { width: 800, height: 600, deviceScaleFactor: 2 }, scale: 2 },
      ];
      for (const { viewport, scale } of cases) {
        const dpr = viewport.deviceScaleFactor || 1;
        const what = `${viewport.width}x${viewport.height} at ${dpr} device pixels a pixel`;
        const tab = await openPage(browser.browser, site, { viewport });
        const { page } = tab;
        await page.click("#open-sample");
        await expectScreen(page, join(ref.refs, "menu.png"), "menu");
        await sleep(100);
        // The text screen fills the same 4:3 picture as the graphics screen.
        const textBox = await canvasBox(page);
        assert.deepEqual(textBox, { width: (640 * scale) / dpr, height: (480 * scale) / dpr,
                                    backingWidth: 640 * scale, backingHeight: 480 * scale,
                                    cursor: "none" }, `text mode at ${what}`);
        // Stretched to 4:3 without smearing: columns by whole factors, and
        // every canvas row that lies wholly within one PC pixel row shows
        // that row exactly (the rows between blend their two neighbours).
        const text = pngFromDataUrl(await page.evaluate(() => window.qvsedit.screenshot()));
        const shown = await canvasPixels(page);
        let smeared = 0;
        for (let y = 0; y < shown.height; y++) {
          const r = Math.floor((y * text.height) / shown.height);
          if ((y + 1) * text.height > (r + 1) * shown.height) continue;  // straddles two rows
          for (let x = 0; x < shown.width; x++) {
            const g = (y * shown.width + x) * 4;
            const w = (r * text.width + Math.floor(x / scale)) * 4;
            if (shown.data[g] !== text.data[w] || shown.data[g + 1] !== text.data[w + 1] ||
                shown.data[g + 2] !== text.data[w + 2]) smeared++;
          }
        }
        assert.equal(smeared, 0, `${smeared} canvas pixels of the text screen at ${what} are smeared`);
        // The VGA cursor blinks over the cell qvsedit-run reports, as an
        // underline over its two bottom scan lines in the cell's colour.
        const [row, col] = /^cursor: (\d+) (\d+)$/m.exec(ref.report).slice(1).map(Number);
        const cssPerPc = scale / dpr;
        const rows = (y) => (Math.round((y * 480 * scale) / 400) / dpr);
        const cursor = await textCursor(page);
        assert.ok(cursor, `no text cursor at ${what}`);
        const underline = {
          x: (col - 1) * 8 * cssPerPc, y: rows((row - 1) * 16 + 14), width: 8 * cssPerPc,
          height: rows((row - 1) * 16 + 16) - rows((row - 1) * 16 + 14),
        };
        // Layout places boxes in 1/64 CSS pixels.
        for (const [k, v] of Object.entries(underline)) {
          assert.ok(Math.abs(cursor[k] - v) <= 1 / 32,
                    `the text cursor's ${k} at ${what}: ${cursor[k]}, not ${v}`);
        }
        assert.equal(cursor.colour, "rgb(170, 170, 170)");
        // Lit for 8 frames of the 70 Hz text mode, dark for 8.
        const flips = await blinkIntervals(page);
        assert.ok(flips.length >= 6, `${flips.length + 1} flips of the cursor in 1.2 s`);
        const middle = [...flips].sort((a, b) => a - b)[flips.length >> 1];
        assert.ok(Math.abs(middle - 8000 / 70) < 25, `the cursor flips every ${middle} ms`);
        await play(page, probe.split("\n").slice(1).join("\n"), ref.refs);
        await sleep(150);
        assert.equal(await textCursor(page), null, "a text cursor on the graphics screen");
        const box = await canvasBox(page);
        assert.deepEqual(box, textBox, `graphics mode at ${what}`);

        // Every PC pixel is a whole block of canvas pixels, the pointer
        // drawn over the screen as in the window.
        const screen = pngFromDataUrl(await page.evaluate(() => window.qvsedit.screenshot()));
        const want = withPointer(screen, point.x, point.y);
        const got = await canvasPixels(page);
        let differ = 0;
        for (let y = 0; y < got.height; y++) {
          for (let x = 0; x < got.width; x++) {
            const g = (y * got.width + x) * 4;
            const w = (Math.floor(y / scale) * want.width + Math.floor(x / scale)) * 4;
            if (got.data[g] !== want.data[w] || got.data[g + 1] !== want.data[w + 1] ||
                got.data[g + 2] !== want.data[w + 2]) differ++;
          }
        }
        assert.equal(differ, 0, `${differ} canvas pixels at ${what} are not the screen at scale ${scale}`);
        assertNoRequestsAfterLoad(tab, site);
        await page.close();
      }
    });
  });
}


