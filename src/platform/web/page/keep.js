  // --- the kept games' controls ----------------------------------------------
  // Shown only when they have something: on the title Scores (the records'
  // table, then its next difficulty) and Open (a replay file); with the table
  // Watch and Save for its difficulty's best; after a game Save for it; while
  // a replay plays Pause, 4x and Leave. A row under the status with keys; on
  // a touch screen where page/layout.js puts them. What the game says of
  // them (a refused file, a replay's end) is the status line.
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

  function callGame(name, args) {
    var types = args.map(function (a) { return typeof a === 'string' ? 'string' : 'number'; });
    return Module['ccall'](name, name === 'webReplayFile' ? 'string' : null, types, args);
  }

  function download(which) {
    var path = callGame('webReplayFile', [which]);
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
      sayLine(word('damaged', file.name));
      return;
    }
    file.arrayBuffer().then(function (bytes) {
      deliver(function () {
        Module['FS'].writeFile(OPENED, new Uint8Array(bytes));
        callGame('webOpenReplay', [OPENED, file.name]);
      });
    }, function () { sayLine(word('unread', file.name)); });
  }
  keepOpen.addEventListener('change', opened);

  // Each with its word (two for the replay's Pause and 4x: as they stand, and
  // once pressed) and the id a test finds it by.
  var keepControls = [
    {id: 'scores', words: ['scores'], when: KEEP_TITLE, unless: KEEP_REPLAY,
     act: function () { callGame('webRecordsControl', []); }},
    {id: 'watch', words: ['watch'], when: KEEP_TITLE | KEEP_BEST, unless: KEEP_REPLAY,
     act: function () { callGame('webWatchBest', []); }},
    {id: 'save', words: ['save'], when: KEEP_TITLE | KEEP_BEST, unless: KEEP_REPLAY,
     act: function () { download(1); }},
    {id: 'save-last-game', words: ['saveLast'], when: KEEP_TITLE | KEEP_LAST,
     unless: KEEP_TABLE | KEEP_REPLAY, act: function () { download(0); }},
    {id: 'open', words: ['open'], when: KEEP_TITLE, unless: KEEP_TABLE | KEEP_REPLAY,
     act: function () { keepOpen.click(); }},
    {id: 'pause', words: ['replayPause', 'replayOn'], flag: KEEP_PAUSED, when: KEEP_REPLAY,
     act: function () { callGame('webReplayControl', [0]); }},
    {id: '4x', words: ['4x', '1x'], flag: KEEP_FAST, when: KEEP_REPLAY,
     act: function () { callGame('webReplayControl', [1]); }},
    {id: 'leave', words: ['leave'], when: KEEP_REPLAY,
     act: function () { callGame('webReplayControl', [2]); }}
  ];
  function labelControl(c, state) {
    var name = c.words[c.flag && state & c.flag ? 1 : 0];
    c.button.textContent = /^\dx$/.test(name) ? name : word(name);
  }
  keepControls.forEach(function (c) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = 'keep-' + c.id;
    button.style.cssText = 'font: 600 14px/1.15 sans-serif; color: #e8e8f0; background: #2a2a3a;' +
      'border: 2px solid #585868; border-radius: 8px; padding: 4px 10px; touch-action: none;' +
      'box-sizing: border-box; margin: 0;';
    // Pointer events, as a touch screen's page takes no clicks.
    button.addEventListener('pointerup', function (event) {
      event.preventDefault();
      if (!page.quit) (c.id === 'open' ? c.act : function () { deliver(c.act); })();
    });
    keepBar.appendChild(button);
    c.button = button;
    labelControl(c, 0);
  });
  wordsChanged.push(function () {
    keepControls.forEach(function (c) { labelControl(c, keepShown); });
  });
  keepPlacing.bar = keepBar;

  function sayLine(text) {
    page.keepLines.push(text);
    heldLine = text;
    say(text);
  }
  Module['pelmoraKeepSay'] = sayLine;

  function updateControls() {
    if (page.quit || !Module['_webKeepState']) return;
    var state = Module['_webKeepState']();
    page.keepState = state;
    if (state === keepShown) return;
    keepShown = state;
    keepPlacing.buttons = [];
    keepControls.forEach(function (c) {
      var on = (state & c.when) === c.when && (state & (c.unless || 0)) === 0;
      labelControl(c, state);
      c.button.style.display = on ? '' : 'none';
      if (on) keepPlacing.buttons.push(c.button);
    });
    keepPlacing.replay = (state & KEEP_REPLAY) !== 0;
    keepBar.style.display = keepPlacing.buttons.length ? 'flex' : 'none';
    placeKeep();
  }
  var corePostMainLoop = Module['postMainLoop'];
  Module['postMainLoop'] = function () {
    corePostMainLoop();
    updateControls();
  };
