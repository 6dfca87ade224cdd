// The README's picture of the page: the sample galaxy's map in headless
// Chromium, a star selected.
//
//   node tools/web/page_picture.mjs SITE_DIR OUT.png STAR_X STAR_Y [WIDTHxHEIGHT]
import { launch } from "../../tests/web/browsers.mjs";
import { serveSite } from "./serve.mjs";

const [siteDir, out, sx, sy, size = "1360x1020"] = process.argv.slice(2);
const [width, height] = size.split("x").map(Number);
if (!siteDir || !sy) {
  console.error("usage: page_picture.mjs SITE_DIR OUT.png STAR_X STAR_Y");
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const site = await serveSite(siteDir);
const b = await launch("chromium", { width, height });
try {
  const page = await b.browser.newPage();
  await page.goto(site.url, { waitUntil: "load" });
  await page.evaluate(() => window.qvsedit.ready);
  await page.click("#open-sample");
  await page.waitForFunction(() => window.qvsedit.frames > 0);
  await page.keyboard.press("2");
  await sleep(500);
  const at = async (x, y) => page.$eval("#screen", (c, px, py) => {
    const r = c.getBoundingClientRect();
    return [Math.floor(r.left + ((px + 0.5) * r.width) / 640), Math.floor(r.top + ((py + 0.5) * r.height) / 480)];
  }, x, y);
  const [x, y] = await at(Number(sx), Number(sy));
  await page.mouse.click(x, y);
  await sleep(300);
  const [rx, ry] = await at(Number(sx) + 30, Number(sy) + 40);
  await page.mouse.move(rx, ry);
  await sleep(300);
  await page.screenshot({ path: out });
} finally {
  await b.close();
  site.server.close();
}
