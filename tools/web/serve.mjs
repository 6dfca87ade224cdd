// A static file server for the built site, on 127.0.0.1 only. Used by
// tools/web-serve for a local try, and by the browser tests and the
// benchmark, which count the requests it answers.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".json": "application/json",
};

// Resolves to { server, port, url, requests, sent }, `requests` listing
// every path asked for, in order, and `sent` the body bytes answered.
export function serveSite(root, port = 0) {
  const requests = [];
  const counts = { sent: 0 };
  const server = createServer(async (req, res) => {
    requests.push(req.url);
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
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        "Content-Type": TYPES[extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": "no-cache",
      });
      if (req.method !== "HEAD") counts.sent += body.length;
      res.end(req.method === "HEAD" ? undefined : body);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const actual = server.address().port;
      resolve({
        server, port: actual, url: `http://127.0.0.1:${actual}/`, requests,
        get sent() { return counts.sent; },
      });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = "8080"] = process.argv.slice(2);
  if (!root || !/^\d+$/.test(port)) {
    console.error("usage: serve.mjs SITE_DIR [PORT]");
    process.exit(2);
  }
  const { url } = await serveSite(normalize(root), Number(port));
  console.log(`Serving ${root} at ${url} (Ctrl+C ends)`);
}
