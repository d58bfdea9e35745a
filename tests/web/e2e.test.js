// The web build end to end: the real reference server serving the page (--web), headless
// Chromium driven over its DevTools pipe, the game scripted through the page's
// window.lexitorn function and tapped with real pointer events on the canvas.
//
//   node --test tests/web/e2e.test.js    (scripts/test-web builds what it needs first)
//
// LEXITORN_SERVER, LEXITORN_GAME (the desktop program, for the picture compared) and
// LEXITORN_SITE (the built page) name what is used; by default build/test and build/web.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser, withTimeout } = require("./cdp.js");
const { readPng, compare } = require("./png.js");

const root = path.resolve(__dirname, "../..");
const serverBin = process.env.LEXITORN_SERVER || path.join(root, "build/test/apps/lexitorn-server/lexitorn-server");
const gameBin = process.env.LEXITORN_GAME || path.join(root, "build/test/apps/lexitorn/lexitorn");
const site = process.env.LEXITORN_SITE || path.join(root, "build/web/site");
const width = 632, height = 1366;

// The reference server on a free port (or `listen`); resolves to its address once it listens.
function startServer(dataDir, { web = site, listen = "127.0.0.1:0" } = {}) {
  const child = spawn(serverBin, ["--listen", listen, "--data", dataDir, "--seed", "7",
    "--classic-rounds", "3", "--web", web, "--quiet"], { stdio: ["ignore", "pipe", "pipe"] });
  let log = "";
  const url = new Promise((resolve, reject) => {
    child.stdout.on("data", (d) => {
      log += d;
      const m = /listening on (http:\/\/\S+)/.exec(log);
      if (m) resolve(m[1]);
    });
    child.stderr.on("data", (d) => { log += d; });
    child.on("exit", (code) => reject(new Error("the server ended (" + code + "): " + log)));
  });
  return { child, url: withTimeout(url, 20000, "the server to start") };
}

// The page in scripted mode; `run(line)` sends one command and returns its answer.
async function openScripted(page, url) {
  await page.goto(url);
  await page.waitFor("window.lexitornReady === true", 30000);
  return async (line) => {
    const text = await page.evaluate(`window.lexitorn(${JSON.stringify(line)})`);
    return text ? JSON.parse(text) : null;
  };
}

async function ok(run, line) {
  const answer = await run(line);
  assert.ok(answer && answer.ok, line + ": " + JSON.stringify(answer));
  return answer;
}

// A real click on the middle of a target, as a player's mouse would, then frames to take it.
async function clickTarget(page, run, target) {
  const found = await ok(run, "find " + target);
  const [rx, ry, rw, rh] = found.rect;  // screen pixels: x, y (top left), width, height
  const x = rx + rw / 2, y = ry + rh / 2;
  await page.click(x, y);
  await ok(run, "frames 3");
}

// Types each target word not yet found through the rack keys; the first is submitted with a
// real click on the Submit button, the others with Enter.
async function typeTargetWords(page, run) {
  const state = await ok(run, "state");
  const typed = [];
  for (const w of state.classic_targetwords || []) {
    if (w.found) continue;
    for (const c of w.word.toLowerCase()) await ok(run, "key " + c);
    if (typed.length === 0) await clickTarget(page, run, "SubmitButton");
    else await ok(run, "key enter");
    typed.push(w.word);
  }
  return typed;
}

