// Lighthouse 12 on the web game's home screen, served by the reference server on loopback,
// against Debian's chromium with Lighthouse's mobile profile (a mid-range phone, simulated
// network and a 4x slower processor). Runs it three times (LEXITORN_LIGHTHOUSE_RUNS) and
// prints each run's scores and figures, then their medians, against the goals:
//
//   performance >= 0.90, accessibility >= 0.90, best practices >= 0.90,
//   first / largest contentful paint <= 1.8 s / 2.5 s, total blocking time <= 200 ms,
//   time to interactive <= 3.5 s, bytes transferred <= 650 KiB
//
// Lighthouse is installed with npm into a folder of its own outside the repository
// (LEXITORN_LIGHTHOUSE_DIR, by default $XDG_CACHE_HOME/lexitorn/lighthouse), once.
//
//   node bench/web/lighthouse.js      (after `cmake --build --preset web`)
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { withTimeout } = require("../../tests/web/cdp.js");

const root = path.resolve(__dirname, "../..");
const serverBin = process.env.LEXITORN_SERVER || path.join(root, "build/test/apps/lexitorn-server/lexitorn-server");
const site = process.env.LEXITORN_SITE || path.join(root, "build/web/site");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const runs = Number(process.env.LEXITORN_LIGHTHOUSE_RUNS || 3);
const cache = process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache");
const toolDir = process.env.LEXITORN_LIGHTHOUSE_DIR || path.join(cache, "lexitorn", "lighthouse");

// Lighthouse's command, installed first when missing.
function lighthouse() {
  const bin = path.join(toolDir, "node_modules", ".bin", "lighthouse");
  if (fs.existsSync(bin)) return bin;
  if (path.resolve(toolDir).startsWith(root + path.sep))
    throw new Error("Lighthouse goes into a folder outside the repository, not " + toolDir);
  fs.mkdirSync(toolDir, { recursive: true });
  const manifest = path.join(toolDir, "package.json");
  if (!fs.existsSync(manifest))
    fs.writeFileSync(manifest, JSON.stringify({ name: "lexitorn-lighthouse", private: true }) + "\n");
  execFileSync("npm", ["install", "--no-audit", "--no-fund", "lighthouse@12"], { cwd: toolDir, stdio: "inherit" });
  return bin;
}

// The figures of one report.
function figures(report) {
  const a = report.audits, c = report.categories;
  return {
    performance: c.performance.score,
    accessibility: c.accessibility.score,
    best_practices: c["best-practices"].score,
    fcp_s: +(a["first-contentful-paint"].numericValue / 1000).toFixed(2),
    lcp_s: +(a["largest-contentful-paint"].numericValue / 1000).toFixed(2),
    tbt_ms: Math.round(a["total-blocking-time"].numericValue),
    tti_s: +(a.interactive.numericValue / 1000).toFixed(2),
    kib: Math.round(a["total-byte-weight"].numericValue / 1024),
  };
}

const goals = {
  performance: [">=", 0.9], accessibility: [">=", 0.9], best_practices: [">=", 0.9],
  fcp_s: ["<=", 1.8], lcp_s: ["<=", 2.5], tbt_ms: ["<=", 200], tti_s: ["<=", 3.5], kib: ["<=", 650],
};

function median(values) {
  const v = [...values].sort((x, y) => x - y);
  return v[Math.floor(v.length / 2)];
}

(async () => {
  const bin = lighthouse();
  const temp = fs.mkdtempSync(path.join(os.tmpdir(), "lexitorn-lighthouse-"));
  const server = spawn(serverBin, ["--listen", "127.0.0.1:0", "--data", path.join(temp, "data"), "--seed", "7",
    "--web", site, "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
  try {
    const url = await withTimeout(new Promise((resolve) => {
      let out = "";
      server.stdout.on("data", (d) => { out += d; const m = /listening on (\S+)/.exec(out); if (m) resolve(m[1]); });
    }), 20000, "the server");
    const flags = ["--headless=new"];
    if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");
    const all = [];
    for (let i = 0; i < runs; ++i) {
      const out = path.join(temp, `run${i}.json`);
      execFileSync(bin, [url + "/", "--quiet", "--output=json", "--output-path=" + out,
        "--only-categories=performance,accessibility,best-practices", "--chrome-flags=" + flags.join(" ")],
      { env: { ...process.env, CHROME_PATH: chromium }, stdio: ["ignore", "ignore", "inherit"] });
      const f = figures(JSON.parse(fs.readFileSync(out, "utf8")));
      all.push(f);
      console.log(`run ${i + 1}: ` + JSON.stringify(f));
    }
    for (const [key, [how, goal]] of Object.entries(goals)) {
      const m = median(all.map((f) => f[key]));
      const met = how === ">=" ? m >= goal : m <= goal;
      console.log(`${key}: ${all.map((f) => f[key]).join(" / ")} (median ${m}, goal ${how} ${goal}${met ? "" : ", NOT met"})`);
    }
  } finally {
    server.kill();
    fs.rmSync(temp, { recursive: true, force: true });
  }
})().catch((e) => { console.error(e.message || e); process.exit(1); });
