// Puts the web app manifest's icons into the manifest itself, as data:
// URLs: the browser reads them whenever it likes, and a page that asks
// the network for nothing after loading must not send it there for them.
//
//   node tools/web/inline_icons.mjs SITE_DIR
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const TYPES = { ".png": "image/png", ".svg": "image/svg+xml" };
const [site] = process.argv.slice(2);
if (!site) {
  console.error("usage: inline_icons.mjs SITE_DIR");
  process.exit(2);
}
const path = join(site, "manifest.webmanifest");
const manifest = JSON.parse(readFileSync(path, "utf8"));
for (const icon of manifest.icons) {
  if (icon.src.startsWith("data:")) continue;
  const type = TYPES[icon.src.slice(icon.src.lastIndexOf("."))];
  icon.src = `data:${type};base64,${readFileSync(join(site, icon.src)).toString("base64")}`;
}
writeFileSync(path, `${JSON.stringify(manifest, null, 2)}\n`);
