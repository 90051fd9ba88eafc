  // --- where things go ------------------------------------------------------
  // With keys (a desktop's window) the page is as it always was: the canvas
  // at whole CSS pixels per game pixel, the keys' help below it. On a touch
  // screen the page is the screen and never scrolls: the canvas at whole
  // device pixels per game pixel (smoothly smaller only where not even one
  // fits), the controls under it or beside it, whichever leaves the game the
  // larger, everything inside the notches' safe area.
  var root = document.documentElement;
  var controls = document.getElementById('controls');
  var buttons = controls.getElementsByTagName('button');
  var touchHelp = document.getElementById('touch-help');
  var insetProbe = document.getElementById('inset');
  var BUTTON = 60;       // a control's least side, CSS px (44 is the least a finger hits)
  var BUTTON_MAX = 128;
  var GAP = 8;
  var STATUS_HEIGHT = 22;
  page.layout = null;

  function useTouch() {
    if (touchScreen) return;
    touchScreen = true;
    root.classList.add('touch');
    fit();
  }

  function insets() {
    var style = getComputedStyle(insetProbe);
    return {top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
            bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0};
  }

  // The largest scale of the game's screen in a box.
  function scaleIn(width, height) {
    var dpr = window.devicePixelRatio || 1;
    var room = Math.min(width / canvas.width, height / canvas.height);
    var whole = Math.floor(room * dpr + 1e-6);
    if (whole >= 1) return {scale: whole / dpr, sharp: true};
    return {scale: Math.max(room, 0.05), sharp: false};
  }

  function place(element, x, y, width, height) {
    var dpr = window.devicePixelRatio || 1;
    var snap = function (v) { return Math.round(v * dpr) / dpr + 'px'; };
    element.style.left = snap(x);
    element.style.top = snap(y);
    element.style.width = snap(width);
    if (height !== null) element.style.height = snap(height);
  }

  function fitKeys() {
    // Whole-number scales only, so every pixel stays square and sharp.
    var room = Math.min((window.innerWidth - 24) / 320, (window.innerHeight - 180) / 240);
    var scale = Math.max(1, Math.floor(room));
    canvas.className = '';
    canvas.style.width = 320 * scale + 'px';
    canvas.style.height = 240 * scale + 'px';
    page.layout = {touch: false, scale: scale};
  }

  function fitTouch() {
    var inset = insets();
    var left = inset.left + GAP, top = inset.top + GAP;
    var width = window.innerWidth - inset.left - inset.right - 2 * GAP;
    var height = window.innerHeight - inset.top - inset.bottom - 2 * GAP;
    var under = scaleIn(width, height - STATUS_HEIGHT - BUTTON - 2 * GAP);
    var beside = scaleIn(width - 2 * (BUTTON + GAP), height - STATUS_HEIGHT - GAP);
    var side = beside.scale > under.scale;
    var fitted = side ? beside : under;
    var w = canvas.width * fitted.scale, h = canvas.height * fitted.scale;
    var x = left + (width - w) / 2;
    var y = side ? top + (height - h - STATUS_HEIGHT - GAP) / 2 : top;
    canvas.className = fitted.sharp ? '' : 'smooth';
    place(canvas, x, y, w, h);
    place(statusLine, x, y + h + GAP / 2, w, STATUS_HEIGHT);
    var helpBox;
    if (side) {
      // A thumb each: raise on the left, pause and back on the right.
      var column = Math.min(BUTTON_MAX, x - left - GAP);
      var tall = Math.min(BUTTON_MAX, (height - GAP) / 2);
      place(buttons[0], left + (x - GAP - left - column) / 2, top + (height - tall) / 2,
            column, tall);
      var right = x + w + GAP + (left + width - x - w - GAP - column) / 2;
      place(buttons[1], right, top + height / 2 - tall - GAP / 2, column, tall);
      place(buttons[2], right, top + height / 2 + GAP / 2, column, tall);
      helpBox = null;
    } else {
      // The row at the foot of the screen, where thumbs rest; the help between.
      var rowTop = top + height - BUTTON;
      var each = Math.min(BUTTON_MAX, (width - 2 * GAP) / 3);
      var rowLeft = left + (width - 3 * each - 2 * GAP) / 2;
      for (var i = 0; i < 3; ++i)
        place(buttons[i], rowLeft + i * (each + GAP), rowTop, each, BUTTON);
      var helpTop = y + h + STATUS_HEIGHT + GAP;
      helpBox = {top: helpTop, height: rowTop - GAP - helpTop};
    }
    // The help where it fits whole, else not at all.
    touchHelp.style.display = 'none';
    if (helpBox && helpBox.height > 0) {
      touchHelp.style.display = '';
      place(touchHelp, left, helpBox.top, width, null);
      if (touchHelp.offsetHeight > helpBox.height) touchHelp.style.display = 'none';
    }
    page.layout = {touch: true, side: side, scale: fitted.scale, sharp: fitted.sharp,
                   devicePixels: fitted.scale * (window.devicePixelRatio || 1), inset: inset};
  }

  function touchHelpShown() { return touchScreen && touchHelp.style.display !== 'none'; }

  function fit() {
    if (page.quit) return;
    if (touchScreen) fitTouch(); else fitKeys();
    sayStatus();
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) useTouch();
  fit();
