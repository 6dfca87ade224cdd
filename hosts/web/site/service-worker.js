// Keeps the site's own files for a start without the network. Every file
// is asked of the server first (a cheap 304 when it has not changed), so
// a new build is taken as soon as it is served; only when the server
// cannot be reached does the kept copy answer.
"use strict";

const CACHE = "qvsedit-site";
// The page under either of its names, kept as "./"; the files it loads.
const PAGE = ["./", "index.html"];
const FILES = ["keyboard_pointer.js", "page.js", "qvsedit.css", "qvsedit.js", "qvsedit.wasm"];

// The page registers the worker once its own files have loaded: they are
// taken from the browser's HTTP cache, without asking the network again,
// and only one missing there is fetched.
async function cached(file) {
  const response = await fetch(new Request(file, { cache: "only-if-cached", mode: "same-origin" }))
    .catch(() => null);
  return response && response.ok ? response : null;
}

async function keep(cache, names) {
  let response = null;
  for (const name of names) {
    response = response || await cached(name);
  }
  if (!response) response = await fetch(new Request(names[0], { cache: "no-cache" }));
  if (response.ok) await cache.put(names[0], response);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all([keep(cache, PAGE), ...FILES.map((file) => keep(cache, [file]))]);
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

async function answer(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request, { cache: "no-cache" });
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (err) {
    const kept = await cache.match(request, { ignoreSearch: true }) ||
                 (request.mode === "navigate" ? await cache.match("./") : undefined);
    if (kept) return kept;
    throw err;
  }
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
