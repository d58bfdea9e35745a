// Figures of the web build, printed as one JSON object:
//   wasm_gzip_bytes      the compressed game the browser downloads
//   first_frame_ms       from opening the address to the first frame of the demo classic
//                        level (loopback server, fresh profile, so nothing cached)
//   live_frame_ms        mean cost of a live frame (step and draw) of that level
//   render_ms            drawing the classic level once at 632 x 1366 with every image cached
//                        (bench_classic_frame's figure on the desktop)
//   main_thread_ms_per_frame
//                        Chrome's own main-thread time (every task: script, style, paint,
//                        not script alone) per frame while the timed demo level plays
//   idle_core_share      the same on the untimed level standing still, as a share of one
//                        core (goal <= 0.05), with idle_frames_drawn of idle_frames drawn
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
    await page.send("Performance.enable");
    // Chrome's main-thread task time and the frames over `ms` of wall time.
    const mainThread = async (ms) => {
      const task = async () => (await page.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
      const t0 = await task(), f0 = await page.evaluate("({ ...window.lexitornFrames })"), w0 = Date.now();
      await new Promise((r) => setTimeout(r, ms));
      const t1 = await task(), f1 = await page.evaluate("({ ...window.lexitornFrames })"), w1 = Date.now();
      return { seconds: t1 - t0, wall: (w1 - w0) / 1000, frames: f1.count - f0.count, drawn: f1.drawn - f0.drawn };
    };
    await page.goto(url + "/?demo=1&seed=7");
    await page.waitFor("window.lexitornFrames && window.lexitornFrames.count > 0", 30000);
    const first = await page.evaluate("window.lexitornFrames.first");
    await new Promise((r) => setTimeout(r, 1000));
    const playing = await mainThread(2000);
    const live = await page.evaluate("window.lexitornFrames");
    await page.goto(url + "/?demo=untimed&seed=7");
    await page.waitFor("window.lexitornFrames && window.lexitornFrames.count > 0", 30000);
    await new Promise((r) => setTimeout(r, 3000));
    const idle = await mainThread(3000);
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
      main_thread_ms_per_frame: +(1000 * playing.seconds / Math.max(1, playing.frames)).toFixed(3),
      idle_core_share: +(idle.seconds / idle.wall).toFixed(4),
      idle_frames: idle.frames,
      idle_frames_drawn: idle.drawn,
    }));
  } finally {
    if (browser) await browser.close();
    server.kill();
    fs.rmSync(temp, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e); process.exit(1); });
