// The page's idle cost in a real browser window, not a headless one: a
// window composites and paints what headless skips. Chromium is started
// with a window on an Xvfb server of its own, the sample galaxy opened at
// its menu, and the CPU time of all the browser's processes taken over
// 5 s with no input: while the text cursor blinks (from 1 s after the
// menu shows), once it rests (from 11 s), then on the map, then on
// about:blank for comparison.
//
//   node tools/bench/web/window_idle.mjs SITE_DIR      prints "name value" lines:
//   idle_window_menu_blink_all, idle_window_menu_all, idle_window_map_all,
//   idle_window_blank_all
import { spawn } from "node:child_process";
import { pathToFileURL } from "node:url";

import { launch } from "../../../tests/web/browsers.mjs";
import { serveSite } from "../../web/serve.mjs";
import { treeCpuSeconds } from "./process_cpu.mjs";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// An Xvfb that picks its own display number; resolves to { display, stop() }.
export function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "pipe", "ignore"] });
    let out = "";
    xvfb.once("error", reject);
    xvfb.once("exit", (code) => reject(new Error(`Xvfb ended with ${code}`)));
    xvfb.stdout.on("data", (chunk) => {
      out += chunk;
      const m = /^(\d+)\n/.exec(out);
      if (m) resolve({ display: `:${m[1]}`, stop: () => xvfb.kill() });
    });
  });
}

async function share(pid, { settle = 1000, seconds = Number(process.env.QVS_IDLE_SECONDS || 5) } = {}) {
  await sleep(settle);
  const t0 = treeCpuSeconds(pid);
  const start = Date.now();
  await sleep(seconds * 1000);
  const t1 = treeCpuSeconds(pid);
  return Math.max(0, t1 - t0) / ((Date.now() - start) / 1000);
}

// Resolves to { menuBlink, menu, map, blank }, shares of one core.
export async function windowIdle(siteUrl) {
  const x = await startXvfb();
  const b = await launch("chromium", { width: 1400, height: 1100, display: x.display });
  try {
    const pid = b.browser.process().pid;
    const [page] = await b.browser.pages();
    await page.goto(`${siteUrl}index.html#sample`, { waitUntil: "load" });
    await page.waitForFunction(() => window.qvsedit.frames > 0, { timeout: 15000 });
    const shown = Date.now();
    const menuBlink = await share(pid);
    // The cursor rests 10 s after the last input.
    const menu = await share(pid, { settle: Math.max(0, shown + 11000 - Date.now()) });
    await page.keyboard.press("2");
    await sleep(500);
    await page.mouse.move(300, 300);
    const map = await share(pid);
    await page.goto("about:blank");
    const blank = await share(pid);
    return { menuBlink, menu, map, blank };
  } finally {
    await b.close();
    x.stop();
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [siteDir] = process.argv.slice(2);
  if (!siteDir) {
    console.error("usage: window_idle.mjs SITE_DIR");
    process.exit(2);
  }
  const site = await serveSite(siteDir);
  try {
    const idle = await windowIdle(site.url);
    console.log(`idle_window_menu_blink_all ${idle.menuBlink}`);
    console.log(`idle_window_menu_all ${idle.menu}`);
    console.log(`idle_window_map_all ${idle.map}`);
    console.log(`idle_window_blank_all ${idle.blank}`);
  } finally {
    site.server.close();
  }
}
