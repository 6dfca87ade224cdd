// A static file server for the built site, on 127.0.0.1 only. Used by
// tools/web-serve for a local try, and by the browser tests and the
// benchmark, which count the requests it answers.
//
// Files go compressed where the client takes it (brotli, else gzip): the
// .br and .gz beside each file that tools/web-build made, else compressed
// here once. Each encoding has an ETag of its own, and every file a
// Last-Modified, so a browser revalidates with a 304 instead of fetching
// again. Only regular files inside the site's folder are served, links
// resolved; with the security headers of SECURITY_HEADERS.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, realpath, stat } from "node:fs/promises";
import { basename, extname, join, normalize, sep } from "node:path";
import { pathToFileURL } from "node:url";
import { brotliCompressSync, constants as zlib, gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};
// The service worker may be taken from the HTTP cache for a while: the
// browser checks it for a new version after every navigation, and the
// page asks for nothing once it has loaded. The site's other files it
// asks the server for on every load anyway.
const WORKER = "service-worker.js";
const WORKER_MAX_AGE_S = 300;
// Already compressed: sent as they are.
const STORED = new Set([".png"]);
// The policy index.html carries in its <meta http-equiv>, plus what only
// a header can say.
export const CONTENT_SECURITY_POLICY =
  "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; " +
  "manifest-src 'self'; worker-src 'self'; connect-src 'self'; frame-ancestors 'none'";
export const SECURITY_HEADERS = {
  "X-Content-Type-Options": "nosniff",
  "Referrer-Policy": "no-referrer",
  "Content-Security-Policy": CONTENT_SECURITY_POLICY,
};
// The files of each encoding the build leaves beside a file.
const SUFFIX = { br: ".br", gzip: ".gz" };

// Which encoding of those offered in Accept-Encoding to send.
export function chooseEncoding(acceptEncoding = "") {
  const offered = new Map();
  for (const part of String(acceptEncoding).split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    offered.set(name, q ? Number(q[1]) : 1);
  }
  const takes = (name) => (offered.get(name) ?? offered.get("*") ?? 0) > 0;
  if (takes("br")) return "br";
  if (takes("gzip")) return "gzip";
  return null;
}

// Whether the request's validators name the version we have.
function notModified(req, etag, mtime) {
  const match = req.headers["if-none-match"];
  if (match !== undefined) {
    return match.split(",").map((t) => t.trim().replace(/^W\//, "")).some((t) => t === etag || t === "*");
  }
  const since = Date.parse(req.headers["if-modified-since"] ?? "");
  return Number.isFinite(since) && Math.floor(mtime / 1000) * 1000 <= since;
}

// One file's bytes and its compressed forms, made once per version.
class FileCache {
  constructor(root) {
    this.root = root;
    this.realRoot = null;
    this.entries = new Map();
  }

  // The regular file at `file` once links are resolved, if it is inside
  // the site's folder; else throws.
  async resolve(file) {
    this.realRoot ??= await realpath(this.root);
    const real = await realpath(file);
    if (!real.startsWith(this.realRoot.endsWith(sep) ? this.realRoot : this.realRoot + sep)) {
      throw new Error("outside the site");
    }
    const info = await stat(real);
    if (!info.isFile()) throw new Error("not a file");
    return { real, info };
  }

  async get(file) {
    const { real, info } = await this.resolve(file);
    const known = this.entries.get(real);
    if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known;
    const body = await readFile(real);
    const hash = createHash("sha256").update(body).digest("base64url").slice(0, 27);
    const entry = { real, mtimeMs: info.mtimeMs, size: info.size, body, hash, encoded: new Map() };
    this.entries.set(real, entry);
    return entry;
  }

  static etag(entry, encoding) {
    return `"${entry.hash}${encoding ? `-${SUFFIX[encoding].slice(1)}` : ""}"`;
  }

  // The build's compressed copy when it is as new as the file, else the
  // file compressed here.
  async encoded(entry, encoding) {
    if (!entry.encoded.has(encoding)) {
      let body = null;
      try {
        const { real, info } = await this.resolve(entry.real + SUFFIX[encoding]);
        if (info.mtimeMs >= entry.mtimeMs) body = await readFile(real);
      } catch {
        // none made: compressed here
      }
      body ??=
        encoding === "br"
          ? brotliCompressSync(entry.body, {
              params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: entry.body.length },
            })
          : gzipSync(entry.body, { level: 9 });
      entry.encoded.set(encoding, body);
    }
    return entry.encoded.get(encoding);
  }
}

// Resolves to { server, port, url, requests, sent }, `requests` listing
// every path asked for, in order, and `sent` the body bytes answered.
// With `log`, each request is told to it as one line once answered.
export function serveSite(root, port = 0, { log = null } = {}) {
  const requests = [];
  const counts = { sent: 0 };
  const files = new FileCache(root);
  const server = createServer(async (req, res) => {
    const started = process.hrtime.bigint();
    requests.push(req.url);
    let sentBytes = 0;
    let encoding = null;
    res.on("finish", () => {
      if (!log) return;
      const ms = Number(process.hrtime.bigint() - started) / 1e6;
      log(`${new Date().toISOString()} ${req.method} ${req.url} ${res.statusCode} ${sentBytes}` +
          `${encoding ? ` ${encoding}` : ""} ${ms.toFixed(1)}ms`);
    });
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let entry;
    try {
      entry = await files.get(file);
    } catch {
      res.writeHead(404, { ...SECURITY_HEADERS, "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const type = extname(file);
    encoding = STORED.has(type) ? null : chooseEncoding(req.headers["accept-encoding"]);
    const etag = FileCache.etag(entry, encoding);
    const headers = {
      ...SECURITY_HEADERS,
      "Content-Type": TYPES[type] || "application/octet-stream",
      "Cache-Control": basename(file) === WORKER ? `max-age=${WORKER_MAX_AGE_S}` : "no-cache",
      ETag: etag,
      "Last-Modified": new Date(entry.mtimeMs).toUTCString(),
      Vary: "Accept-Encoding",
    };
    if (notModified(req, etag, entry.mtimeMs)) {
      encoding = null;
      res.writeHead(304, headers).end();
      return;
    }
    const body = encoding ? await files.encoded(entry, encoding) : entry.body;
    if (encoding) headers["Content-Encoding"] = encoding;
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    sentBytes = body.length;
    counts.sent += body.length;
    res.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const actual = server.address().port;
      resolve({
        server, port: actual, url: `http://127.0.0.1:${actual}/`, requests,
        get sent() { return counts.sent; },
        // Ends at once, open connections too: as a server that is gone.
        stop() {
          return new Promise((done) => {
            server.close(() => done());
            server.closeAllConnections();
          });
        },
      });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const quiet = args.includes("--quiet");
  const [root, port = "8080"] = args.filter((a) => a !== "--quiet");
  if (!root || !/^\d+$/.test(port) || args.some((a) => a.startsWith("--") && a !== "--quiet")) {
    console.error("usage: serve.mjs [--quiet] SITE_DIR [PORT]");
    process.exit(2);
  }
  const { url } = await serveSite(normalize(root), Number(port),
                                  { log: quiet ? null : (line) => console.log(line) });
  console.log(`Serving ${root} at ${url} (Ctrl+C ends)`);
}
