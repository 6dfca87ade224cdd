// tools/web-serve's server without a browser: compression as the client
// asks, revalidation by ETag and Last-Modified, a log line per request.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { chooseEncoding, serveSite } from "../../tools/web/serve.mjs";
import { ROOT } from "./harness.mjs";

function get(url, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const req = request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

describe("the site's server", () => {
  let dir, site, lines;
  const script = Buffer.from("// a script\n".repeat(500));

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), "qvs-serve-"));
    await writeFile(join(dir, "index.html"), "<!doctype html><title>t</title>\n".repeat(50));
    await writeFile(join(dir, "page.js"), script);
    lines = [];
    site = await serveSite(dir, 0, { log: (line) => lines.push(line) });
  });

  after(async () => {
    await site?.stop();
    await rm(dir, { recursive: true, force: true });
  });

  test("sends brotli or gzip as the client asks, and the bytes as they are otherwise", async () => {
    const cases = [
      { accept: "gzip, deflate, br, zstd", encoding: "br", decode: brotliDecompressSync },
      { accept: "gzip, deflate", encoding: "gzip", decode: gunzipSync },
      { accept: "br;q=0, gzip;q=0.5", encoding: "gzip", decode: gunzipSync },
      { accept: "identity", encoding: undefined, decode: (b) => b },
      { accept: undefined, encoding: undefined, decode: (b) => b },
    ];
    for (const { accept, encoding, decode } of cases) {
      const res = await get(`${site.url}page.js`, accept ? { "Accept-Encoding": accept } : {});
      assert.equal(res.status, 200);
      assert.equal(res.headers["content-encoding"], encoding, `for Accept-Encoding: ${accept}`);
      assert.equal(Number(res.headers["content-length"]), res.body.length);
      assert.deepEqual(decode(res.body), script, `for Accept-Encoding: ${accept}`);
      if (encoding) assert.ok(res.body.length < script.length / 4, "hardly compressed");
      assert.match(res.headers.vary ?? "", /Accept-Encoding/);
    }
    assert.equal(chooseEncoding("*"), "br");
    assert.equal(chooseEncoding("br;q=0"), null);
  });

  test("answers 304 to a request that names the version it has, and 200 once the file changes", async () => {
    const first = await get(`${site.url}index.html`);
    const { etag } = first.headers;
    const modified = first.headers["last-modified"];
    assert.match(etag ?? "", /^"[^"]+"$/);
    assert.ok(Date.parse(modified) > 0);
    for (const headers of [{ "If-None-Match": etag }, { "If-None-Match": `W/${etag}, "other"` },
      { "If-Modified-Since": modified }]) {
      const res = await get(`${site.url}index.html`, headers);
      assert.equal(res.status, 304, JSON.stringify(headers));
      assert.equal(res.body.length, 0);
      assert.equal(res.headers.etag, etag);
    }
    assert.equal((await get(`${site.url}index.html`, { "If-None-Match": '"other"' })).status, 200);
    await writeFile(join(dir, "index.html"), "<!doctype html><title>new</title>\n");
    const changed = await get(`${site.url}index.html`, { "If-None-Match": etag });
    assert.equal(changed.status, 200);
    assert.notEqual(changed.headers.etag, etag);
    assert.match(changed.body.toString(), /new/);
  });

  test("logs one line per request, and keeps out of the site's folder", async () => {
    lines.length = 0;
    const answers = [await get(`${site.url}`), await get(`${site.url}missing.js`),
      await get(`${site.url}..%2f..%2fetc%2fpasswd`), await get(`${site.url}page.js`, {}, "HEAD")];
    assert.deepEqual(answers.map((a) => a.status), [200, 404, 403, 200]);
    assert.equal(lines.length, 4, lines.join("\n"));
    assert.match(lines[0], / GET \/ 200 \d+ [\d.]+ms$/);
    assert.match(lines[1], / GET \/missing\.js 404 /);
    assert.match(lines[3], / HEAD \/page\.js 200 0 /);
  });

  test("tools/web/serve.mjs logs each request, and nothing with --quiet", async () => {
    for (const quiet of [false, true]) {
      const child = spawn(process.execPath, [join(ROOT, "tools/web/serve.mjs"), ...(quiet ? ["--quiet"] : []), dir, "0"]);
      let out = "";
      child.stdout.on("data", (c) => { out += c; });
      const url = await new Promise((resolve) => {
        child.stdout.on("data", () => {
          const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
          if (m) resolve(m[1]);
        });
      });
      await get(`${url}page.js`);
      await get(`${url}index.html`);
      await new Promise((r) => setTimeout(r, 100));
      child.kill();
      const logged = out.split("\n").filter((l) => / GET \//.test(l));
      assert.equal(logged.length, quiet ? 0 : 2, out);
    }
  });
});