test("the web game", { timeout: 240000 }, async (t) => {
  for (const [what, file] of [["server", serverBin], ["web build", path.join(site, "lexitorn.wasm")]])
    if (!fs.existsSync(file)) { t.skip(what + " not built: " + file); return; }
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), "lexitorn-web-"));
  const server = startServer(path.join(temp, "server"));
  let browser;
  try {
    const url = await server.url;
    browser = await Browser.launch({ width, height });
    const page = await browser.newPage({ width, height });

    await t.test("serves the page, its script and the wasm from the server's origin", async () => {
      await page.goto(url + "/");
      const types = await page.evaluate(`(async () => {
        const out = {};
        for (const f of ["/", "/lexitorn.js", "/lexitorn.wasm", "/DejaVuSans-core.woff2", "/nothing.js"]) {
          const r = await fetch(f, { cache: "no-store" });
          out[f] = r.status + " " + r.headers.get("content-type");
        }
        return out;
      })()`);
      assert.match(types["/"], /^200 text\/html/);
      assert.match(types["/lexitorn.js"], /^200 text\/javascript/);
      assert.strictEqual(types["/lexitorn.wasm"], "200 application/wasm");
      assert.strictEqual(types["/DejaVuSans-core.woff2"], "200 font/woff2");
      assert.match(types["/nothing.js"], /^404 /);
      // What a screen reader and a search engine read of the page.
      const page0 = await page.evaluate(`({
        title: document.title, lang: document.documentElement.lang,
        description: document.querySelector("meta[name=description]").content,
        canvas: document.getElementById("canvas").getAttribute("aria-label"),
        live: document.getElementById("lexi-live").getAttribute("aria-live"),
      })`);
      assert.deepStrictEqual({ ...page0, description: page0.description.length > 20 },
        { title: "Lexitorn", lang: "en", description: true, canvas: page0.canvas, live: "polite" });
      assert.match(page0.canvas, /^Lexitorn/);
    });

    await t.test("the page starts on the fonts of the game's own texts only", async () => {
      await page.goto(url + "/?demo=1&seed=7");
      await page.waitFor("window.lexitornFrames && window.lexitornFrames.count > 30", 30000);
      const fetched = await page.evaluate("performance.getEntriesByType('resource').map((e) => e.name.split('/').pop())");
      assert.ok(fetched.includes("DejaVuSans-core.woff2") && fetched.includes("DejaVuSans-Bold-core.woff2"), JSON.stringify(fetched));
      assert.ok(!fetched.some((f) => f.includes("-rest.")), JSON.stringify(fetched));
      // A character beyond them (a player's name) brings the rest of the face.
      assert.ok(await page.evaluate("document.fonts.load(\"16px 'DejaVu Sans'\", \"\u0416\").then((f) => f.length === 1)"));
    });

    await t.test("a classic level is won, and the saved state survives a reload", async () => {
      let run = await openScripted(page, url + "/?script=1&seed=7");
      await ok(run, "wait-scene StartNew 10");
      const player = (await ok(run, "state")).id;
      assert.ok(player, "the player was registered with the server");
      await clickTarget(page, run, "PlayClassicButton");
      await ok(run, "wait-scene ClassicGame 15");
      const before = await ok(run, "state");
      assert.strictEqual(before.CLcurrentLevel, 1);
      assert.ok((await typeTargetWords(page, run)).length > 1);
      await ok(run, "wait-scene ClassicLevelEndSuccess 15");
      await ok(run, "tap ContinueLaterButton");
      await ok(run, "wait-scene StartNew 15");

      await page.reload();
      await page.waitFor("window.lexitornReady === true", 30000);
      run = async (line) => JSON.parse(await page.evaluate(`window.lexitorn(${JSON.stringify(line)})`));
      await ok(run, "wait-scene StartNew 10");
      assert.strictEqual((await ok(run, "state")).id, player, "the same player after a reload");
      await ok(run, "tap PlayClassicButton");
      await ok(run, "wait-scene ClassicGame 15");
      assert.strictEqual((await ok(run, "state")).CLcurrentLevel, 2, "the next round after a reload");

      // A damaged saved item is set aside whole, and the game starts afresh.
      const item = "lexitorn:/lexitorn/prefs.sqlite";
      assert.ok(await page.evaluate(`localStorage.getItem(${JSON.stringify(item)}) !== null`));
      const damaged = "LXKV1\ns4:name9:cut short";
      await page.evaluate(`localStorage.setItem(${JSON.stringify(item)}, ${JSON.stringify(damaged)})`);
      await page.reload();
      await page.waitFor("window.lexitornReady === true", 30000);
      await ok(run, "wait-scene StartNew 10");
      const aside = await page.evaluate(`Object.keys(localStorage).filter((k) => k.startsWith(${JSON.stringify(item + ".broken-")}))`);
      assert.strictEqual(aside.length, 1, JSON.stringify(aside));
      assert.strictEqual(await page.evaluate(`localStorage.getItem(${JSON.stringify(aside[0])})`), damaged);
    });

    await t.test("the live game runs on the browser's frames and registers through fetch", async () => {
      const item = "lexitorn:/lexitorn/prefs.sqlite";
      await page.goto(url + "/");
      await page.evaluate("localStorage.clear()");
      await page.goto(url + "/?seed=3");
      // Real frames of the browser's loop; the registration is answered through fetch.
      await page.waitFor("window.lexitornFrames && window.lexitornFrames.count > 10", 30000);
      await page.waitFor(`/8:playerid[1-9][0-9]*:/.test(localStorage.getItem(${JSON.stringify(item)}) || "")`, 20000);
    });

    await t.test("a live frame draws only what changed, an idle screen nothing", async () => {
      await page.goto(url + "/?demo=untimed&seed=7");
      await page.waitFor("window.lexitornFrames && window.lexitornFrames.count > 30", 30000);
      // Once the level's entrance has played, frames go on and none of them draws.
      await page.waitFor(`(() => { const f = window.lexitornFrames;
        if (f.settledAt === undefined || f.drawn !== f.settledDrawn) { f.settledAt = f.count; f.settledDrawn = f.drawn; }
        return f.count - f.settledAt > 60; })()`, 30000);
      // Space mixes the rack: its tiles move, and only the rack's part of the screen is drawn.
      const before = await page.evaluate("({ ...window.lexitornFrames })");
      await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: " ", code: "Space", text: " ", windowsVirtualKeyCode: 32 });
      await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: " ", code: "Space", windowsVirtualKeyCode: 32 });
      await page.waitFor(`window.lexitornFrames.count > ${before.count + 30}`, 30000);
      const after = await page.evaluate("window.lexitornFrames");
      const size = await page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]");
      assert.ok(after.drawn > before.drawn, "the mixed rack was drawn");
      assert.ok(after.pixels - before.pixels < 0.5 * size[0] * size[1] * (after.drawn - before.drawn),
        JSON.stringify({ before, after, size }));
    });

    await t.test("a screen drawn in parts is the screen drawn whole", async () => {
      const run = await openScripted(page, url + "/?script=1&demo=1&seed=7");
      await ok(run, "wait 1");
      const state = await ok(run, "state");
      const word = state.classic_targetwords.find((w) => !w.found).word.toLowerCase();
      for (const c of word.slice(0, 3)) await ok(run, "key " + c);
      await ok(run, "wait 0.5");
      const parts = path.join(temp, "parts.png"), whole = path.join(temp, "whole.png");
      await page.screenshot(parts);
      await page.evaluate("Module.ccall('lexi_render_cost', 'number', ['number'], [1])");
      await page.screenshot(whole);
      const d = compare(readPng(parts), readPng(whole), 0);
      assert.strictEqual(d.farShare, 0, JSON.stringify(d));
    });

    await t.test("the demo level looks as on the desktop", async (s) => {
      if (!fs.existsSync(gameBin)) { s.skip("the desktop program is not built: " + gameBin); return; }
      const desktopShot = path.join(temp, "desktop.png"), webShot = path.join(temp, "web.png");
      execFileSync(gameBin, ["--headless", "--script", "-", "--scene", "ClassicGame", "--demo", "--seed", "7", "--data",
        path.join(temp, "desktop"), "--server", url], {
        input: `wait 1\nscreenshot ${desktopShot}\n`, stdio: ["pipe", "ignore", "ignore"], timeout: 60000,
        env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" },
      });
      // A first visit, as the desktop's fresh data folder: nothing stored draws on the seed.
      await page.evaluate("localStorage.clear()");
      const run = await openScripted(page, url + "/?script=1&demo=1&seed=7");
      await ok(run, "wait 1");
      await page.screenshot(webShot);
      const d = compare(readPng(desktopShot), readPng(webShot));
      s.diagnostic("picture difference " + JSON.stringify(d));
      if (process.env.LEXITORN_WEB_PICTURES) {
        fs.copyFileSync(desktopShot, path.join(process.env.LEXITORN_WEB_PICTURES, "desktop.png"));
        fs.copyFileSync(webShot, path.join(process.env.LEXITORN_WEB_PICTURES, "web.png"));
      }
      // Text is drawn by another font engine, so glyph edges differ; the layout must not.
      assert.ok(d.meanDifference < 2.5 && d.farShare < 0.01, JSON.stringify(d));
    });
  } finally {
    if (browser) await browser.close();
    server.child.kill();
    fs.rmSync(temp, { recursive: true, force: true });
  }
});

