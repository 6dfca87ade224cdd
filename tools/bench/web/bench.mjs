// The web host's figures for tools/benchmark, one "name value" line per
// sample, medians left to the caller:
//
//   node tools/bench/web/bench.mjs SITE_DIR RUNS AX AY BX BY
//
// AX AY and BX BY are the screen pixels of two stars of the sample galaxy.
//   transfer_bytes       body bytes the server sent for one load of the page
//   menu_ms_BROWSER      navigation start to the menu shown (index.html#sample)
//   idle_menu_blink, idle_menu_blink_all
//                        the same two figures in the menu while the text
//                        cursor blinks, from 1 s after the menu shows; the
//                        menu's others are taken once it rests, from 11 s
//   idle_menu, idle_map  Chromium's main-thread task time over 5 s idle, as a
//                        share of one core, in the menu and on the map
//   idle_menu_all, idle_map_all, idle_blank_all
//                        the CPU time of all Chromium's processes over the same
//                        5 s, and over 5 s of about:blank for comparison
//   latency_ms_BROWSER   a press on a star to its selection circle's pixel on
//                        the canvas, median of 30 presses
//   picture_width_CASE, picture_height_CASE, picture_share_CASE
//                        the picture's CSS size on the map, and its share of
//                        the page's area, for three pages (CASE: desktop
//                        1911x932, scaled 1274x621 at 1.5, phone 390x844 at 3);
//                        old_picture_share_CASE the same by whole scales only
//   idle_window_menu_blink_all, idle_window_menu_all, idle_window_map_all,
//   idle_window_blank_all
//                        all of Chromium's processes in a real window under
//                        Xvfb (tools/bench/web/window_idle.mjs)
import { launch } from "../../../tests/web/browsers.mjs";
import { treeCpuSeconds } from "./process_cpu.mjs";
import { serveSite } from "../../web/serve.mjs";
import { windowIdle } from "./window_idle.mjs";

