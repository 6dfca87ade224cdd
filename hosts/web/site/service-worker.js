// Keeps the site's own files for a start without the network. Every file
// is asked of the server first (a cheap 304 when it has not changed), so
// a new build is taken as soon as it is served; when the server cannot be
// reached, or has not answered within NETWORK_WAIT_MS (a network that
// takes requests and never answers them), the kept copy answers.
"use strict";

const CACHE = "qvsedit-site";
// The page under either of its names, kept as "./"; the files it loads.
const PAGE = ["./", "index.html"];
// The page's modules are listed one by one: the tests check that the list
// names every file of the site.
const FILES = [
  "qvsedit.css",
  "qvsedit.js",
  "qvsedit.wasm",
  "page.js",
  "ask.js",
  "dom.js",
  "events.js",
  "folder.js",
  "key_bar.js",
  "keyboard.js",
  "keyboard_pointer.js",
  "open.js",
  "picture.js",
  "pointer.js",
  "program.js",
  "run.js",
  "speaker.js",
  "state.js",
  "text_cursor.js",
  "write_back.js",
];
// Asked for by the browser itself, and only by one that installs web
// apps: kept when the browser has fetched it, never fetched for itself.
const OPTIONAL = ["manifest.webmanifest"];
const NETWORK_WAIT_MS = 3000;
// After one such silence the next requests (the page's other files, found
// one after another) do not wait again for a while: each would.
const SILENCE_KEPT_MS = 30000;
let silentUntil = 0;

// The page registers the worker once its own files have loaded: they are
// taken from the browser's HTTP cache, without asking the network again,
// and only one missing there is fetched.
async function cached(file) {
  const response = await fetch(new Request(file, { cache: "only-if-cached", mode: "same-origin" })).catch(() => null);
  return response && response.ok ? response : null;
}

async function keep(cache, names, optional = false) {
  let response = null;
  for (const name of names) {
    response = response || (await cached(name));
  }
  if (!response && optional) return;
  if (!response) response = await fetch(new Request(names[0], { cache: "no-cache" }));
  if (response.ok) await cache.put(names[0], response);
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      await Promise.all([
        keep(cache, PAGE),
        ...FILES.map((file) => keep(cache, [file])),
        ...OPTIONAL.map((file) => keep(cache, [file], true)),
      ]);
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

function keptCopy(cache, request) {
  return cache
    .match(request, { ignoreSearch: true })
    .then((kept) => kept || (request.mode === "navigate" ? cache.match("./") : undefined));
}

// The network's answer, kept for next time; the kept copy when the
// network fails, or is slow and there is a copy. A slow answer that comes
// after all still refreshes the copy.
async function answer(event, request) {
  const cache = await caches.open(CACHE);
  const network = fetch(request, { cache: "no-cache" }).then(async (response) => {
    if (response.ok) await cache.put(request, response.clone());
    return response;
  });
  event.waitUntil(network.then(() => (silentUntil = 0)).catch(() => {}));
  let timer;
  const wait = Date.now() < silentUntil ? 0 : NETWORK_WAIT_MS;
  const slow = new Promise((resolve) => {
    timer = setTimeout(resolve, wait);
  });
  try {
    const first = await Promise.race([network, slow]);
    if (first) return first;
    if (wait > 0) silentUntil = Date.now() + SILENCE_KEPT_MS;
    const kept = await keptCopy(cache, request);
    return kept || (await network);
  } catch (err) {
    const kept = await keptCopy(cache, request);
    if (kept) return kept;
    throw err;
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(event, request));
});
