// The site's service worker: it keeps a copy of every file of the site, so
// that the games, once visited, also start with no network (added to a
// phone's home screen, say). Each request goes to the network first, so a
// new build is seen at once, and the kept copy answers only when the
// network cannot.
'use strict';

const CACHE = 'site-v1';
const FILES = [
  './', 'index.html', 'web.js', 'records.js', 'robots.txt', 'ZEPHOR.DAT',
  'zephor.html', 'zephor.js', 'zephor.wasm', 'zephor.webmanifest',
  'valdor.html', 'valdor.js', 'valdor.wasm', 'valdor.webmanifest',
  'icons/32x32/apps/zephor.png', 'icons/192x192/apps/zephor.png',
  'icons/32x32/apps/valdor.png', 'icons/192x192/apps/valdor.png',
];

// Each file on its own: a site without one of them (a test's site without
// the word file) still keeps the others.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (file) {
      return fetch(file, { cache: 'no-store' }).then(function (response) {
        return response.ok ? cache.put(file, response) : null;
      }).catch(function () { return null; });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      // Kept under the file's own address, without the options.
      const url = new URL(request.url);
      url.search = '';
      const copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(url.href, copy); });
    }
    return response;
  }).catch(function () {
    // The address's options (?seed=7) do not change the file.
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
