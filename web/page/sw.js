'use strict';
// The page without network after one visit: this worker keeps one build's
// files in a cache named after that build's hash and answers the page's
// own requests from it. A new build comes with a new worker, which caches
// all its files beside the old ones, then takes over at the next visit
// that no other tab of the old build shares: a page never runs two
// builds' files.

// Written by the build (web/tools/make_offline_worker.mjs): the hash of the
// build's files and their list.
const BUILD = { version: 'unbuilt', files: [] };
const CACHE = `dentoplex-${BUILD.version}`;

self.addEventListener('install', (event) => {
  // Past the HTTP cache, which may still hold the previous build's files.
  const requests = BUILD.files.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// Sent by the worker in charge when a visit lets this one take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// Same-origin GETs only: the cached file, else the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

async function answer(request) {
  const navigation = request.mode === 'navigate';
  if (navigation) {
    // A newer build is cached and waits: when no other tab runs this one,
    // it takes over and the visit starts again, wholly on the new build.
    const waiting = self.registration.waiting;
    if (waiting && (await self.clients.matchAll()).length < 2) {
      waiting.postMessage('take-over');
      return new Response('', { headers: { 'Content-Type': 'text/html', Refresh: '0' } });
    }
  }
  // The page's address may carry a design after its name; the folder's
  // address is its index.html.
  const url = new URL(request.url);
  if (navigation && url.pathname.endsWith('/')) url.pathname += 'index.html';
  const cache = await caches.open(CACHE);
  const kept = await cache.match(navigation ? url.href : request, { ignoreSearch: navigation });
  return kept || fetch(request);
}
