// The page as a careful player and a security reviewer try it, in one real
// browser: no content-security-policy violation while it starts, edits and
// downloads; a network that never answers; every button of the bar on a
// small screen in every state; the focus back on the picture after the
// bar's buttons; the opened file's own name, and a question before any
// other than SAVE7.GAM; a file too short refused at once; the live region
// reading only what changed.
import assert from "node:assert/strict";
import { cp, mkdir, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { serveSite } from "../../tools/web/serve.mjs";
import {
  SITE, download, editingSession, expectScreen, linkState, openFileThroughInput, openPage, play,
  referenceRun, rowY, sleep, starPixel, startBrowserOnSite, stopBrowserOnSite, waitForEnd,
} from "./harness.mjs";

// Records every securitypolicyviolation event from the first script on.
async function watchPolicy(page) {
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation", (e) => {
      window.violations.push(`${e.violatedDirective} ${e.blockedURI}`);
    });
  });
}

const violations = (page) => page.evaluate(() => window.violations);

// The bar's shown buttons and links, each with its box.
async function barControls(page) {
  return page.$$eval("#bar button, #bar a.button", (es) =>
    es.filter((e) => !e.hidden && e.offsetParent !== null).map((e) => {
      const r = e.getBoundingClientRect();
      return { id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }));
}

// A picker of our own for the file, standing in for the browser's dialog.
function fakePicker(page, name, bytes) {
  return page.evaluateOnNewDocument((n, b) => {
    window.showOpenFilePicker = async () => [{
      name: n,
      getFile: async () => new File([new Uint8Array(b)], n),
      requestPermission: async () => "granted",
      createWritable: async () => ({ async write() {}, async close() {} }),
    }];
  }, name, Array.from(bytes));
}

// Drops files { name, bytes } on the page.
function drop(page, files) {
  return page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map(({ name, bytes }) => ({ name, bytes: Array.from(bytes) })));
}

const shown = (page, selector) => page.$eval(selector, (e) => !e.hidden && e.offsetParent !== null);
const text = (page, selector) => page.$eval(selector, (e) => e.textContent);

