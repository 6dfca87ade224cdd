// Leaves a brotli (.br) and a gzip (.gz) copy beside each file of the
// built site, at the strongest levels, for servers that send those in
// place of compressing on every first request (tools/web-serve does).
//
//   node tools/web/compress.mjs SITE_DIR
//
// A copy as new as its file is kept; copies whose file is gone are removed.
import { readdir, readFile, rm, stat, utimes, writeFile } from "node:fs/promises";
import { extname, join } from "node:path";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";

// Already compressed: served as they are.
const STORED = new Set([".png", ".br", ".gz"]);

const COPIES = [
  {
    suffix: ".br",
    make: (body) =>
      brotliCompressSync(body, {
        params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: body.length },
      }),
  },
  { suffix: ".gz", make: (body) => gzipSync(body, { level: 9 }) },
];

async function mtime(path) {
  try {
    return (await stat(path)).mtimeMs;
  } catch {
    return -1;
  }
}

const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: compress.mjs SITE_DIR");
  process.exit(2);
}
const names = new Set(await readdir(site));
for (const name of names) {
  const path = join(site, name);
  if (STORED.has(extname(name))) {
    const original = name.slice(0, -extname(name).length);
    if ((name.endsWith(".br") || name.endsWith(".gz")) && !names.has(original)) await rm(path);
    continue;
  }
  const info = await stat(path);
  if (!info.isFile()) continue;
  let body = null;
  for (const { suffix, make } of COPIES) {
    if ((await mtime(path + suffix)) >= info.mtimeMs) continue;
    body ??= await readFile(path);
    await writeFile(path + suffix, make(body));
    // As new as its file, so a server can tell it is the same version:
    // both on the same whole millisecond.
    await utimes(path + suffix, info.atime, info.mtime);
    await utimes(path, info.atime, info.mtime);
  }
}
