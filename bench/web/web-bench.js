// Figures of the web build, printed as one JSON object:
//   wasm_gzip_bytes      the compressed game the browser downloads
//   first_frame_ms       from opening the address to the first frame of the demo classic
//                        level (loopback server, fresh profile, so nothing cached)
//   live_frame_ms        mean cost of a live frame (step and draw) of that level
//   render_ms            drawing the classic level once at 632 x 1366 with every image cached
//                        (bench_classic_frame's figure on the desktop)
//
//   node bench/web/web-bench.js      (after scripts/test-web or `cmake --build --preset web`)
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { Browser, withTimeout } = require("../../tests/web/cdp.js");

const root = path.resolve(__dirname, "../..");
const serverBin = process.env.LEXITORN_SERVER || path.join(root, "build/test/apps/lexitorn-server/lexitorn-server");
const site = process.env.LEXITORN_SITE || path.join(root, "build/web/site");

(async () => {
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), "lexitorn-web-bench-"));
  const server = spawn(serverBin, ["--listen", "127.0.0.1:0", "--data", temp, "--seed", "7",
    "--web", site, "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
  let browser;
  try {
    const url = await withTimeout(new Promise((resolve) => {
      let out = "";
      server.stdout.on("data", (d) => { out += d; const m = /listening on (\S+)/.exec(out); if (m) resolve(m[1]); });
    }), 20000, "the server");
    browser = await Browser.launch({ width: 632, height: 1366 });
    const page = await browser.newPage({ width: 632, height: 1366 });
    await page.goto(url + "/?demo=1&seed=7");
    await page.waitFor("window.lexitornFrames && window.lexitornFrames.count > 0", 30000);
    const first = await page.evaluate("window.lexitornFrames.first");
    await new Promise((r) => setTimeout(r, 3000));
    const live = await page.evaluate("window.lexitornFrames");
    await page.goto(url + "/?script=1&demo=1&seed=7");
    await page.waitFor("window.lexitornReady === true", 30000);
    await page.evaluate("window.lexitorn('wait 2')");
    const render = await page.evaluate("Module.ccall('lexi_render_cost', 'number', ['number'], [200])");
    console.log(JSON.stringify({
      wasm_gzip_bytes: fs.statSync(path.join(site, "lexitorn.wasm.gz")).size,
      first_frame_ms: Math.round(first),
      live_frame_ms: +(live.ms / live.count).toFixed(3),
      live_frames: live.count,
      render_ms: +render.toFixed(3),
    }));
  } finally {
    if (browser) await browser.close();
    server.kill();
    fs.rmSync(temp, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
