// Takes one picture of the page after the address's frames: node shot.mjs "?fixed-step&frames=900" out.png
// For comparing with `brainlane play --fixed-step --frames N --screenshot` by eye.
import { createServer } from "node:http";
import { readFile, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.env.BRAINLANE_WEB_DIR || path.join(here, "../../build/web"));
const [query = "", out = "page.png"] = process.argv.slice(2);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const server = createServer(async (req, res) => {
  const file = path.join(root, path.basename(new URL(req.url, "http://127.0.0.1").pathname));
  let body;
  try { body = await readFile(file); } catch { res.writeHead(404).end(); return; }
  res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" }).end(body);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const profile = await mkdtemp(path.join(tmpdir(), "brainlane-shot-"));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.BRAINLANE_CHROMIUM || "/usr/bin/chromium", headless: true,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  viewport: { width: 720, height: 1280 },
});
try {
  const page = context.pages()[0];
  const ended = new Promise((resolve) => page.on("console", (m) => { if (/^end after /.test(m.text())) resolve(m.text()); }));
  await page.goto(`http://127.0.0.1:${server.address().port}/brainlane.html${query}`);
  console.log(await ended);
  await page.screenshot({ path: out });
} finally {
  await context.close();
  server.close();
  await rm(profile, { recursive: true, force: true });
}