// Ends a server and waits until it has.
async function stopServer(server) {
  if (server.child.exitCode !== null) return;
  const ended = new Promise((resolve) => server.child.once("exit", resolve));
  server.child.kill();
  await withTimeout(ended, 10000, "the server to end");
}

test("installable, and a second visit starts without the network", { timeout: 240000 }, async (t) => {
  if (!fs.existsSync(serverBin) || !fs.existsSync(path.join(site, "sw.js"))) { t.skip("not built"); return; }
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), "lexitorn-web-offline-"));
  // A copy of the site, so a new build can be served from it later.
  const copy = path.join(temp, "site");
  fs.cpSync(site, copy, { recursive: true });
  let server = startServer(path.join(temp, "server"), { web: copy });
  let browser;
  try {
    const url = await server.url;
    browser = await Browser.launch({ width: 390, height: 844 });
    const page = await browser.newPage({ width: 390, height: 844, dpr: 3, mobile: true });
    await page.goto(url + "/");
    await page.waitFor("navigator.serviceWorker.controller !== null", 30000);
    const cached = await page.evaluate("caches.keys()");
    assert.strictEqual(cached.length, 1, JSON.stringify(cached));

    await t.test("the browser finds the page installable", async () => {
      const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
      assert.deepStrictEqual(installabilityErrors, []);
      const { url: manifestUrl, errors: manifestErrors, parsed } = await page.send("Page.getAppManifest");
      assert.ok(manifestUrl.endsWith("/manifest.webmanifest"));
      assert.deepStrictEqual(manifestErrors, []);
      const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
      assert.strictEqual(manifest.orientation, "portrait");
      assert.strictEqual(manifest.theme_color, "#2B1646");
      assert.ok(parsed || manifest.icons.length >= 2);
      // Each icon is a PNG of the size it claims, drawn in the game's own colours.
      for (const icon of manifest.icons) {
        const png = readPng(path.join(site, icon.src));
        assert.strictEqual(`${png.width}x${png.height}`, icon.sizes);
        const corner = Array.from(png.pixels.slice(0, 3));
        assert.deepStrictEqual(corner, [0x2B, 0x16, 0x46], icon.src);
      }
    });

    await t.test("without the server the page starts, says so and plays the demo game", async () => {
      await stopServer(server);
      await page.reload();
      await page.waitFor("window.lexitornReady === true && window.lexitornOffline === true", 30000);
      assert.match(await page.evaluate("document.getElementById('lexi-offline').innerText"), /You are offline/);
      await page.waitFor("document.getElementById('lexi-live').textContent === 'Home screen'", 30000);
      // The demo game, from the line's own link.
      const link = await page.evaluate("(() => { const r = document.getElementById('lexi-demo').getClientRects()[0]; return [r.x + r.width / 2, r.y + r.height / 2]; })()");
      const loaded = new Promise((resolve) => page.loadWaiters.push(resolve));
      await page.click(link[0], link[1]);
      await withTimeout(loaded, 30000, "the demo game to load");
      await page.waitFor("window.lexitornReady === true && document.getElementById('lexi-live').textContent === 'Classic level'", 30000);
      await page.waitFor("window.lexitornFrames && window.lexitornFrames.drawn > 5", 30000);
    });

    await t.test("a new build served by the server replaces the one kept", async () => {
      fs.writeFileSync(path.join(copy, "sw.js"), fs.readFileSync(path.join(copy, "sw.js"), "utf8")
        .replace(/const VERSION = "([0-9a-f]+)"/, 'const VERSION = "$1-next"'));
      fs.writeFileSync(path.join(copy, "index.html"), fs.readFileSync(path.join(copy, "index.html"), "utf8")
        .replace("<title>Lexitorn</title>", "<title>Lexitorn, next build</title>"));
      for (const copyOf of ["index.html.gz", "index.html.br", "sw.js.gz", "sw.js.br"])
        fs.rmSync(path.join(copy, copyOf), { force: true });
      server = startServer(path.join(temp, "server"), { web: copy, listen: new URL(url).host });
      await server.url;
      await page.goto(url + "/");
      await page.waitFor("caches.keys().then((k) => k.length === 1 && k[0].endsWith('-next'))", 30000);
      await page.goto(url + "/");
      assert.strictEqual(await page.evaluate("document.title"), "Lexitorn, next build");
    });
  } finally {
    if (browser) await browser.close();
    await stopServer(server).catch(() => {});
    fs.rmSync(temp, { recursive: true, force: true });
  }
});

