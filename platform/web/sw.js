// Keeps every file of the game after the first visit, so it installs and starts offline.
// The build writes its hash into the cache name: a new build fills a new cache and drops
// the old one.
'use strict';
const CACHE = 'pairtrace-@BUILD@';
const FILES = @FILES@;
// Never fetched by the worker itself: kept when the page or the browser first asks.
const LATER = @LATER@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    // Revalidated, not refetched: what the first visit just downloaded costs a 304.
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pairtrace-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The driver page and its program are for tests; they always come from the network.
  if (url.searchParams.has('driver') || url.pathname.includes('pairtrace-driver')) return;
  event.respondWith(caches.open(CACHE).then((cache) => {
    const key = req.mode === 'navigate' ? './' : req;
    return cache.match(key, { ignoreSearch: req.mode === 'navigate' }).then((hit) => {
      if (hit) return hit;
      // The meanings (when the game first asks), the home-screen icons (when the browser
      // offers to install) and the pack screen's QR library: kept as they pass.
      if (LATER.some((f) => url.pathname.endsWith('/' + f))) {
        return fetch(req).then((res) => {
          if (res.ok) cache.put(req, res.clone());
          return res;
        });
      }
      return fetch(req);
    });
  }));
});
