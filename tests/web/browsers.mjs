// The two real browsers the page is tested and measured in, both Debian's,
// driven by puppeteer-core: Chromium over the DevTools protocol, Firefox
// ESR over WebDriver BiDi. No browser is downloaded.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export const BROWSERS = {
  chromium: {
    executablePath: process.env.QVS_CHROMIUM || "/usr/bin/chromium",
    browser: "chrome",
    protocol: "cdp",
  },
  firefox: {
    executablePath: process.env.QVS_FIREFOX || "/usr/bin/firefox-esr",
    browser: "firefox",
    protocol: "webDriverBiDi",
  },
};

// Flags that keep Chromium from talking to anything but the test's own
// server; Firefox gets the same through its preferences.
const CHROMIUM_ARGS = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--no-default-browser-check",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-features=Translate,MediaRouter,OptimizationHints",
  "--autoplay-policy=no-user-gesture-required",
];

function firefoxPrefs(downloadDir) {
  return {
    "browser.download.dir": downloadDir,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": true,
    "browser.download.always_ask_before_handling_new_types": false,
    "browser.download.start_downloads_in_tmp_dir": false,
    "browser.helperApps.neverAsk.saveToDisk": "application/octet-stream",
    "browser.download.manager.showWhenStarting": false,
    "browser.download.alwaysOpenPanel": false,
    "media.autoplay.default": 0,
    "network.captive-portal-service.enabled": false,
    "network.connectivity-service.enabled": false,
    "app.update.enabled": false,
    "browser.safebrowsing.malware.enabled": false,
    "browser.safebrowsing.phishing.enabled": false,
    "datareporting.policy.dataSubmissionEnabled": false,
    "toolkit.telemetry.enabled": false,
  };
}

// Starts a browser with a fresh profile, headless unless `display` names
// an X display to open its window on; resolves to { browser, downloads,
// close() }, `downloads` being the folder that downloads land in.
export async function launch(name, { width = 1400, height = 1100, display = null } = {}) {
  const known = BROWSERS[name];
  if (!known) throw new Error(`no browser named ${name}`);
  const profile = await mkdtemp(join(tmpdir(), `qvs-${name}-profile-`));
  const downloads = await mkdtemp(join(tmpdir(), `qvs-${name}-downloads-`));
  const options = {
    browser: known.browser,
    protocol: known.protocol,
    executablePath: known.executablePath,
    headless: !display,
    userDataDir: profile,
    defaultViewport: display ? null : { width, height },
  };
  if (display) options.env = { ...process.env, DISPLAY: display };
  if (name === "chromium") {
    options.args = [...CHROMIUM_ARGS];
    if (display) options.args.push(`--window-size=${width},${height}`, "--window-position=0,0");
    // The sandbox cannot start as root (CI runs as root).
    if (process.getuid && process.getuid() === 0) options.args.push("--no-sandbox");
  } else {
    options.extraPrefsFirefox = firefoxPrefs(downloads);
  }
  const browser = await puppeteer.launch(options);
  if (name === "chromium") {
    const session = await browser.target().createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  }
  return {
    browser,
    downloads,
    async close() {
      await browser.close().catch(() => {});
      await rm(profile, { recursive: true, force: true });
      await rm(downloads, { recursive: true, force: true });
    },
  };
}