const [siteDir, runsArg, ax, ay, bx, by] = process.argv.slice(2);
if (!siteDir || !by) {
  console.error("usage: bench.mjs SITE_DIR RUNS AX AY BX BY");
  process.exit(2);
}
const RUNS = Number(runsArg);
const STARS = [{ x: Number(ax), y: Number(ay) }, { x: Number(bx), y: Number(by) }];
const CIRCLE = [0x55, 0xff, 0x55];  // light green, the selection circle
const LATENCY_CLICKS = 30;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function report(name, value) {
  console.log(`${name} ${value}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

async function pagePoint(page, x, y) {
  const box = await page.$eval("#screen", (c) => {
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, scale: c.width / 640 };
  });
  return {
    x: Math.floor(box.left + ((x + 0.5) * box.width) / 640),
    y: Math.floor(box.top + ((y + 0.5) * box.height) / 480),
    scale: box.scale,
  };
}

// Opens the sample straight from the address and waits for its menu.
async function openMenu(browser, site) {
  const page = await browser.newPage();
  await page.goto(`${site.url}index.html#sample`, { waitUntil: "load" });
  await page.waitForFunction(() => performance.getEntriesByName("qvsedit-first-frame").length > 0,
                             { timeout: 15000 });
  return page;
}

async function menuTime(browser, site) {
  const page = await openMenu(browser, site);
  const ms = await page.evaluate(() => performance.getEntriesByName("qvsedit-first-frame")[0].startTime);
  await page.close();
  return ms;
}

async function taskSeconds(page) {
  return (await page.metrics()).TaskDuration;
}

// The page's main-thread share of one core over 5 s idle, and that of
// all the browser's processes.
async function idleShare(page, browserPid, settle = 1000) {
  await sleep(settle);
  const t0 = await taskSeconds(page);
  const all0 = treeCpuSeconds(browserPid);
  const start = Date.now();
  await sleep(5000);
  const t1 = await taskSeconds(page);
  const all1 = treeCpuSeconds(browserPid);
  const seconds = (Date.now() - start) / 1000;
  // A child that ended meanwhile takes its time with it: never below 0.
  return { page: (t1 - t0) / seconds, all: Math.max(0, all1 - all0) / seconds };
}

async function click(page, star) {
  const p = await pagePoint(page, star.x, star.y);
  await page.mouse.move(p.x, p.y);
  await sleep(30);
  await page.mouse.down();
  await sleep(80);
  await page.mouse.up();
  await sleep(80);
}

// The canvas pixel of one pixel of the star's circle (radius 5), found
// on the screen once the star is selected.
async function circlePixel(page, star) {
  await click(page, star);
  const found = await page.evaluate((sx, sy, circle) => {
    const c = document.getElementById("screen");
    const scale = c.width / 640;
    const ctx = c.getContext("2d");
    for (let dy = 0; dy <= 2; dy++) {
      for (const sign of [1, -1]) {
        const x = sx + 5, y = sy + sign * dy;
        const d = ctx.getImageData(x * scale + (scale >> 1), y * scale + (scale >> 1), 1, 1).data;
        if (d[0] === circle[0] && d[1] === circle[1] && d[2] === circle[2]) {
          return { x: x * scale + (scale >> 1), y: y * scale + (scale >> 1) };
        }
      }
    }
    return null;
  }, star.x, star.y, CIRCLE);
  if (!found) throw new Error(`no selection circle around the star at ${star.x},${star.y}`);
  return found;
}

async function latency(page) {
  const watch = [await circlePixel(page, STARS[0]), await circlePixel(page, STARS[1])];
  const times = [];
  for (let i = 0; i < LATENCY_CLICKS; i++) {
    const star = STARS[i % 2];
    const p = await pagePoint(page, star.x, star.y);
    await page.mouse.move(p.x, p.y);
    await sleep(40);
    // The page notes the press as it arrives and looks at the pixel until
    // the circle is there, without holding up the program.
    await page.evaluate((wx, wy, circle) => {
      const c = document.getElementById("screen");
      const ctx = c.getContext("2d");
      const shows = () => {
        const d = ctx.getImageData(wx, wy, 1, 1).data;
        return d[0] === circle[0] && d[1] === circle[1] && d[2] === circle[2];
      };
      if (shows()) throw new Error("the circle is there before the press");
      window.benchLatency = new Promise((resolve) => {
        c.addEventListener("mousedown", (e) => {
          const pressed = e.timeStamp;
          const channel = new MessageChannel();
          const deadline = performance.now() + 2000;
          channel.port1.onmessage = () => {
            if (shows()) resolve(performance.now() - pressed);
            else if (performance.now() > deadline) resolve(-1);
            else channel.port2.postMessage(0);
          };
          channel.port2.postMessage(0);
        }, { once: true });
      });
    }, watch[i % 2].x, watch[i % 2].y, CIRCLE);
    await page.mouse.down();
    const ms = await page.evaluate(() => window.benchLatency);
    await page.mouse.up();
    if (ms < 0) throw new Error(`press ${i} showed no circle within 2 s`);
    times.push(ms);
    await sleep(40);
  }
  return median(times);
}

// The picture on the map at three page sizes, and what whole scales
// alone made of the same stage.
const PICTURE_CASES = [
  { name: "desktop", viewport: { width: 1911, height: 932 } },
  { name: "scaled", viewport: { width: 1274, height: 621, deviceScaleFactor: 1.5 } },
  { name: "phone", viewport: { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true } },
];

async function pictureSizes(browser, site) {
  for (const { name, viewport } of PICTURE_CASES) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(`${site.url}index.html#sample`, { waitUntil: "load" });
    await page.waitForFunction(() => window.qvsedit.frames > 0, { timeout: 15000 });
    await page.keyboard.press("2");
    await sleep(500);
    const got = await page.evaluate(() => {
      const c = document.getElementById("screen").getBoundingClientRect();
      const s = document.getElementById("stage").getBoundingClientRect();
      return { width: c.width, height: c.height, stageWidth: s.width, stageHeight: s.height,
               page: innerWidth * innerHeight, dpr: devicePixelRatio };
    });
    const whole = Math.floor(Math.min((got.stageWidth * got.dpr) / 640, (got.stageHeight * got.dpr) / 480));
    const old = whole >= 1 ? (640 * whole) / got.dpr : Math.min(got.stageWidth / 640, got.stageHeight / 480) * 640;
    report(`picture_width_${name}`, got.width);
    report(`picture_height_${name}`, got.height);
    report(`picture_share_${name}`, (got.width * got.height) / got.page);
    report(`old_picture_share_${name}`, (old * old * 0.75) / got.page);
    await page.close();
  }
}

const site = await serveSite(siteDir);
try {
  for (let run = 0; run < RUNS; run++) {
    const idle = await windowIdle(site.url);
    report("idle_window_menu_blink_all", idle.menuBlink);
    report("idle_window_menu_all", idle.menu);
    report("idle_window_map_all", idle.map);
    report("idle_window_blank_all", idle.blank);
    for (const name of ["chromium", "firefox"]) {
      const b = await launch(name);
      try {
        // A first load fills nothing the measured one could reuse: the
        // server says no-cache, and the page is loaded afresh.
        const before = site.sent;
        report(`menu_ms_${name}`, await menuTime(b.browser, site));
        if (name === "chromium") {
          report("transfer_bytes", site.sent - before);
          if (run === 0) await pictureSizes(b.browser, site);
        }

        const pid = b.browser.process().pid;
        const page = await openMenu(b.browser, site);
        if (name === "chromium") {
          const shown = Date.now();
          const blinking = await idleShare(page, pid);
          report("idle_menu_blink", blinking.page);
          report("idle_menu_blink_all", blinking.all);
          // The text cursor rests 10 s after the last input.
          const idle = await idleShare(page, pid, Math.max(0, shown + 11000 - Date.now()));
          report("idle_menu", idle.page);
          report("idle_menu_all", idle.all);
        }
        await page.keyboard.press("2");
        await sleep(500);
        report(`latency_ms_${name}`, await latency(page));
        if (name === "chromium") {
          const rest = await pagePoint(page, 250, 250);
          await page.mouse.move(rest.x, rest.y);
          const idle = await idleShare(page, pid);
          report("idle_map", idle.page);
          report("idle_map_all", idle.all);
          await page.goto("about:blank");
          report("idle_blank_all", (await idleShare(page, pid)).all);
        }
        await page.close();
      } finally {
        await b.close();
      }
    }
  }
} finally {
  site.server.close();
}
