// Plays the browser build in a real browser: the machine's own Chromium, headless, driven by
// playwright-core (which downloads no browser). It serves build/web on 127.0.0.1, plays one level
// with the skilled autopilot on a fresh profile, checks the level line and a picture of the race,
// then closes the browser, starts it again on the same profile and checks the next run carries
// on at slot 2. Then it times the page: download size, time to the home screen, frames a second.
//
//   BRAINLANE_WEB_DIR   the built page's folder (default: build/web beside this checkout)
//   BRAINLANE_CHROMIUM  the browser (default: chromium, then chromium-browser, on PATH)
//   BRAINLANE_WEB_OUT   where screenshots and the timing report go (default: tests/web/out)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFile, mkdtemp, rm, mkdir, stat, readdir, writeFile } from "node:fs/promises";
import { existsSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { decodePng, pictureStats } from "./png.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.BRAINLANE_WEB_DIR || path.join(here, "../../build/web"));
const outDir = path.resolve(process.env.BRAINLANE_WEB_OUT || path.join(here, "out"));
const levelTimeoutMs = 240_000;

function findBrowser() {
  if (process.env.BRAINLANE_CHROMIUM) return process.env.BRAINLANE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("no chromium on PATH: install Debian's chromium or set BRAINLANE_CHROMIUM");
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
};

// A static server for the page's folder only, on loopback, on a port the system picks.
function serve(root) {
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    // A page of the same origin with no game on it, for reaching the origin's storage.
    if (url.pathname === "/blank") { res.writeHead(200, { "content-type": "text/html" }).end("<!doctype html><title>blank</title>"); return; }
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^([/\\])+/, ""));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream",
                           "cache-control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const flags = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

async function launch(profile, { touch = false, extra = [], viewport = { width: 720, height: 1280 }, scale = 1 } = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findBrowser(), headless: true, args: [...flags, ...extra],
    viewport, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch,
  });
}

// The colour at one point of a screenshot.
function pixel(png, x, y) {
  const img = decodePng(png);
  const o = (y * img.width + x) * img.channels;
  return [img.px[o], img.px[o + 1], img.px[o + 2]];
}

// Closes the browser, and ends its process by id if closing did not.
async function shut(context) {
  const proc = context.browser()?.process?.() ?? null;
  await context.close().catch(() => {});
  const pid = proc?.pid;
  if (pid) {
    try { process.kill(pid, 0); process.kill(pid, "SIGKILL"); } catch {}
  }
}

// Opens the page and collects its console; resolves lines as they come.
async function open(context, url, { newTab = false } = {}) {
  const page = (!newTab && context.pages()[0]) || (await context.newPage());
  const lines = [];
  const waiters = [];
  page.on("console", (m) => {
    const t = m.text();
    lines.push({ t, at: Date.now() });
    for (const w of waiters.slice()) if (w.re.test(t)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(t); }
  });
  page.on("pageerror", (e) => lines.push({ t: "pageerror: " + e.message, at: Date.now() }));
  const waitFor = (re, ms) => {
    const seen = lines.find((l) => re.test(l.t));
    if (seen) return Promise.resolve(seen.t);
    return new Promise((resolve, reject) => {
      const w = { re, resolve };
      waiters.push(w);
      setTimeout(() => reject(new Error(`no console line like ${re} within ${ms} ms; the page said:\n` +
        lines.map((l) => "  " + l.t).slice(-30).join("\n"))), ms).unref();
    });
  };
  const started = Date.now();
  await page.goto(url);
  return { page, lines, waitFor, started };
}

// The store reaches IndexedDB after the page's last copy finishes.
async function saved(page) {
  await page.waitForFunction(() => window.Module && Module.brainlaneSaving && !Module.brainlaneSaving(),
    null, { timeout: 30_000 });
}

let server, base, profile;
const report = {};

after(async () => {
  if (server) await new Promise((r) => server.close(r));
  if (profile) await rm(profile, { recursive: true, force: true });
  if (Object.keys(report).length) {
    await mkdir(outDir, { recursive: true });
    await writeFile(path.join(outDir, "timings.json"), JSON.stringify(report, null, 2) + "\n");
    console.log("web timings: " + JSON.stringify(report));
  }
});

before(async () => {
  for (const f of ["brainlane.html", "brainlane.js", "brainlane.wasm", "brainlane.data"])
    assert.ok(existsSync(path.join(webDir, f)), `${path.join(webDir, f)}: missing; build with cmake --build --preset web`);
  let bytes = 0;
  for (const f of await readdir(webDir))
    if (/^brainlane\.(html|js|wasm|data)$/.test(f)) bytes += (await stat(path.join(webDir, f))).size;
  report.downloadBytes = bytes;
  server = await serve(webDir);
  base = `http://127.0.0.1:${server.address().port}/brainlane.html`;
  profile = await mkdtemp(path.join(tmpdir(), "brainlane-web-profile-"));
  await mkdir(outDir, { recursive: true });
});

