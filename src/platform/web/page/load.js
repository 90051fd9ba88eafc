  // --- loading: the code and the data, packed, all fetched at once ---------
  // A plain server (Python's, as the README says) sends files as they are, so
  // the build keeps the three big ones gzipped too, and the page unpacks them
  // as they arrive: pelmora.wasm.gz compiles meanwhile, pelmora.js.gz runs as
  // soon as it is in, and pelmora.data.gz (data/ as a tar) is written where
  // the game reads it by web_data.js, which holds the game's start until
  // then. A server that unpacks them itself, or a browser that cannot, gets
  // the plain files.
  var PACKED = typeof DecompressionStream === 'function' && !params.has('plain') &&
               typeof WebAssembly === 'object' && !!WebAssembly.compileStreaming;

  // The body as sent, unpacked when it is gzip (its first two bytes say).
  function unpack(response) {
    if (!response.ok) throw new Error(response.url + ': ' + response.status);
    var reader = response.body.getReader();
    return reader.read().then(function (first) {
      var body = new ReadableStream({
        start: function (controller) { if (!first.done) controller.enqueue(first.value); },
        pull: function (controller) {
          return reader.read().then(function (next) {
            if (next.done) controller.close(); else controller.enqueue(next.value);
          });
        }
      });
      var gzip = !first.done && first.value.length > 1 && first.value[0] === 0x1f &&
                 first.value[1] === 0x8b;
      return gzip ? body.pipeThrough(new DecompressionStream('gzip')) : body;
    });
  }

  function startGame(source) {
    var script = document.createElement('script');
    script.src = source || 'pelmora.js';
    document.body.appendChild(script);
  }

  function plainWasm(imports, done) {
    return WebAssembly.instantiateStreaming(fetch(locateFile('pelmora.wasm', '')), imports)
        .then(function (result) { done(result.instance, result.module); });
  }

  function plainBytes(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(response.url + ': ' + response.status);
      return response.arrayBuffer();
    });
  }

  var data = PACKED ? fetch('pelmora.data.gz').then(unpack).then(function (body) {
    return new Response(body).arrayBuffer();
  }).catch(function () { return plainBytes('pelmora.data'); }) : plainBytes('pelmora.data');
  Module['pelmoraData'] = data.then(function (bytes) {
    page.dataAt = performance.now();
    return bytes;
  });

  if (PACKED) {
    var wasmModule = fetch('pelmora.wasm.gz').then(unpack).then(function (body) {
      return WebAssembly.compileStreaming(
          new Response(body, {headers: {'Content-Type': 'application/wasm'}}));
    }).then(function (compiled) {
      page.wasmAt = performance.now();
      return compiled;
    });
    Module['instantiateWasm'] = function (imports, done) {
      wasmModule.then(function (compiled) {
        return WebAssembly.instantiate(compiled, imports).then(function (instance) {
          done(instance, compiled);
        });
      }).catch(function () { return plainWasm(imports, done); });
      return {};
    };
    fetch('pelmora.js.gz').then(unpack).then(function (body) {
      return new Response(body).blob();
    }).then(function (blob) {
      return URL.createObjectURL(new Blob([blob], {type: 'text/javascript'}));
    }, function () { return null; }).then(startGame);
  } else {
    startGame();
  }
