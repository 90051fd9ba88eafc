// Pelmora's service worker: every file of one version of the page, kept in a
// cache named by that version, so that the game plays with no network. The
// build writes VERSION (the game's version and a hash of the built files)
// and FILES (each file with its SHA-256, and which browsers keep it). A
// version is kept only whole and only with its own bytes: any file that does
// not match its hash fails the install, and a later visit tries again. Once
// the new version takes over, the old one's cache goes, so a page never
// mixes the two.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pelmora-' + VERSION;
const PREFIX = 'pelmora-';
// The big files come packed where the page can unpack them (page/load.js).
const PACKED = typeof DecompressionStream === 'function';
const CACHED = FILES.filter(([, , kind]) => kind === '' || kind === (PACKED ? 'packed' : 'plain'));

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as this version has it, or null: from the browser's cache when
// the page has just fetched it, else straight from the server.
async function fetchChecked(path, hash) {
  for (const mode of ['default', 'no-cache']) {
    const response = await fetch(path, {cache: mode});
    if (!response.ok) continue;
    const bytes = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) === hash) {
      return new Response(bytes, {headers: {'Content-Type': response.headers.get('Content-Type') ||
                                                               'application/octet-stream'}});
    }
  }
  return null;
}

async function cacheAll() {
  const cache = await caches.open(CACHE);
  for (const [path, hash] of CACHED) {
    if (await cache.match(path)) continue;  // an install cut short left it
    const response = await fetchChecked(path, hash);
    if (!response) throw new Error(path + ' is not the one of version ' + VERSION);
    await cache.put(path, response);
  }
}

self.addEventListener('install', (event) => event.waitUntil(cacheAll()));

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
          .map((name) => caches.delete(name)))));
});

// A page that opens alone while this version waits takes it at once.
self.addEventListener('message', (event) => {
  if (event.data !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({type: 'window', includeUncontrolled: true})
      .then((windows) => { if (windows.length <= 1) return self.skipWaiting(); }));
});

// The page's own files from this version's cache; anything else, and a file
// the cache lost, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' || path === '') path = 'index.html';
  if (!CACHED.some(([name]) => name === path)) return;
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(path))
      .then((kept) => kept || fetch(request)));
});
