  // --- first of all: the three big files and the sound's context -----------
  // Packed, asked for before anything else on the page (index.html's preload
  // hints ask with its first bytes; these fetches take the answers over); the
  // two big ones are read whole here and handed to a worker, which unpacks
  // them and compiles the code, so the page's own thread stays free (a body
  // handed over as a stream would pass every piece of it through this
  // thread's scripts); pelmora.js, small and wanted first, is unpacked here.
  // page/load.js takes the results from window.pelmoraEarly.fetches (null
  // where the browser cannot unpack, and for ?plain: then the plain files).
  // The sound's context is made now too, while the page waits for the
  // network, as the game will ask for it; it stays silent until the first tap
  // or key (page/audio.js).
  var FILES = {js: 'pelmora.js.gz', wasm: 'pelmora.wasm.gz', data: 'pelmora.data.gz'};
  var GAME_RATE = 22050;  // the game's mixer
  function unpacked(body, encoded) {
    if (!encoded) body = body.pipeThrough(new DecompressionStream('gzip'));
    return new Response(body).arrayBuffer();
  }
  // The code compiled as its bytes come, where they come as a stream.
  function compiled(body, encoded) {
    if (typeof WebAssembly.compileStreaming !== 'function')
      return unpacked(body, encoded).then(function (bytes) { return WebAssembly.compile(bytes); });
    if (!encoded) body = body.pipeThrough(new DecompressionStream('gzip'));
    return WebAssembly.compileStreaming(
        new Response(body, {headers: {'Content-Type': 'application/wasm'}}));
  }
  // The worker's whole script, with its own copies of the functions above.
  var WORKER = [unpacked, compiled].join('\n') + '\n' + [
    'onmessage = function (event) {',
    '  var asked = event.data;',
    '  var unpack = asked.key === "wasm" ? compiled : unpacked;',
    '  unpack(new Response(asked.bytes).body, asked.encoded).then(function (value) {',
    '    postMessage({key: asked.key, value: value}, value instanceof ArrayBuffer ? [value] : []);',
    '  }, function (error) { postMessage({key: asked.key, error: String(error)}); });',
    '};'
  ].join('\n');

  function startWorker() {
    try {
      var worker = new Worker(URL.createObjectURL(new Blob([WORKER], {type: 'text/javascript'})));
      var waiting = {};
      worker.onmessage = function (event) {
        var answer = event.data, settle = waiting[answer.key];
        if (answer.error) settle.reject(new Error(answer.error)); else settle.resolve(answer.value);
      };
      worker.onerror = function (event) {
        for (var key in waiting) waiting[key].reject(new Error('worker: ' + event.message));
      };
      return function (key, bytes, encoded) {
        var promise = new Promise(function (resolve, reject) {
          waiting[key] = {resolve: resolve, reject: reject};
        });
        worker.postMessage({key: key, bytes: bytes, encoded: encoded}, [bytes]);
        return promise;
      };
    } catch (e) {
      return null;
    }
  }

  function fetchAll() {
    if (typeof DecompressionStream !== 'function' || typeof WebAssembly !== 'object' ||
        /[?&]plain(&|=|$)/.test(location.search))
      return null;
    var toWorker = typeof Worker === 'function' ? startWorker() : null;
    var promises = {};
    Object.keys(FILES).forEach(function (key) {
      promises[key] = fetch(FILES[key]).then(function (response) {
        if (!response.ok) throw new Error(response.url + ': ' + response.status);
        // A server that sent it gzip-encoded had the browser unpack it already.
        var encoded = /gzip/i.test(response.headers.get('Content-Encoding') || '');
        if (toWorker && key !== 'js') {
          return response.arrayBuffer().then(function (bytes) {
            return toWorker(key, bytes, encoded);
          });
        }
        return (key === 'wasm' ? compiled : unpacked)(response.body, encoded);
      });
    });
    return promises;
  }

  function soundContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    try { return Context ? new Context({sampleRate: GAME_RATE, latencyHint: 'interactive'}) : null; }
    catch (e) { return null; }
  }

  window.pelmoraEarly = {fetches: fetchAll(), audio: soundContext(), rate: GAME_RATE};
