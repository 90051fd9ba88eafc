// Part of pelmora.js (--pre-js): the browser's storage where the desktop
// keeps its settings file. Before the game starts, IndexedDB is mounted at
// ~/.config/pelmora (emscripten's IDBFS) and its files read in; after the
// game writes the file, Module.pelmoraStore() writes them back. Storage the
// browser refuses (a private window may) or that never answers leaves the
// folder empty and unkept: the game plays with its defaults and says
// nothing of it.
if (Module['pelmoraMark']) Module['pelmoraMark']('pelmora.js runs');
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var FOLDER = '/home/web_user/.config/pelmora';  // emscripten's $HOME, as the desktop names it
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
    FS.mkdirTree(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    FS.syncfs(true, function (error) { ready(error ? 'refused' : 'kept'); });
    setTimeout(function () { ready('silent'); }, WAIT_MS);
  } catch (e) {
    ready('refused');
  }
});