test("a level played in the browser is won, and a reload carries on at slot 2", async () => {
  const query = "?autopilot=skilled&fixed-step&levels=1&frames-per-tick=8";
  let context = await launch(profile);
  try {
    const run = await open(context, base + query);
    const home = await run.waitFor(/^scene /, 60_000);
    assert.ok(home);
    await run.waitFor(/^scene PlayArea$/, levelTimeoutMs);
    // Mid-race: the track, the runners and the panes are on the canvas, not a blank or the loading page.
    await new Promise((r) => setTimeout(r, 1500));
    const shot = await run.page.screenshot({ path: path.join(outDir, "race.png") });
    const stats = pictureStats(decodePng(shot));
    assert.ok(stats.colours >= 64, `the race picture has only ${stats.colours} colours`);
    assert.ok(stats.commonest < 0.6, `one colour covers ${Math.round(stats.commonest * 100)}% of the race picture`);
    const line = await run.waitFor(/^level 1 \(/, levelTimeoutMs);
    console.log("first run: " + line);
    assert.match(line, /^level 1 \(slot 1, shown L 1\): won, reward \d+/);
    await run.waitFor(/^end after /, 30_000);
    await saved(run.page);
  } finally {
    await shut(context);
  }

  context = await launch(profile);
  try {
    const run = await open(context, base + query);
    const line = await run.waitFor(/^level 1 \(/, levelTimeoutMs);
    console.log("after the reload: " + line);
    assert.match(line, /^level 1 \(slot 2, shown L 2\): /);
    await run.waitFor(/^end after /, 30_000);
    await saved(run.page);
  } finally {
    await shut(context);
  }
});

test("a second tab of the game plays without saving and says so", async () => {
  const context = await launch(profile);
  try {
    const first = await open(context, base + "?autopilot=idle");
    await first.waitFor(/^scene /, 60_000);
    const second = await open(context, base + "?autopilot=idle", { newTab: true });
    await second.waitFor(/^brainlane: The game is open in another tab: this one plays without saving\.$/, 60_000);
    await second.waitFor(/^scene /, 60_000);
    assert.equal(await second.page.evaluate(() => Module.brainlaneWriter), false);
    assert.equal(await first.page.evaluate(() => Module.brainlaneWriter), true);
    assert.ok(!first.lines.some((l) => /another tab/.test(l.t)), "the first tab was told it is the second");
  } finally {
    await shut(context);
  }
});

test("a tap on a touch screen presses the home screen's Play button", async () => {
  const context = await launch(await mkdtemp(path.join(tmpdir(), "brainlane-web-touch-")), { touch: true });
  try {
    const run = await open(context, base);
    await run.waitFor(/^scene PlayArea$/, 60_000);
    await new Promise((r) => setTimeout(r, 1500));
    // The Play button sits low in the middle of the home screen, green.
    const [r0, g0, b0] = pixel(await run.page.screenshot(), 290, 1045);
    assert.ok(g0 > 150 && g0 > r0 + 60 && g0 > b0 + 60, `no green Play button at (290, 1045): ${[r0, g0, b0]}`);
    await run.page.touchscreen.tap(290, 1045);
    let gone = false;
    // A busy two-core machine draws a frame every second or so: give the tap time to show.
    for (let i = 0; i < 120 && !gone; i++) {
      await new Promise((r) => setTimeout(r, 250));
      const [r, g, b] = pixel(await run.page.screenshot(), 290, 1045);
      gone = !(g > 150 && g > r + 60 && g > b + 60);
    }
    assert.ok(gone, "the home screen's Play button was still there after the tap");
  } finally {
    await shut(context);
  }
});

test("a hidden tab pauses and mutes the game, and shown again it resumes", async () => {
  const context = await launch(await mkdtemp(path.join(tmpdir(), "brainlane-web-hidden-")));
  try {
    const run = await open(context, base + "?autopilot=idle");
    await run.waitFor(/^scene PlayArea$/, 60_000);
    await run.page.mouse.click(360, 640);  // a tap: the browser lets sound start
    const setHidden = (hidden) => run.page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { value: h, configurable: true });
      Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await run.waitFor(/^app paused \(the tab is hidden\)$/, 10_000);
    const audio = () => run.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await run.page.waitForFunction(() => !(Module.SDL2 && Module.SDL2.audioContext) ||
      Module.SDL2.audioContext.state === "suspended", null, { timeout: 30_000 });
    assert.notEqual(await audio(), "running");
    await setHidden(false);
    await run.waitFor(/^app resumed$/, 10_000);
  } finally {
    await shut(context);
  }
});

test("a damaged store in IndexedDB is kept aside, the page says so, and the game plays", async () => {
  const damagedProfile = await mkdtemp(path.join(tmpdir(), "brainlane-web-damaged-"));
  let context = await launch(damagedProfile);
  try {
    const first = await open(context, base + "?autopilot=idle");
    await first.waitFor(/^scene PlayArea$/, 60_000);
    await saved(first.page);
  } finally {
    await shut(context);
  }
  context = await launch(damagedProfile);
  try {
    // With no game on the page (same origin, nothing served there), spoil the saved file.
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(base.replace("brainlane.html", "blank"));
    // IDBFS keeps each file as a record keyed by its path, in the database named by its mount.
    await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.open("/data");
      req.onerror = () => reject(req.error);
      req.onsuccess = () => {
        const tx = req.result.transaction(["FILE_DATA"], "readwrite");
        const files = tx.objectStore("FILE_DATA");
        const get = files.get("/data/settings.db");
        get.onsuccess = () => {
          const rec = get.result;
          rec.contents = new TextEncoder().encode("this is not a settings store, just some words ".repeat(200));
          files.put(rec, "/data/settings.db");
          files.delete("/data/settings.db-wal");
        };
        tx.oncomplete = () => resolve();
        tx.onerror = () => reject(tx.error);
      };
    }));
    const run = await open(context, base + "?autopilot=skilled&fixed-step&levels=1&frames-per-tick=8");
    const notice = await run.waitFor(/^brainlane: \/data\/settings\.db: .*kept as .*a fresh store started/, 60_000);
    assert.ok(await run.page.evaluate(() => document.getElementById("messages").textContent.includes("kept as")), notice);
    const line = await run.waitFor(/^level 1 \(/, levelTimeoutMs);
    assert.match(line, /^level 1 \(slot 1, shown L 1\): won/);
  } finally {
    await shut(context);
    await rm(damagedProfile, { recursive: true, force: true });
  }
});

