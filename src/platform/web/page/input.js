  // --- what reaches the game -----------------------------------------------
  // Keys; the on-screen controls, which press the console's L, START and
  // SELECT as their keys do; fingers on the canvas, handed to the game in its
  // own pixels (it decides what a touch means); and the first pad the
  // browser shows. Until the game runs with all its files, input waits here,
  // in order, so no game starts before its music is there.
  var keysDown = {};   // code -> key of each key held, the controls' too
  var inputOpen = false;
  var waiting = [];
  var WAITING_MAX = 64;
  var finger = null;   // the one touch on the frame that plays
  var fingerOn = null;  // the part of the frame it came down on, its map to the game
  var fingerAt = null;  // where it was last seen, in the game's pixels
  var padButtons = [], padAxes = [], padId = null, padStandard = false;
  var PAD_BUTTONS = 16, PAD_AXES = 2;

  function deliver(action) {
    if (inputOpen) action();
    else if (waiting.length < WAITING_MAX) waiting.push(action);
  }

  function openInput() {
    inputOpen = true;
    var held = waiting;
    waiting = [];
    held.forEach(function (action) { action(); });
  }

  function sendKey(keyName, code, down) {
    if (down) keysDown[code] = keyName; else delete keysDown[code];
    deliver(function () {
      Module['ccall']('webKey', 'number', ['string', 'string', 'number'],
                      [keyName, code, down ? 1 : 0]);
    });
  }

  function key(event, down) {
    if (page.quit || event.ctrlKey || event.metaKey || event.altKey) return;
    if (!down && !(event.code in keysDown)) return;
    var used = Module['ccall']('webKeyKnown', 'number', ['string', 'string'],
                               [event.key, event.code]);
    if (used) event.preventDefault();
    if (used || !down) sendKey(event.key, event.code, down);
  }

  // Keys let go while the page had no focus send no key-up here.
  function releaseAll() {
    for (var code in keysDown) sendKey(keysDown[code], code, false);
    for (var i = 0; i < buttons.length; ++i) buttons[i].classList.remove('down');
  }

  // --- the on-screen controls: keys of their own ---------------------------
  function control(button, down) {
    if (button.classList.contains('down') === down || page.quit) return;
    button.classList.toggle('down', down);
    sendKey(button.getAttribute('data-key'), 'Control' + button.id, down);
  }

  Array.prototype.forEach.call(buttons, function (button) {
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      control(button, true);
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
      button.addEventListener(type, function () { control(button, false); });
    });
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  });

  // --- fingers on the frame -------------------------------------------------
  // Mapped back to the game's pixels through the part the finger came down
  // on, as it lies now; a part no longer shown keeps the last point seen.
  function touchAt(phase, touch) {
    var rect = fingerOn.getBoundingClientRect(), region = regionOf(fingerOn);
    var scale = Number(fingerOn.getAttribute('data-scale')) / (window.devicePixelRatio || 1);
    var clamp = function (v) { return Math.max(-32768, Math.min(32767, Math.floor(v))); };
    if (rect.width > 0 && rect.height > 0) {
      var across = scale || rect.width / region[2], down = scale || rect.height / region[3];
      fingerAt = [clamp(region[0] + (touch.clientX - rect.left) / across),
                  clamp(region[1] + (touch.clientY - rect.top) / down)];
    }
    var x = fingerAt[0], y = fingerAt[1];
    deliver(function () {
      if (Module['_pelmoraTouch']) Module['_pelmoraTouch'](phase, x, y);
    });
  }

  function ours(event) {
    for (var i = 0; i < event.changedTouches.length; ++i)
      if (event.changedTouches[i].identifier === finger) return event.changedTouches[i];
    return null;
  }

  var TOUCH_DOWN = 1, TOUCH_MOVE = 2, TOUCH_UP = 3;
  frameElements.forEach(function (element) {
    element.addEventListener('touchstart', function (event) {
      event.preventDefault();
      if (finger !== null || page.quit) return;
      var touch = event.changedTouches[0];
      finger = touch.identifier;
      fingerOn = element;
      fingerAt = [-1, -1];
      touchAt(TOUCH_DOWN, touch);
    }, {passive: false});
    element.addEventListener('touchmove', function (event) {
      event.preventDefault();
      var touch = ours(event);
      if (touch) touchAt(TOUCH_MOVE, touch);
    }, {passive: false});
    // A touch the browser took away ends where it was last seen.
    ['touchend', 'touchcancel'].forEach(function (type) {
      element.addEventListener(type, function (event) {
        event.preventDefault();
        var touch = ours(event);
        if (!touch) return;
        finger = null;
        touchAt(TOUCH_UP, touch);
      }, {passive: false});
    });
  });
  // Anywhere else a finger neither scrolls, zooms nor opens a menu. The
  // first touch of all lays the page out for a finger, after the frame took
  // it where it was seen.
  document.addEventListener('touchstart', function (event) {
    if (page.quit) return;
    useTouch();
    if (frameElements.indexOf(event.target) < 0 && event.cancelable) event.preventDefault();
  }, {passive: false});
  document.addEventListener('touchmove', function (event) {
    if (!page.quit && event.cancelable) event.preventDefault();
  }, {passive: false});
  ['contextmenu', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      if (touchScreen && !page.quit) event.preventDefault();
    });
  });

  // --- a pad: the first the browser shows, read once per frame -------------
  function padNote() {
    var text = padId ? word('pad', padId) : word('noPad');
    var notes = document.querySelectorAll('.pad');
    for (var i = 0; i < notes.length; ++i) notes[i].textContent = text;
  }

  function padButton(index, down, standard) {
    deliver(function () { Module['_webPadButton'](index, down ? 1 : 0, standard ? 1 : 0); });
  }

  function padAxis(index, value) {
    deliver(function () { Module['_webPadAxis'](index, value); });
  }

  function pollPad() {
    page.padPolls = (page.padPolls || 0) + 1;
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = null;
    for (var i = 0; pads && i < pads.length && !pad; ++i)
      if (pads[i] && pads[i].connected !== false) pad = pads[i];
    var id = pad ? pad.id || 'a pad' : null;
    if (id !== padId) {
      // Another pad, or none: what the last one held is let go.
      for (var b = 0; b < padButtons.length; ++b)
        if (padButtons[b]) padButton(b, false, padStandard);
      for (var a = 0; a < padAxes.length; ++a) if (padAxes[a]) padAxis(a, 0);
      padButtons = [];
      padAxes = [];
      padId = id;
      padNote();
    }
    if (!pad) return;
    padStandard = pad.mapping === 'standard';
    for (var n = 0; n < PAD_BUTTONS && n < pad.buttons.length; ++n) {
      var button = pad.buttons[n];
      var down = !!(button && (typeof button === 'object' ? button.pressed : button > 0.5));
      if (down !== !!padButtons[n]) {
        padButtons[n] = down;
        padButton(n, down, padStandard);
      }
    }
    for (var x = 0; x < PAD_AXES && x < pad.axes.length; ++x) {
      var value = Math.round((pad.axes[x] || 0) * 100) / 100;
      if (value !== (padAxes[x] || 0)) {
        padAxes[x] = value;
        padAxis(x, value);
      }
    }
  }

  wordsChanged.push(padNote, function () { sayStatus(true); });
  window.addEventListener('gamepadconnected', pollPad);
  window.addEventListener('gamepaddisconnected', pollPad);
  padNote();
