// The page without a mouse, in one real browser: a star selected with
// PageDown and Enter, its name row reached with the arrows and retyped, the
// star moved with Shift+Enter, the arrows and Enter, saved with S: every
// screen as qvsedit-run shows it after the same edit made with clicks, the
// saved file byte for byte the same, and the screen's text naming what the
// pointer lands on. The picture is reached with Tab; axe-core stays clean.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { axeViolations } from "./app_tests.mjs";
import {
  assertNoRequestsAfterLoad, expectScreen, freePlace, openPage, play, referenceRun, rowY, savedFile,
  starPixel, startBrowserOnSite, stopBrowserOnSite, waitForEnd,
} from "./harness.mjs";

// The arrow keys that take the pointer from `from` to `to`: tens with
// Shift, then ones.
function arrowKeys(from, to) {
  const keys = [];
  const along = (d, plus, minus) => {
    const name = d < 0 ? minus : plus;
    for (let i = 0; i < Math.floor(Math.abs(d) / 10); i++) keys.push(`Shift+${name}`);
    for (let i = 0; i < Math.abs(d) % 10; i++) keys.push(name);
  };
  along(to.x - from.x, "Right", "Left");
  along(to.y - from.y, "Down", "Up");
  return keys.length ? `key ${keys.join(" ")}` : "";
}

const screenText = (page) => page.$eval("#screen-text", (e) => e.textContent);

async function waitForScreenText(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById("screen-text").textContent),
                             {}, pattern.source);
  return screenText(page);
}

export function defineKeyboardPointerTests(browserName) {
  describe(`the page without a mouse in ${browserName}`, () => {
    let work, site, browser, sample, samplePath;

    before(async () => {
      ({ work, site, browser, sample, samplePath } =
        await startBrowserOnSite(browserName, `${browserName}-keys`));
    });

    after(() => stopBrowserOnSite({ browser, site }));

    test("select, rename and move a star with keys alone; the screen's text names where the pointer lands",
         async () => {
      const s1 = starPixel(samplePath, 1);
      const free = freePlace(samplePath, 1, 25);
      const nameRow = { x: 560, y: rowY(2) };
      const clicks = ["screen menu", "key 2", "screen map", `click ${s1.x} ${s1.y}`, "screen star-1-selected",
        `click ${nameRow.x} ${nameRow.y}`, "type Nova", "key Enter", "screen renamed-nova",
        `click ${s1.x} ${s1.y} right`, "screen move-prompt", `click ${free.x} ${free.y}`, "screen star-1-moved",
        "key s", "screen saved", "key Space"].join("\n");
      const ref = await referenceRun(work, "keys", clicks, sample);
      assert.equal(ref.end, "quit");
      const want = await ref.file("SAVE7.GAM");
      assert.notDeepEqual(want, sample, "the session saved nothing; the test would prove nothing");

      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      // Out of the picture with Shift+Tab, and back into it with Tab.
      await page.keyboard.down("Shift");
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      assert.notEqual(await page.evaluate(() => document.activeElement.id), "screen");
      let focused = null;
      for (let i = 0; i < 20 && focused !== "screen"; i++) {
        await page.keyboard.press("Tab");
        focused = await page.evaluate(() => document.activeElement.id);
      }
      assert.equal(focused, "screen", "Tab does not reach the picture");

      await play(page, "key 2\nscreen map\nkey PageDown", ref.refs);
      const landed = await waitForScreenText(page, /^[^\n]+, [^\n]+, [^\n]+$/);
      await play(page, "key Enter\nscreen star-1-selected", ref.refs);
      const panel = await waitForScreenText(page, /Env:/);
      const name = panel.split("\n")[0];
      assert.ok(landed.startsWith(`${name}, `), `PageDown said '${landed}', not star 1 '${name}'`);
      await play(page, arrowKeys(s1, nameRow), ref.refs);
      assert.equal(await waitForScreenText(page, new RegExp(`^${name.replace(/[^\w ]/g, "\\$&")}$`)), name,
                   "the name row is not named");
      await play(page, "key Enter\ntype Nova\nkey Enter\nscreen renamed-nova", ref.refs);
      await play(page, "key PageDown", ref.refs);
      assert.match(await waitForScreenText(page, /^Nova, /), /^Nova, [^\n]+, [^\n]+$/);
      await play(page, "key Shift+Enter\nscreen move-prompt", ref.refs);
      await play(page, `${arrowKeys(s1, free)}\nkey Enter\nscreen star-1-moved`, ref.refs);
      assert.deepEqual(await axeViolations(page), [], "the map worked from the keyboard");
      await play(page, "key s\nscreen saved\nkey Space", ref.refs);
      assert.equal(await waitForEnd(page), "quit");
      assert.deepEqual(await savedFile(page), want, "the file saved from the keyboard differs from the clicks'");
      assertNoRequestsAfterLoad(tab, site);
      await page.close();
    });

    test("the Keys bar's pointer buttons and Enter work the pointer as the keys do", async () => {
      const s1 = starPixel(samplePath, 1);
      const ref = await referenceRun(work, "key-bar", `screen menu\nkey 2\nscreen map\nclick ${s1.x} ${s1.y}\n` +
        `screen star-1-selected\nclick ${s1.x} ${s1.y} right\nscreen move-prompt`, sample);
      const tab = await openPage(browser.browser, site);
      const { page } = tab;
      await page.click("#open-sample");
      await expectScreen(page, join(ref.refs, "menu.png"), "menu");
      await page.click("#keys-toggle");
      await page.click('#keys button[data-key="2"]');
      await expectScreen(page, join(ref.refs, "map.png"), "map");
      await page.click('#keys button[data-pointer-key="PageDown"]');
      await waitForScreenText(page, /^[^\n]+, [^\n]+, [^\n]+$/);
      await page.click('#keys button[data-key="Enter"]');
      await expectScreen(page, join(ref.refs, "star-1-selected.png"), "star 1 selected from the Keys bar");
      await page.click('#keys button[data-pointer-key="ContextMenu"]');
      await expectScreen(page, join(ref.refs, "move-prompt.png"), "star 1 picked up from the Keys bar");
      assert.deepEqual(await axeViolations(page), [], "the key bar with the pointer's buttons");
      await page.close();
    });
  });
}
