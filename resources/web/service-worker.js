// Keeps the site for playing offline. Every file of the page is stored when the worker is
// installed and then served from the store: by the browser itself where it takes the worker's
// routes, so that no start waits for the worker to run, and by the worker where it does not. A
// request that the store does not hold goes to the network.
// The build names the store after the site's version and a digest of its files: a new site is a
// new worker, which the browser installs beside the running page; it takes charge at once and
// removes the old store, and the next start plays the new files. The page's scripts, style sheet
// and program have names of their contents, so a new page never meets an older one's.
'use strict';
var Store = 'rovella-@ROVELLA_VERSION@-@ROVELLA_SITE_DIGEST@';
var Files = [@ROVELLA_SITE_FILES@];

self.addEventListener('install', function (Event) {
  // As the server has them now: the browser's own cache may hold the files of an older site, and
  // a copy that the server calls current by its date alone may be the older one (a site's files
  // put up with the dates they were made). A file named by its contents is current wherever it
  // is kept, so that a first visit does not fetch the program twice.
  var Fresh = Files.map(function (Name) {
    var Named = /\.[0-9a-f]{12}\.[a-z]+$/.test(Name);
    return new Request(Name, { cache: Named ? 'default' : 'reload' });
  });
  var Work = [caches.open(Store).then(function (Cache) { return Cache.addAll(Fresh); })];
  if (Event.addRoutes) {
    var Scope = new URL(self.registration.scope);
    var Site = new URLPattern({
      protocol: Scope.protocol.slice(0, -1), hostname: Scope.hostname, port: Scope.port,
      pathname: Scope.pathname + '*'
    });
    // A browser that refuses the routes still has the handler below.
    Work.push(Event.addRoutes({
      condition: { requestMethod: 'GET', urlPattern: Site },
      source: { cacheName: Store }
    }).catch(function () {}));
  }
  Event.waitUntil(Promise.all(Work).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (Event) {
  Event.waitUntil(caches.keys().then(function (Names) {
    return Promise.all(Names.filter(function (Name) { return Name !== Store; })
      .map(function (Name) { return caches.delete(Name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (Event) {
  if (Event.request.method !== 'GET') return;
  Event.respondWith(caches.open(Store).then(function (Cache) {
    return Cache.match(Event.request, { ignoreSearch: true });
  }).then(function (Found) { return Found || fetch(Event.request); }));
});
