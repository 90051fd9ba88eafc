  // --- loading: the code and the data, packed, all fetched at once ---------
  // A plain server (Python's, as the README says) sends files as they are, so
  // the build keeps the three big ones gzipped too. The page's head
  // (page/early.js) has asked for them and unpacks them: pelmora.js runs as
  // soon as it is in, the code is compiled meanwhile, and the data (data/ as
  // a tar) is written where the game reads it by web_data.js, which holds
  // the game's start until then. Where that failed, the page unpacks a file
  // again itself; a browser that cannot unpack at all gets the plain files.
  var early = window.pelmoraEarly.fetches;

  // The body unpacked here: a server that sent it gzip-encoded had the
  // browser unpack it already.
  function unpackHere(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(response.url + ': ' + response.status);
      var body = response.body;
      if (!/gzip/i.test(response.headers.get('Content-Encoding') || ''))
        body = body.pipeThrough(new DecompressionStream('gzip'));
      return new Response(body).arrayBuffer();
    });
  }

  function plain(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(response.url + ': ' + response.status);
      return response.arrayBuffer();
    });
  }

  // The head's answer for `key`, else the packed file unpacked here once more.
  function packed(key) {
    if (!early) return Promise.reject(new Error('the plain files'));
    return early[key].catch(function () {
      return unpackHere('pelmora.' + key + '.gz').then(function (bytes) {
        return key === 'wasm' ? WebAssembly.compile(bytes) : bytes;
      });
    });
  }

  function startGame(source) {
    var script = document.createElement('script');
    script.src = source || 'pelmora.js';
    document.body.appendChild(script);
  }

  Module['pelmoraData'] = packed('data').catch(function () { return plain('pelmora.data'); })
      .then(function (bytes) {
        mark('data in');
        return bytes;
      });

  Module['instantiateWasm'] = function (imports, done) {
    packed('wasm').then(function (compiled) {
      mark('code compiled');
      return WebAssembly.instantiate(compiled, imports).then(function (instance) {
        done(instance, compiled);
      });
    }).catch(function () {
      return WebAssembly.instantiateStreaming(fetch(locateFile('pelmora.wasm', '')), imports)
          .then(function (result) { done(result.instance, result.module); });
    });
    return {};
  };

  packed('js').then(function (bytes) {
    return URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
  }, function () { return null; }).then(startGame);
