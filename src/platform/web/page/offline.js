  // --- files: some after the title, all kept for playing offline -----------
  // The title needs only part of data/: the other music comes after the
  // first frame, and input waits for it. Then a service worker (sw.js) keeps
  // every file of this version for the next visits, online or not.
  var LATE_FILES = /*@LATE_FILES@*/[];  // under data/, fetched after the title shows
  var lateDone = LATE_FILES.length === 0;
  var runtimeUp = false;
  var RETRY_MS = 2000;

  function locateFile(path, prefix) { return prefix + path; }

  function maybeOpenInput() {
    if (runtimeUp && lateDone && !inputOpen) openInput();
  }

  function gameRunning() {
    runtimeUp = true;
    maybeOpenInput();
  }

  function fetchLate(path) {
    return fetch(path).then(function (response) {
      if (!response.ok) throw new Error(path + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      Module['FS'].writeFile('/data/' + path, new Uint8Array(bytes));
    });
  }

  function fetchAllLate() {
    Promise.all(LATE_FILES.map(fetchLate)).then(function () {
      lateDone = true;
      page.lateFilesMs = performance.now();
      maybeOpenInput();
      cacheForOffline();
    }, function () {
      setTimeout(fetchAllLate, RETRY_MS);  // the network comes back, or the player reloads
    });
  }

  function firstFrameShown() {
    if (!lateDone) return fetchAllLate();
    page.lateFilesMs = performance.now();
    cacheForOffline();
  }

  // --- the service worker ---------------------------------------------------
  // Registered once the game has all it needs, so that its copies come from
  // the browser's cache rather than the network a second time. A new version
  // waits until no page of the old one is open; a page that opens while one
  // waits, alone, hands over to it at once and starts again with it.
  function cacheForOffline() {
    var workers = navigator.serviceWorker;
    if (!workers || !window.isSecureContext || params.has('nooffline')) return;
    workers.register('sw.js').then(function (registration) {
      page.offline = 'registered';
      return workers.ready;
    }).then(function () {
      page.offline = 'ready';
    }).catch(function (error) {
      page.offline = 'refused: ' + error;
    });
  }

  (function takeWaitingVersion() {
    var workers = navigator.serviceWorker;
    if (!workers || !workers.controller) return;
    var reloaded = false;
    workers.addEventListener('controllerchange', function () {
      if (reloaded || page.quit) return;
      reloaded = true;
      location.reload();
    });
    workers.getRegistration().then(function (registration) {
      if (registration && registration.waiting)
        registration.waiting.postMessage('take-over');
    });
  })();