export function defineHardeningTests(browserName) {
  describe(`the page hardened, in ${browserName}`, () => {
    let work, site, browser, sample, samplePath;
    const RESERVE = "screen menu\nkey 3\ntype 500\nkey Enter\nwait 2500\nkey Enter\nscreen menu-again\nkey 5";

    before(async () => {
      ({ work, site, browser, sample, samplePath } =
        await startBrowserOnSite(browserName, `${browserName}-hardening`));
    });

    after(() => stopBrowserOnSite({ browser, site }));

    test("no content security policy violation while the page starts, edits and downloads", async () => {
      const full = `${editingSession(samplePath)}\nkey s\nscreen saved\nkey Space`;
      const ref = await referenceRun(work, "policy", full, sample);
      const tab = await openPage(browser.browser, site, { beforeLoad: watchPolicy });
      const { page } = tab;
      await page.click("#open-sample");
      await play(page, full, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.deepEqual(await download(page, browser.downloads, "download-save", "SAVE7.GAM"),
                       await ref.file("SAVE7.GAM"));
      assert.deepEqual(await violations(page), []);
      assert.deepEqual(tab.errors, []);
      // The policy is in force: an inline style is refused, and seen.
      await page.evaluate(() => document.head.append(Object.assign(document.createElement("style"),
                                                                   { textContent: "body { color: red }" })));
      await page.waitForFunction(() => window.violations.length > 0, { timeout: 3000 });
      assert.match((await violations(page))[0], /^style-src/);
      await page.close();
    });

    test("an installed page starts from its copy when the server takes requests and never answers", async () => {
      const root = join(work, "site-silent");
      await cp(SITE(), root, { recursive: true });
      const own = await serveSite(root);
      const ref = await referenceRun(work, "silent", "screen menu", sample);
      const tab = await openPage(browser.browser, own);
      const { page } = tab;
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
          await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
        }
      });
      // Kept at the first visit, where the browser reads the manifest.
      if (browserName === "chromium") {
        assert.equal(await page.evaluate(async () => Boolean(await caches.match("manifest.webmanifest"))), true,
                     "the manifest is not kept at the first visit");
      }
      // The same port, now a server that holds every connection open.
      const { port } = own;
      await own.stop();
      const held = [];
      const silent = createServer((socket) => held.push(socket));
      await new Promise((resolve) => silent.listen(port, "127.0.0.1", resolve));
      try {
        const started = Date.now();
        await page.reload({ waitUntil: "load", timeout: 20000 });
        await page.evaluate(() => window.qvsedit.ready);
        await page.click("#open-sample");
        await expectScreen(page, join(ref.refs, "menu.png"), "menu with a silent server");
        const ms = Date.now() - started;
        assert.ok(ms < 10000, `the page took ${ms} ms to start`);
      } finally {
        for (const socket of held) socket.destroy();
        silent.close();
      }
      await page.close();
    });

    test("every button of the bar on screen at 390x844, 844x390 and 1024x300, after a write too", async () => {
      const ref = await referenceRun(work, "bar", RESERVE, sample);
      for (const viewport of [{ width: 390, height: 844, hasTouch: true }, { width: 844, height: 390, hasTouch: true },
        { width: 1024, height: 300 }]) {
        const what = `${viewport.width}x${viewport.height}`;
        // Opened with a picker, so that the write-back button shows too.
        const tab = await openPage(browser.browser, site, { viewport, beforeLoad: (p) => fakePicker(p, "SAVE7.GAM", sample) });
        const { page } = tab;
        const check = async (state) => {
          await sleep(100);
          const controls = await barControls(page);
          assert.ok(controls.length > 0);
          for (const b of controls) {
            assert.ok(b.left >= -0.5 && b.top >= -0.5 && b.right <= viewport.width + 0.5 && b.bottom <= viewport.height + 0.5,
                      `#${b.id} is off the screen at ${what}, ${state}: ${JSON.stringify(b)}`);
          }
          const canvas = await page.$eval("#screen", (c) => (c.hidden ? null : c.getBoundingClientRect().toJSON()));
          const bar = await page.$eval("#bar", (e) => e.getBoundingClientRect().toJSON());
          if (canvas) assert.ok(canvas.top >= bar.bottom - 0.5, `the picture under the bar at ${what}, ${state}`);
          return controls.map((c) => c.id);
        };
        await check("first view");
        await page.click("#open-save-label");
        await expectScreen(page, join(ref.refs, "menu.png"), `menu at ${what}`);
        await check("running");
        await play(page, RESERVE, ref.refs);
        assert.equal(await waitForEnd(page), "quit");
        const ids = await check("after the write");
        for (const id of ["download-save", "download-backup", "write-back", "keys-toggle"]) {
          assert.ok(ids.includes(id), `#${id} not shown at ${what}`);
        }
        await page.click("#start-again");
        await expectScreen(page, join(ref.refs, "menu.png"), `menu again at ${what}`);
        await check("running after a write");
        await page.close();
      }
    });

    test("the keys go to the picture again after Full screen and Keys", async () => {
      const ref = await referenceRun(work, "focus", "screen menu\nkey 2\nscreen map", sample);
      for (const button of ["#keys-toggle", "#fullscreen"]) {
        const tab = await openPage(browser.browser, site);
        const { page } = tab;
        await page.click("#open-sample");
        await expectScreen(page, join(ref.refs, "menu.png"), "menu");
        if (!(await shown(page, button))) {
          await page.close();
          continue; // no full screen offered here
        }
        await page.click(button);
        await sleep(300);
        assert.equal(await page.evaluate(() => document.activeElement?.id), "screen", `focus after ${button}`);
        await page.keyboard.press("2");
        await expectScreen(page, join(ref.refs, "map.png"), `map, key 2 after ${button}`);
        await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
        await page.close();
      }
    });

    test("the opened file's name: asked first when not SAVE7.GAM, shown, and given back to the download", async () => {
      const ref = await referenceRun(work, "named", RESERVE, sample);
      const want = await ref.file("SAVE7.GAM");
      const dir = join(work, "named");
      await mkdir(dir, { recursive: true });
      const path = join(dir, "SAVE3.GAM");
      await writeFile(path, sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;

      // Asked, and told no: nothing opens.
      await openFileThroughInput(page, path);
      await page.waitForSelector("#confirm[open]");
      assert.match(await text(page, "#confirm-text"), /SAVE3\.GAM is not SAVE7\.GAM[\s\S]*offered back as SAVE3\.GAM/);
      await page.click("#confirm-no");
      await sleep(200);
      assert.equal(await shown(page, "#intro"), true);
      assert.equal(await page.evaluate(() => window.qvsedit.ended), null);
      assert.equal(await page.$eval("#screen", (e) => e.hidden), true);

      // Told yes: edited, named, and offered back under its own name.
      await openFileThroughInput(page, path);
      await page.waitForSelector("#confirm[open]");
      await page.click("#confirm-yes");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      assert.equal(await text(page, "#status"), "Editing SAVE3.GAM in this page");
      await play(page, RESERVE, ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.deepEqual(await linkState(page, "download-save"), { hidden: false, enabled: true, download: "SAVE3.GAM" });
      assert.deepEqual(await linkState(page, "download-backup"), { hidden: false, enabled: true, download: "SAVE3.BAK" });
      assert.match(await text(page, "#outcome-next"), /Download SAVE3\.GAM[\s\S]*SAVE3\.BAK/);
      assert.deepEqual(await download(page, browser.downloads, "download-save", "SAVE3.GAM"), want);

      // Several dropped: SAVE7.GAM among them opens without a question.
      const other = Buffer.from(sample);
      other[5] ^= 0xff;
      await page.click("#open-another");
      await sleep(100);
      await drop(page, [{ name: "SAVE1.GAM", bytes: other }, { name: "save7.gam", bytes: sample }]);
      await expectScreen(page, join(ref.refs, "menu.png"), "menu of the dropped SAVE7.GAM");
      assert.equal(await page.$eval("#confirm", (d) => d.open), false);
      assert.equal(await text(page, "#status"), "Editing SAVE7.GAM in this page");
      await page.keyboard.press("5");
      assert.equal(await waitForEnd(page), "quit");

      // None of them SAVE7.GAM: the player picks one, or none.
      for (const pick of ["SAVE3.GAM", null]) {
        await page.click("#open-another");
        await sleep(100);
        await drop(page, [{ name: "SAVE1.GAM", bytes: other }, { name: "SAVE3.GAM", bytes: sample }]);
        await page.waitForSelector("#choose[open]");
        const names = await page.$$eval("#choose-files button", (bs) => bs.map((b) => b.textContent));
        assert.deepEqual(names, ["SAVE1.GAM", "SAVE3.GAM"]);
        if (pick) {
          await page.click("#choose-files button:nth-child(2)");
          await expectScreen(page, join(ref.refs, "menu.png"), "menu of the chosen file");
          assert.equal(await text(page, "#status"), "Editing SAVE3.GAM in this page");
          await page.keyboard.press("5");
          assert.equal(await waitForEnd(page), "quit");
        } else {
          await page.keyboard.press("Escape");
          await sleep(200);
          assert.equal(await shown(page, "#intro"), true);
        }
      }
      await page.close();
    });

    test("a file too short for a saved game is refused at once, with its reason, offering another", async () => {
      const cases = [
        { bytes: sample.subarray(0, 1), reason: "1 byte, too short for a saved game" },
        { bytes: sample.subarray(0, 30000), reason: "30000 bytes, too short for a saved game" },
        { bytes: sample.subarray(0, 58070), reason: "58070 bytes, too short for a saved game" },
      ];
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      const dir = join(work, "short");
      await mkdir(dir, { recursive: true });
      const path = join(dir, "SAVE7.GAM");
      for (const { bytes, reason } of cases) {
        await writeFile(path, bytes);
        await openFileThroughInput(page, path);
        await page.waitForSelector("#outcome:not([hidden])");
        assert.equal(await text(page, "#outcome-reason"), reason);
        assert.match(await text(page, "#outcome-title"), /SAVE7\.GAM cannot be edited/);
        assert.equal(await text(page, "#status"), `SAVE7.GAM was not opened: ${reason}.`);
        // Only the way on: no start, no download, and the program never ran.
        const buttons = await page.$$eval("#outcome button", (bs) =>
          bs.filter((b) => !b.hidden).map((b) => b.textContent));
        assert.deepEqual(buttons, ["Open another file"]);
        assert.equal(await page.evaluate(() => document.activeElement?.id), "open-another");
        assert.equal(await page.$eval("#screen", (e) => e.hidden), true);
        assert.equal(await page.evaluate(() => window.qvsedit.frames), 0);
        assert.equal((await linkState(page, "download-save")).enabled, false);
        await page.click("#open-another");
        assert.equal(await shown(page, "#intro"), true);
        assert.equal(await page.$eval("#outcome", (e) => e.hidden), true);
      }
      // The shortest file that holds the star count is edited.
      await writeFile(path, sample);
      await openFileThroughInput(page, path);
      await page.waitForFunction(() => window.qvsedit.frames > 0);
      await page.close();
    });

    test("the live region reads out only the lines that changed", async () => {
      const s1 = starPixel(samplePath, 1);
      const session = `screen menu\nkey 2\nscreen map\nclick ${s1.x} ${s1.y}\nscreen star-1-selected\n` +
        `click 560 ${rowY(4)}\nscreen size-entry-open`;
      const ref = await referenceRun(work, "live", session, sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await play(page, session, ref.refs);
      await sleep(300);
      for (const digit of ["1", "5"]) {
        await page.keyboard.press(digit);
        await page.waitForFunction((d) => document.getElementById("screen-text").textContent.includes(d), {}, digit);
        const lines = (await text(page, "#screen-text")).split("\n").filter((l) => l.trim() !== "");
        assert.ok(lines.length <= 2, `after ${digit} the live region reads ${lines.length} lines: ${lines.join(" | ")}`);
      }
      await page.close();
    });
  });
}
