// tools/web-serve and its server without a browser: compression as the
// client asks, the build's compressed copies, revalidation by ETag and
// Last-Modified, the security headers, only the site's own files, a log
// line per request, and the wrapper's arguments.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm, symlink, utimes, writeFile } from "node:fs/promises";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";

import { CONTENT_SECURITY_POLICY, chooseEncoding, serveSite } from "../../tools/web/serve.mjs";
import { ROOT } from "./harness.mjs";

const SITE_SOURCE = join(ROOT, "hosts/web/site");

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

// tools/web-serve on the folder `dir`: { child, url (a promise of the
// address it serves), exit (a promise of { code, out, err }), out() }.
function webServe(args, dir = SITE_DIR) {
  const child = spawn(join(ROOT, "tools/web-serve"), args, { env: { ...process.env, QVS_WEB_SITE: dir } });
  let out = "";
  let err = "";
  child.stdout.on("data", (c) => {
    out += c;
  });
  child.stderr.on("data", (c) => {
    err += c;
  });
  const url = new Promise((resolve) => {
    child.stdout.on("data", () => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve(m[1]);
    });
  });
  const exit = new Promise((resolve) => child.on("exit", (code) => resolve({ code, out, err })));
  return { child, url, exit, out: () => out };
}

let SITE_DIR;

describe("the site's server", () => {
  let dir, site, lines;
  const script = Buffer.from("// a script\n".repeat(500));

  before(async () => {
    dir = await mkdtemp(join(tmpdir(), "qvs-serve-"));
    SITE_DIR = dir;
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

  test("sends the build's .br and .gz copies when they are as new as the file, each with its own ETag", async () => {
    const body = Buffer.from("body { color: red }\n".repeat(100));
    const path = join(dir, "style.css");
    await writeFile(path, body);
    // Marked copies, so the test sees which was sent.
    const br = brotliCompressSync(Buffer.from("/* the build's brotli */"));
    const gz = gzipSync(Buffer.from("/* the build's gzip */"));
    await writeFile(`${path}.br`, br);
    await writeFile(`${path}.gz`, gz);
    const now = new Date();
    for (const p of [path, `${path}.br`, `${path}.gz`]) await utimes(p, now, now);
    const tags = new Set();
    for (const [accept, encoding, want] of [["br, gzip", "br", br], ["gzip", "gzip", gz], ["identity", undefined, body]]) {
      const res = await get(`${site.url}style.css`, { "Accept-Encoding": accept });
      assert.equal(res.headers["content-encoding"], encoding, accept);
      assert.deepEqual(res.body, want, accept);
      tags.add(res.headers.etag);
      // Its own tag revalidates; another encoding's does not.
      const again = await get(`${site.url}style.css`, { "Accept-Encoding": accept, "If-None-Match": res.headers.etag });
      assert.equal(again.status, 304, accept);
      assert.equal(again.headers.etag, res.headers.etag);
    }
    assert.equal(tags.size, 3, "one ETag for every encoding");
    const brTag = (await get(`${site.url}style.css`, { "Accept-Encoding": "br" })).headers.etag;
    assert.equal((await get(`${site.url}style.css`, { "Accept-Encoding": "gzip", "If-None-Match": brTag })).status, 200);

    // A copy older than its file is stale: the file is compressed here.
    const later = new Date(now.getTime() + 5000);
    await utimes(path, later, later);
    const fresh = await get(`${site.url}style.css`, { "Accept-Encoding": "br" });
    assert.deepEqual(brotliDecompressSync(fresh.body), body);
  });

  test("sends the security headers, and the policy index.html carries", async () => {
    const res = await get(`${site.url}`);
    assert.equal(res.headers["x-content-type-options"], "nosniff");
    assert.equal(res.headers["referrer-policy"], "no-referrer");
    assert.equal(res.headers["content-security-policy"], CONTENT_SECURITY_POLICY);
    assert.match(CONTENT_SECURITY_POLICY, /frame-ancestors 'none'/);
    const page = await readFile(join(SITE_SOURCE, "index.html"), "utf8");
    const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(page);
    assert.ok(meta, "index.html has no policy");
    assert.equal(meta[1], CONTENT_SECURITY_POLICY.replace("; frame-ancestors 'none'", ""));
  });

  test("serves only regular files inside the site once links are resolved", async () => {
    const outside = await mkdtemp(join(tmpdir(), "qvs-outside-"));
    try {
      await writeFile(join(outside, "secret.txt"), "secret\n");
      await mkdir(join(dir, "folder"), { recursive: true });
      await writeFile(join(dir, "folder", "inner.js"), "// inner\n");
      await symlink(join(outside, "secret.txt"), join(dir, "to-file.txt"));
      await symlink(outside, join(dir, "to-folder"));
      await symlink(join(dir, "page.js"), join(dir, "alias.js"));
      const cases = [
        ["to-file.txt", 404],
        ["to-folder/secret.txt", 404],
        ["to-folder/", 404],
        ["folder", 404],
        ["folder/inner.js", 200],
        ["alias.js", 200],
      ];
      for (const [path, status] of cases) {
        const res = await get(`${site.url}${path}`);
        assert.equal(res.status, status, path);
        if (status === 404) assert.doesNotMatch(res.body.toString(), /secret/, path);
      }
    } finally {
      await rm(outside, { recursive: true, force: true });
    }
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

  test("tools/web-serve logs each request, nothing with --quiet in any place, and refuses wrong arguments", async () => {
    for (const args of [["0"], ["--quiet", "0"], ["0", "--quiet"]]) {
      const quiet = args.includes("--quiet");
      const server = webServe(args);
      const url = await server.url;
      await get(`${url}page.js`);
      await get(`${url}index.html`);
      await new Promise((r) => setTimeout(r, 100));
      server.child.kill();
      const logged = server.out().split("\n").filter((l) => / GET \//.test(l));
      assert.equal(logged.length, quiet ? 0 : 2, `${args.join(" ")}: ${server.out()}`);
    }
    // Alone, --quiet takes the usual port: it serves there, or finds the port taken.
    const alone = webServe(["--quiet"]);
    const { code, err } = await Promise.race([alone.exit, alone.url.then(() => ({ code: "serving", err: "" }))]);
    alone.child.kill();
    assert.ok(code === "serving" || /EADDRINUSE/.test(err), `--quiet alone: ${code} ${err}`);

    const refused = [["1", "2"], ["--loud"], ["80a"], ["--quiet", "1", "2"], [""]];
    for (const args of refused) {
      const { code, err } = await webServe(args).exit;
      assert.equal(code, 2, JSON.stringify(args));
      assert.match(err, /usage: tools\/web-serve \[--quiet\] \[PORT\]/, JSON.stringify(args));
    }
    const help = await webServe(["--help"]).exit;
    assert.equal(help.code, 0);
    assert.match(help.out, /--quiet/);
  });
});
