// The page's service worker: keeps this build's page, script, wasm, fonts and icons in a cache
// named by the build's version, so a second visit starts without the network, and serves them
// from there. The game's requests to its server always go to the network. A new build served
// by the server has another version (this file's bytes change): the browser installs the
// new worker, which caches the new files and drops the old cache; the next start uses them.
"use strict";
const VERSION = "/* version */";
const FILES = /* files */;
const CACHE = "lexitorn-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("lexitorn-") && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // Any address of the page (?demo=1, ?scene=...) is the page itself.
  const page = request.mode === "navigate";
  const name = page ? "index.html" : url.pathname.slice(1);
  if (!page && !FILES.includes(name) && !name.endsWith(".woff2")) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(name);
    if (kept) return kept;
    const answer = await fetch(request);
    // The rest of the fonts come when a name needs them; kept from then on.
    if (answer.ok && name.endsWith(".woff2")) cache.put(name, answer.clone());
    return answer;
  }));
});
