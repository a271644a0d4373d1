// Keeps the site for playing offline: every file of the page is stored at the first visit and
// served from the store, while a request that reaches the network refreshes the store.
'use strict';
var Store = 'rovella-1.0';
var Files = [
  './', 'index.html', 'rovella.css', 'page.js', 'rovella.js', 'rovella.wasm',
  'manifest.webmanifest', 'icons/rovella-16.png', 'icons/rovella-32.png',
  'icons/rovella-192.png', 'icons/rovella-512.png', 'icons/error.svg',
  'Bitmaps/1.bmp', 'Bitmaps/2.bmp', 'Bitmaps/3.bmp', 'Bitmaps/4.bmp', 'Bitmaps/5.bmp',
  'Bitmaps/6.bmp', 'Bitmaps/7.bmp'
];

self.addEventListener('install', function (Event) {
  Event.waitUntil(caches.open(Store).then(function (Cache) { return Cache.addAll(Files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (Event) {
  Event.waitUntil(caches.keys().then(function (Names) {
    return Promise.all(Names.filter(function (Name) { return Name !== Store; })
      .map(function (Name) { return caches.delete(Name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The network first, so that a new version of the site is taken at once; the stored copy when
// the network fails.
self.addEventListener('fetch', function (Event) {
  if (Event.request.method !== 'GET') return;
  Event.respondWith(fetch(Event.request).then(function (Response) {
    if (Response.ok) {
      var Copy = Response.clone();
      caches.open(Store).then(function (Cache) { Cache.put(Event.request, Copy); });
    }
    return Response;
  }).catch(function () {
    return caches.match(Event.request, { ignoreSearch: true }).then(function (Found) {
      return Found || Response.error();
    });
  }));
});
