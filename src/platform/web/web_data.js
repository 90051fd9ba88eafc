// Part of pelmora.js (--pre-js): the game's data/ folder. The page starts
// fetching it (pelmora.data, a tar of data/) before this script even
// arrives and hands over the promise of its bytes as Module.pelmoraData;
// the game starts once they are written where it reads them, so that
// loading this script and WebAssembly overlaps the data's download.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var BLOCK = 512;

  function text(bytes, from, length) {
    var end = from;
    while (end < from + length && bytes[end]) ++end;
    return String.fromCharCode.apply(null, bytes.subarray(from, end));
  }

  // ustar entries; a pax header's path, when one comes, names the next one.
  function untar(buffer) {
    var bytes = new Uint8Array(buffer);
    var paxPath = null;
    for (var at = 0; at + BLOCK <= bytes.length && bytes[at];) {
      var size = parseInt(text(bytes, at + 124, 12).trim() || '0', 8);
      var type = String.fromCharCode(bytes[at + 156] || 48);
      var prefix = text(bytes, at + 345, 155);
      var name = paxPath || (prefix ? prefix + '/' : '') + text(bytes, at, 100);
      var body = at + BLOCK;
      if (type === 'x') {
        var found = /(?:^|\n)\d+ path=([^\n]*)\n/.exec(text(bytes, body, size));
        paxPath = found ? found[1] : null;
      } else {
        paxPath = null;
        var path = '/' + name.replace(/\/$/, '');
        if (type === '5') {
          FS.mkdirTree(path);
        } else if (type === '0') {
          var folder = path.slice(0, path.lastIndexOf('/')) || '/';
          FS.mkdirTree(folder);
          // The file keeps its piece of the tar rather than a copy of it.
          FS.createDataFile(folder, path.slice(folder.length + 1),
                            bytes.subarray(body, body + size), true, true, true);
        }
      }
      at = body + Math.ceil(size / BLOCK) * BLOCK;
    }
  }

  addRunDependency('pelmora-data');
  Promise.resolve(Module['pelmoraData']).then(function (buffer) {
    untar(buffer);
    if (Module['pelmoraMark']) Module['pelmoraMark']('data written');
    removeRunDependency('pelmora-data');
  }, function (error) {
    abort('the game\'s data did not come: ' + error);
  });
});
