// The web host's figures for tools/benchmark, one "name value" line per
// sample, medians left to the caller:
//
//   node tools/web/bench.mjs SITE_DIR RUNS AX AY BX BY
//
// AX AY and BX BY are the screen pixels of two stars of the sample galaxy.
//   transfer_bytes       body bytes the server sent for one load of the page
//   menu_ms_BROWSER      navigation start to the menu shown (index.html#sample)
//   idle_menu, idle_map  Chromium's main-thread task time over 5 s idle, as a
//                        share of one core, in the menu and on the map
//   idle_menu_all, idle_map_all, idle_blank_all
//                        the CPU time of all Chromium's processes over the same
//                        5 s, and over 5 s of about:blank for comparison
//   latency_ms_BROWSER   a press on a star to its selection circle's pixel on
//                        the canvas, median of 30 presses
//   idle_*_window        the idle figures again in a Chromium window on the
//                        X server of $DISPLAY (QVS_WINDOW_SIZE=WxH, its
//                        screen), not headless, with xserver_* the X
//                        server's CPU (QVS_XSERVER_PID) over the same spans
//   canvas_width_window  the canvas's width in that window
import { readFileSync, readdirSync } from "node:fs";

import { launch } from "./browsers.mjs";
import { serveSite } from "./serve.mjs";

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

// CPU seconds of a process and all its descendants, from /proc.
function treeCpuSeconds(root) {
  const children = new Map();
  const times = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    times.set(Number(entry), Number(fields[11]) + Number(fields[12]));  // utime + stime
  }
  let ticks = 0;
  for (const stack = [root]; stack.length > 0;) {
    const pid = stack.pop();
    ticks += times.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return ticks / 100;  // USER_HZ
}

// CPU seconds of one process, all its threads, to the nanosecond (the X
// server's share is read as the window's figures read it).
function processCpuSeconds(pid) {
  let ns = 0;
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
    } catch {
      // a thread that ended meanwhile
    }
  }
  return ns / 1e9;
}

// The page's main-thread share of one core over 5 s idle, that of all the
// browser's processes, and that of another process (the X server) if any.
async function idleShare(page, browserPid, otherPid = 0) {
  await sleep(1000);
  const t0 = await taskSeconds(page);
  const all0 = treeCpuSeconds(browserPid);
  const other0 = otherPid ? processCpuSeconds(otherPid) : 0;
  const start = Date.now();
  await sleep(5000);
  const t1 = await taskSeconds(page);
  const all1 = treeCpuSeconds(browserPid);
  const other1 = otherPid ? processCpuSeconds(otherPid) : 0;
  const seconds = (Date.now() - start) / 1000;
  // A child that ended meanwhile takes its time with it: never below 0.
  return {
    page: (t1 - t0) / seconds,
    all: Math.max(0, all1 - all0) / seconds,
    other: Math.max(0, other1 - other0) / seconds,
  };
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

// The page in a real browser window: the same idle spans, with what the
// X server spends showing it.
async function windowIdle(site) {
  const [width, height] = (process.env.QVS_WINDOW_SIZE || "1920x1080").split("x").map(Number);
  const xserver = Number(process.env.QVS_XSERVER_PID || 0);
  const b = await launch("chromium", { width, height, headless: false });
  try {
    const pid = b.browser.process().pid;
    const page = await openMenu(b.browser, site);
    report("canvas_width_window", await page.$eval("#screen", (c) => c.getBoundingClientRect().width));
    const spans = [["menu", async () => {}], ["map", async () => {
      await page.keyboard.press("2");
      await sleep(500);
      await click(page, STARS[0]);
      await click(page, STARS[1]);
      const rest = await pagePoint(page, 250, 250);
      await page.mouse.move(rest.x, rest.y);
    }], ["blank", async () => page.goto("about:blank")]];
    for (const [name, before] of spans) {
      await before();
      const idle = await idleShare(page, pid, xserver);
      if (name !== "blank") report(`idle_${name}_window`, idle.page);
      report(`idle_${name}_all_window`, idle.all);
      if (xserver) report(`xserver_${name}_window`, idle.other);
    }
    await page.close();
  } finally {
    await b.close();
  }
}

const site = await serveSite(siteDir);
try {
  for (let run = 0; run < RUNS; run++) {
    for (const name of ["chromium", "firefox"]) {
      const b = await launch(name);
      try {
        // A first load fills nothing the measured one could reuse: the
        // server says no-cache, and the page is loaded afresh.
        const before = site.sent;
        report(`menu_ms_${name}`, await menuTime(b.browser, site));
        if (name === "chromium") report("transfer_bytes", site.sent - before);

        const pid = b.browser.process().pid;
        const page = await openMenu(b.browser, site);
        if (name === "chromium") {
          const idle = await idleShare(page, pid);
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
    if (process.env.DISPLAY) await windowIdle(site);
  }
} finally {
  site.server.close();
}
