  // --- loading: the code and the data, packed, all fetched at once ---------
  // A plain server (Python's, as the README says) sends files as they are, so
  // the build keeps the three big ones gzipped too, and the page unpacks them
  // as they arrive: pelmora.wasm.gz compiles meanwhile, pelmora.js.gz runs as
  // soon as it is in, and pelmora.data.gz (data/ as a tar) is written where
  // the game reads it by web_data.js, which holds the game's start until
  // then. A browser that cannot unpack gets the plain files.
  var early = window.pelmoraFetches;  // asked for in the page's head
  var PACKED = !!early;

  // The body unpacked: a server that sent it gzip-encoded had the browser
  // unpack it already; otherwise the page does, without a step of its own
  // per piece, however small the pieces a slow network brings.
  function unpack(response) {
    if (!response.ok) throw new Error(response.url + ': ' + response.status);
    var encoding = response.headers.get('Content-Encoding') || '';
    if (/gzip/i.test(encoding)) return response.body;
    return response.body.pipeThrough(new DecompressionStream('gzip'));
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

  var data = PACKED ? early.data.then(unpack).then(function (body) {
    return new Response(body).arrayBuffer();
  }).catch(function () { return plainBytes('pelmora.data'); }) : plainBytes('pelmora.data');
  Module['pelmoraData'] = data.then(function (bytes) {
    page.dataAt = performance.now();
    return bytes;
  });

  if (PACKED) {
    var wasmModule = early.wasm.then(unpack).then(function (body) {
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
    early.js.then(unpack).then(function (body) {
      return new Response(body).blob();
    }).then(function (blob) {
      return URL.createObjectURL(new Blob([blob], {type: 'text/javascript'}));
    }, function () { return null; }).then(startGame);
  } else {
    startGame();
  }
