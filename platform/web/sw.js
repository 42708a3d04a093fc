// Keeps every file of the game after the first visit, so it installs and starts offline.
// The build writes its hash into the cache name: a new build fills a new cache and drops
// the old one.
'use strict';
var CACHE = 'pairtrace-@BUILD@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Revalidated, not refetched: what the first visit just downloaded costs a 304.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) {
      return k.indexOf('pairtrace-') === 0 && k !== CACHE;
    }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var req = event.request;
  if (req.method !== 'GET') return;
  var url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  // The driver page and its program are for tests; they always come from the network.
  if (url.searchParams.has('driver') || url.pathname.indexOf('pairtrace-driver') >= 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var key = req.mode === 'navigate' ? './' : req;
    return cache.match(key, { ignoreSearch: req.mode === 'navigate' }).then(function (hit) {
      if (hit) return hit;
      // The meanings come after the first visit, when the game first asks: kept as they pass.
      if (/\.meanings$/.test(url.pathname)) {
        return fetch(req).then(function (res) {
          if (res.ok) cache.put(req, res.clone());
          return res;
        });
      }
      return fetch(req);
    });
  }));
});