test("the canvas is a phone-shaped column that follows the window and its pixel ratio, and goes full screen", async () => {
  const context = await launch(await mkdtemp(path.join(tmpdir(), "brainlane-web-size-")),
    { viewport: { width: 400, height: 800 }, scale: 2 });
  try {
    const run = await open(context, base + "?autopilot=idle");
    await run.waitFor(/^scene PlayArea$/, 60_000);
    const size = () => run.page.evaluate(() => {
      const c = document.getElementById("canvas");
      return [c.width, c.height, Math.round(c.getBoundingClientRect().left)];
    });
    // A phone: the whole width, drawn at two pixels a point.
    await run.page.waitForFunction(() => document.getElementById("canvas").width === 800, null, { timeout: 30_000 });
    assert.deepEqual(await size(), [800, 1600, 0]);
    // A wide window: a 9:16 column in the middle.
    await run.page.setViewportSize({ width: 1200, height: 800 });
    await run.page.waitForFunction(() => document.getElementById("canvas").width === 900, null, { timeout: 30_000 });
    assert.deepEqual(await size(), [900, 1600, 375]);
    await new Promise((r) => setTimeout(r, 500));
    await run.page.screenshot({ path: path.join(outDir, "wide.png") });
    // The control at the top right puts the column on the whole screen, and takes it back.
    await run.page.click("#fullscreen");
    await run.page.waitForFunction(() => document.fullscreenElement?.id === "column", null, { timeout: 30_000 });
    await run.page.click("#fullscreen");
    await run.page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 30_000 });
  } finally {
    await shut(context);
  }
});

test("a page that cannot run the game says why instead of showing a blank canvas", async () => {
  const cases = [
    { why: "opened from a file", url: "file://" + path.join(webDir, "brainlane.html"), extra: [],
      says: /cannot start from a file on disk/ },
    { why: "without WebGL 2", url: base, extra: ["--disable-webgl2"], says: /needs WebGL 2/ },
  ];
  for (const c of cases) {
    const context = await launch(await mkdtemp(path.join(tmpdir(), "brainlane-web-refused-")), { extra: c.extra });
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(c.url);
      await page.waitForFunction(() => !document.getElementById("unsupported").hidden, null, { timeout: 20_000 });
      const text = await page.evaluate(() => document.getElementById("unsupported").textContent);
      assert.match(text, c.says, c.why);
      assert.equal(await page.evaluate(() => typeof Module === "undefined" || !Module.calledRun), true, c.why);
    } finally {
      await shut(context);
    }
  }
});

test("the page's speed at 720x1280", async () => {
  const context = await launch(await mkdtemp(path.join(tmpdir(), "brainlane-web-speed-")));
  try {
    const run = await open(context, base + "?autopilot=skilled");
    const firstLine = await run.waitFor(/^brainlane: first picture after \d+ ms/, 60_000);
    report.firstPictureMs = Number(/after (\d+) ms/.exec(firstLine)[1]);
    // The home screen is the level scene's first screen, after the loading scene's bar.
    await run.waitFor(/^scene PlayArea$/, 60_000);
    report.homeScreenMs = run.lines.find((l) => l.t === "scene PlayArea").at - run.started;
    await new Promise((r) => setTimeout(r, 2000));
    report.fps = await run.page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const count = () => {
        n += 1;
        if (performance.now() - t0 < 5000) requestAnimationFrame(count);
        else resolve(Math.round((10 * n * 1000) / (performance.now() - t0)) / 10);
      };
      requestAnimationFrame(count);
    }));
    assert.ok(report.fps > 0);
  } finally {
    await shut(context);
  }
});