// The phones the game is played on: CSS size and device pixel ratio.
const phones = [
  { name: "390x844 at 3", width: 390, height: 844, dpr: 3 },
  { name: "360x640 at 2", width: 360, height: 640, dpr: 2 },
];

test("touch first on a phone", { timeout: 240000 }, async (t) => {
  if (!fs.existsSync(serverBin) || !fs.existsSync(path.join(site, "lexitorn.wasm"))) { t.skip("not built"); return; }
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), "lexitorn-web-touch-"));
  const server = startServer(path.join(temp, "server"));
  let browser;
  try {
    const url = await server.url;
    // Fourteen players with classic scores, so the game end's leaderboard (ten rows in view)
    // has rows to scroll to.
    const post = (where, fields) => fetch(url + where, { method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded" }, body: new URLSearchParams(fields).toString() });
    for (let i = 1; i <= 14; ++i) {
      // Each player's own secret, as the game makes it: the first exchange binds it.
      const player = { _id: String(5000 + i), playername: "gs_row" + i, fbid: "notdefined", fbname: " ",
                       _secret: require("node:crypto").randomBytes(16).toString("hex") };
      assert.strictEqual((await post("/registernewplayer", player)).status, 201);
      assert.strictEqual((await post("/classic_join", { ...player, currentGame: "0" })).status, 200);
      assert.strictEqual((await post("/classic_score_submit", { ...player, score: String(i) })).status, 200);
    }
    browser = await Browser.launch({ width: 430, height: 932 });
    for (const phone of phones) {
      await t.test(phone.name, async () => {
        const page = await browser.newPage({ ...phone, mobile: true });
        // Drawn at the page's size, scripted on virtual time; the fingers are real.
        const run = await openScripted(page, url + "/?script=1&fit&seed=7");
        // The centre of a target in CSS pixels.
        const centre = async (target) => {
          const [x, y, w, h] = (await ok(run, "find " + target)).rect;
          return [(x + w / 2) / phone.dpr, (y + h / 2) / phone.dpr];
        };
        const frames = () => ok(run, "frames 1");
        await ok(run, "wait-scene StartNew 10");

        // Sharp: the canvas has a device pixel for each of the screen's.
        const canvas = await page.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]");
        assert.deepStrictEqual(canvas, [phone.width * phone.dpr, phone.height * phone.dpr, phone.width, phone.height]);

        // Sound starts on the first touch: the tap on a button is heard.
        assert.strictEqual(await page.evaluate("window.lexitornSound.started"), 0);
        const [sx, sy] = await centre("PlaySoloButton");
        await page.swipe([[sx, sy]], { steps: 0, between: frames });
        await ok(run, "wait-scene gameSolo 15");
        assert.strictEqual(await page.evaluate("Module.lexiAudio.ctx && Module.lexiAudio.ctx.state"), "running");
        assert.ok(await page.evaluate("window.lexitornSound.started") > 0, "no sound after the first tap");

        // A board word traced with a finger, cell by cell, once the mode's note is closed.
        await ok(run, "wait 1");
        const [dx, dy] = await centre("Dialog/DialogWindow/buttonHolder/DialogButton");
        await page.swipe([[dx, dy]], { steps: 0, between: frames });
        await ok(run, "wait 1");
        const board = await ok(run, "state");
        assert.ok(board.keyword && board.keywordpath.length >= 3, JSON.stringify(board.keyword));
        const cells = [];
        for (const id of board.keywordpath) cells.push(await centre("Board/Cell" + id));
        await page.swipe(cells, { between: frames });
        await ok(run, "wait 1");
        const found = (await ok(run, "state")).foundWords;
        assert.ok(found.map((w) => w.toUpperCase()).includes(board.keyword.toUpperCase()), JSON.stringify({ found, keyword: board.keyword }));

        // The back gesture is the back key: the board is left for the home screen, the
        // page stays.
        await page.evaluate("history.back()");
        await page.waitFor("history.state && history.state.lexitorn === true", 10000);
        // A game in progress asks before it is left: "Keep playing" on the left, "Leave" on
        // the right of the question's button row.
        await ok(run, "wait 0.5");
        const [hx, hy, hw, hh] = (await ok(run, "find LeaveGameDialog/DialogWindow/buttonHolder")).rect;
        await ok(run, `tap @${Math.round(hx + hw * 0.75)},${Math.round(hy + hh / 2)}`);
        await ok(run, "wait-scene StartNew 10");

        // A classic word typed on the phone's keyboard, through the page's hidden field.
        await ok(run, "tap PlayClassicButton");
        await ok(run, "wait-scene ClassicGame 15");
        const level = await ok(run, "state");
        const word = level.classic_targetwords.find((w) => !w.found).word;
        await page.evaluate("document.getElementById('lexi-text').focus()");
        for (const c of word.toLowerCase()) {
          await page.send("Input.insertText", { text: c });
          await frames();
        }
        await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
        await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
        await ok(run, "wait 1");
        const after = await ok(run, "state");
        assert.ok(after.classic_targetwords.some((w) => w.word === word && w.found), JSON.stringify(after.classic_targetwords));

        if (process.env.LEXITORN_WEB_PICTURES)
          await page.screenshot(path.join(process.env.LEXITORN_WEB_PICTURES, `classic-${phone.width}x${phone.height}.png`));

        // A list scrolled by a flick: a quick swipe up over the leaderboard moves its rows up.
        const end = await openScripted(page, url + "/?script=1&fit&seed=7&scene=ClassicGameEnd");
        await ok(end, "wait 2");
        const content = async () => (await ok(end, "find LeaderboardFrame/list/Content")).rect[1];
        const [lx, ly, lw, lh] = (await ok(end, "find LeaderboardFrame/list")).rect;
        const top = await content();
        const x = (lx + lw / 2) / phone.dpr;
        await page.swipe([[x, (ly + lh * 0.8) / phone.dpr], [x, (ly + lh * 0.3) / phone.dpr]],
          { steps: 3, between: () => ok(end, "frames 1") });
        await ok(end, "wait 1");
        const rowHeight = (await ok(end, "find LeaderboardFrame/list/Content/CLRankRow")).rect[3];
        assert.ok(top - (await content()) > rowHeight, JSON.stringify({ top, now: await content(), rowHeight }));
        await page.send("Page.close").catch(() => {});
      });
    }
  } finally {
    if (browser) await browser.close();
    await stopServer(server).catch(() => {});
    fs.rmSync(temp, { recursive: true, force: true });
  }
});
