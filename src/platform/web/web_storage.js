// Part of pelmora.js (--pre-js): the browser's storage where the desktop
// keeps its settings file. Before the game starts, IndexedDB is mounted at
// ~/.config/pelmora (emscripten's IDBFS) and its files read in; after the
// game writes the file, Module.pelmoraStore() writes them back. Storage the
// browser refuses (a private window may) or that never answers leaves the
// folder empty and unkept: the game plays with its defaults and says
// nothing of it.
if (Module['pelmoraMark']) Module['pelmoraMark']('pelmora.js runs');
// Under emscripten's $HOME, as the desktop names it.
var PELMORA_SETTINGS = '/home/web_user/.config/pelmora';
// The store opened while the code may still be coming (preInit, once the file
// system is up), rather than after it (preRun): IDBFS keeps the connection.
// Nothing is read into the files yet, as they cannot be written before then.
Module['preInit'] = [].concat(Module['preInit'] || [], function () {
  try {
    IDBFS.getDB(PELMORA_SETTINGS, function () {});
  } catch (e) {
    // Refused: the read below says so.
  }
});
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var WAIT_MS = 10000;
  var done = false;
  var storing = false, again = false;
  function ready(state) {
    if (done) return;
    done = true;
    if (Module['pelmoraMark']) Module['pelmoraMark']('storage read');
    Module['pelmoraStorage'] = state;
    removeRunDependency('pelmora-storage');
  }
  function store() {
    if (Module['pelmoraStorage'] !== 'kept') return;
    if (storing) { again = true; return; }
    storing = true;
    FS.syncfs(false, function (error) {
      storing = false;
      if (!error && Module['pelmoraStored']) Module['pelmoraStored']();
      if (again) { again = false; store(); }
    });
  }
  Module['pelmoraStore'] = store;
  addRunDependency('pelmora-storage');
  try {
    FS.mkdirTree(PELMORA_SETTINGS);
    FS.mount(IDBFS, {}, PELMORA_SETTINGS);
    FS.syncfs(true, function (error) { ready(error ? 'refused' : 'kept'); });
    setTimeout(function () { ready('silent'); }, WAIT_MS);
  } catch (e) {
    ready('refused');
  }
});
