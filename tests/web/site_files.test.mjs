// The site as tools/web-build leaves it: the service worker keeps every
// file of it for a start without the network, and the page's modules
// import only files that are there.
import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { test } from "node:test";

import { SITE } from "./harness.mjs";

// The names between the brackets of `const NAME = [...]` in the worker.
function listed(source, name) {
  const m = new RegExp(`const ${name} = \\[([^\\]]*)\\]`).exec(source);
  assert.ok(m, `no ${name} in service-worker.js`);
  return [...m[1].matchAll(/"([^"]+)"/g)].map((q) => q[1]);
}

test("the service worker keeps every file of the site, and names none that is missing", async () => {
  const site = SITE();
  const worker = await readFile(join(site, "service-worker.js"), "utf8");
  const names = ["PAGE", "FILES", "OPTIONAL"].flatMap((list) => listed(worker, list));
  const kept = new Set(names.filter((n) => n !== "./"));
  // The worker is fetched by the browser itself; the compressed copies
  // stand for their files.
  const files = (await readdir(site)).filter((n) => n !== "service-worker.js" && !/\.(br|gz)$/.test(n));
  assert.deepEqual([...kept].sort(), files.sort());
});

test("the page's modules import only the site's own files", async () => {
  const site = SITE();
  const files = new Set(await readdir(site));
  for (const name of files) {
    if (!name.endsWith(".js") || name === "qvsedit.js") continue;
    const source = await readFile(join(site, name), "utf8");
    for (const [, target] of source.matchAll(/^import (?:[^"]*from )?"\.\/([^"]+)";$/gm)) {
      assert.ok(files.has(target), `${name} imports ${target}, not in the site`);
    }
  }
});
