  // --- the kept games' controls ----------------------------------------------
  // A row over the canvas's top edge, shown only when it has something: on
  // the title Scores (the records' table, then its next difficulty) and Open
  // (a replay file); with the table Watch and Save for its difficulty's best;
  // after a game Save for it; while a replay plays Pause, 4x and Leave. What
  // the game says of them (a refused file, a replay's end) is the status line.
  var keepBar = document.createElement('div');
  var keepOpen = document.createElement('input');
  var keepShown = -1;
  var KEEP_TITLE = 1, KEEP_TABLE = 2, KEEP_BEST = 4, KEEP_REPLAY = 8, KEEP_PAUSED = 16,
      KEEP_FAST = 32, KEEP_LAST = 64;
  var KEEP_MOST_BYTES = 16 << 20;
  var OPENED = '/tmp/pelmora-opened.replay';
  page.keepLines = [];
  keepBar.id = 'keep';
  keepBar.style.cssText = 'display: none; gap: 6px; margin: 4px 0; z-index: 2;';
  keepOpen.type = 'file';
  keepOpen.accept = '.replay';
  keepOpen.style.display = 'none';
  statusLine.parentNode.insertBefore(keepBar, statusLine.nextSibling);
  keepBar.appendChild(keepOpen);

  function keepCall(name, args) {
    var types = args.map(function (a) { return typeof a === 'string' ? 'string' : 'number'; });
    return Module['ccall'](name, name === 'webReplayFile' ? 'string' : null, types, args);
  }

  function download(which) {
    var path = keepCall('webReplayFile', [which]);
    if (!path) return;
    var blob = new Blob([Module['FS'].readFile(path)], {type: 'application/octet-stream'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = which === 0 ? 'pelmora-last-game.replay' : path.replace(/.*\//, 'pelmora-');
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function opened() {
    var file = keepOpen.files && keepOpen.files[0];
    keepOpen.value = '';
    if (!file) return;
    if (file.size > KEEP_MOST_BYTES) {
      keepSay('The replay ' + file.name + ' is damaged');
      return;
    }
    file.arrayBuffer().then(function (bytes) {
      deliver(function () {
        Module['FS'].writeFile(OPENED, new Uint8Array(bytes));
        keepCall('webOpenReplay', [OPENED, file.name]);
      });
    }, function () { keepSay('The replay ' + file.name + ' cannot be read'); });
  }
  keepOpen.addEventListener('change', opened);

  var keepControls = [
    {label: 'Scores', when: KEEP_TITLE, unless: KEEP_REPLAY,
     act: function () { keepCall('webRecordsControl', []); }},
    {label: 'Watch', when: KEEP_TITLE | KEEP_BEST, unless: KEEP_REPLAY,
     act: function () { keepCall('webWatchBest', []); }},
    {label: 'Save', when: KEEP_TITLE | KEEP_BEST, unless: KEEP_REPLAY,
     act: function () { download(1); }},
    {label: 'Save last game', when: KEEP_TITLE | KEEP_LAST, unless: KEEP_TABLE | KEEP_REPLAY,
     act: function () { download(0); }},
    {label: 'Open', when: KEEP_TITLE, unless: KEEP_TABLE | KEEP_REPLAY,
     act: function () { keepOpen.click(); }},
    {label: 'Pause', when: KEEP_REPLAY, act: function () { keepCall('webReplayControl', [0]); }},
    {label: '4x', when: KEEP_REPLAY, act: function () { keepCall('webReplayControl', [1]); }},
    {label: 'Leave', when: KEEP_REPLAY, act: function () { keepCall('webReplayControl', [2]); }}
  ];
  keepControls.forEach(function (c) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = c.label;
    button.id = 'keep-' + c.label.toLowerCase().replace(/ /g, '-');
    button.style.cssText = 'font: 600 14px sans-serif; color: #e8e8f0; background: #2a2a3a;' +
      'border: 2px solid #585868; border-radius: 8px; padding: 4px 10px; touch-action: none;';
    // Pointer events, as a touch screen's page takes no clicks.
    button.addEventListener('pointerup', function (event) {
      event.preventDefault();
      if (!page.quit) (c.label === 'Open' ? c.act : function () { deliver(c.act); })();
    });
    keepBar.appendChild(button);
    c.button = button;
  });

  function keepSay(text) {
    page.keepLines.push(text);
    say(text);
  }
  Module['pelmoraKeepSay'] = keepSay;

  // On a touch screen the row lies over the canvas's top, where the page's
  // layout leaves no other room.
  function keepPlace() {
    var rect = canvas.getBoundingClientRect();
    keepBar.style.position = touchScreen ? 'absolute' : '';
    keepBar.style.left = touchScreen ? rect.left + 4 + 'px' : '';
    keepBar.style.top = touchScreen ? rect.top + 4 + 'px' : '';
  }

  function keepUpdate() {
    if (page.quit || !Module['_webKeepState']) return;
    var state = Module['_webKeepState']();
    page.keepState = state;
    if (state === keepShown) {
      if (touchScreen && keepBar.style.display !== 'none') keepPlace();
      return;
    }
    keepShown = state;
    var any = false;
    keepControls.forEach(function (c) {
      var on = (state & c.when) === c.when && (state & (c.unless || 0)) === 0;
      if (c.label === 'Pause') c.button.textContent = state & KEEP_PAUSED ? 'Go on' : 'Pause';
      if (c.label === '4x') c.button.textContent = state & KEEP_FAST ? '1x' : '4x';
      c.button.style.display = on ? '' : 'none';
      any = any || on;
    });
    keepBar.style.display = any ? 'flex' : 'none';
    keepPlace();
  }
  var corePostMainLoop = Module['postMainLoop'];
  Module['postMainLoop'] = function () {
    corePostMainLoop();
    keepUpdate();
  };
  window.addEventListener('resize', keepPlace);
