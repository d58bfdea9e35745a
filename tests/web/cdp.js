// A small driver of headless Chromium over its DevTools protocol, through a pipe (no port,
// no packages): Chromium reads commands on its fd 3 and writes answers and events on fd 4,
// each message JSON ended by a NUL byte.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

class Browser {
  // Starts Chromium with a fresh profile. `chromium`: the program (CHROMIUM or "chromium").
  static async launch({ chromium = process.env.CHROMIUM || "chromium", width = 632, height = 1366 } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lexitorn-chromium-"));
    const args = [
      "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
      "--user-data-dir=" + profile, "--window-size=" + width + "," + height,
      "--autoplay-policy=no-user-gesture-required", "about:blank",
    ];
    // The sandbox needs an unprivileged user; as root it cannot start.
    if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
    const child = spawn(chromium, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    const browser = new Browser(child, profile);
    child.stderr.on("data", (d) => { browser.stderr += d.toString(); });
    await browser.send("Target.getBrowserContexts");  // answers once the browser is up
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.stderr = "";
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = false;
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end = buffer.indexOf(0); end >= 0; end = buffer.indexOf(0)) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        this.dispatch(message);
      }
    });
    child.on("exit", () => {
      this.exited = true;
      for (const { reject } of this.pending.values()) reject(new Error("Chromium ended"));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(waiting.method + ": " + message.error.message));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  // Sends a command (to a page when `sessionId` is given); its result.
  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error("Chromium ended"));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + "\0");
    });
  }

  on(listener) { this.listeners.push(listener); }

  // A new page (tab) with its console collected; with `screen` ({ width, height, dpr,
  // mobile }), shown at that size in CSS pixels and device pixel ratio, and for a phone
  // (mobile) with touch input.
  async newPage(screen = undefined) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    if (screen) {
      const { width, height, dpr = 1, mobile = false } = screen;
      await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: dpr, mobile });
      if (mobile) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    }
    return page;
  }

  async close() {
    if (!this.exited) {
      const ended = new Promise((resolve) => this.child.once("exit", resolve));
      this.send("Browser.close").catch(() => {});
      try { await withTimeout(ended, 5000, "Chromium to end"); } catch (e) { this.child.kill("SIGKILL"); }
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.loadWaiters = [];
    browser.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map((a) => a.value !== undefined ? String(a.value) : a.description || "").join(" "));
      else if (m.method === "Runtime.exceptionThrown")
        this.console.push("exception: " + (m.params.exceptionDetails.exception || {}).description);
      else if (m.method === "Page.loadEventFired")
        this.loadWaiters.splice(0).forEach((resolve) => resolve());
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async goto(url, timeoutMs = 30000) {
    const loaded = new Promise((resolve) => this.loadWaiters.push(resolve));
    await this.send("Page.navigate", { url });
    await withTimeout(loaded, timeoutMs, "loading " + url);
  }

  async reload(timeoutMs = 30000) {
    const loaded = new Promise((resolve) => this.loadWaiters.push(resolve));
    await this.send("Page.reload", { ignoreCache: false });
    await withTimeout(loaded, timeoutMs, "reloading");
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error("in the page: " + (r.exceptionDetails.exception || {}).description);
    return r.result.value;
  }

  // Polls `expression` until it is true, at most `timeoutMs`.
  async waitFor(expression, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    while (Date.now() < until) {
      if (await this.evaluate(expression)) return;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error("timed out waiting for " + expression + "\n" + this.console.slice(-20).join("\n"));
  }

  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }

  // A finger on the screen: down at the first point, sliding through the others (`steps`
  // moves between each two), up at the last; points in CSS pixels. `between(i)` runs after
  // each move (to let the page take it).
  async swipe(points, { steps = 4, between = async () => {} } = {}) {
    const touch = (type, p) => this.send("Input.dispatchTouchEvent",
      { type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [] });
    await touch("touchStart", points[0]);
    await between(0);
    let n = 0;
    for (let i = 1; i < points.length; ++i)
      for (let k = 1; k <= steps; ++k) {
        const [x0, y0] = points[i - 1], [x1, y1] = points[i];
        await touch("touchMove", [x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps]);
        await between(++n);
      }
    await touch("touchEnd");
    await between(++n);
  }

  // A tap of a finger at (x, y) CSS pixels.
  async tap(x, y) { await this.swipe([[x, y]], { steps: 0 }); }

  // A real mouse click at (x, y) CSS pixels of the page.
  async click(x, y) {
    const base = { x, y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...base });
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...base });
  }
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error("timed out: " + what)), ms); }),
  ]);
}

module.exports = { Browser, Page, withTimeout };
