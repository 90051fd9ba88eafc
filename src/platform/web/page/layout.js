  // --- where things go ------------------------------------------------------
  // With keys (a desktop's window) the page is as it always was: the canvas
  // at whole CSS pixels per game pixel, the keys' help below it. On a touch
  // screen the page is the screen and never scrolls, everything inside the
  // notches' safe area: the whole frame at whole device pixels per game pixel
  // (smoothly smaller only where not even one fits), the controls under it or
  // beside it, whichever leaves the game the larger. On a phone, while a game
  // moves (its countdown too), the page shows parts of that frame instead: the
  // well alone at a finger's size, the panel and the combo box beside or above
  // it, each part at whole device pixels per game pixel; paused or over, the
  // whole frame again, as the game's words lie across it. Nothing the page
  // puts down lies over a part of the frame.
  var root = document.documentElement;
  var controls = document.getElementById('controls');
  var buttons = controls.getElementsByTagName('button');
  var touchHelp = document.getElementById('touch-help');
  var insetProbe = document.getElementById('inset');
  var BUTTON = 60;       // a control's side, CSS px, where there is room
  var BUTTON_MIN = 44;   // the least a finger hits
  var BUTTON_MAX = 128;
  var KEEP_ROW = 48;     // the records' controls
  var GAP = 8, GAP_MIN = 2;
  var STATUS_HEIGHT = 22;
  var CELL_WANTED = 44;  // CSS px: the well's cell takes a squeeze to reach this
  var PHONE_SIDE = 600;  // a screen with a shorter side is a phone's (a tablet's is longer)
  var keepPlacing = {bar: null, buttons: [], replay: false};
  page.layout = null;

  function useTouch() {
    if (touchScreen) return;
    touchScreen = true;
    root.classList.add('touch');
    fit();
  }

  function ratio() { return window.devicePixelRatio || 1; }

  function insets() {
    var style = getComputedStyle(insetProbe);
    return {top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
            bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0};
  }

  // The largest scale of the game's screen in a box.
  function scaleIn(width, height) {
    var room = Math.min(width / canvas.width, height / canvas.height);
    var whole = Math.floor(room * ratio() + 1e-6);
    if (whole >= 1) return {scale: whole / ratio(), sharp: true};
    return {scale: Math.max(room, 0.05), sharp: false};
  }

  function place(element, x, y, width, height) {
    var snap = function (v) { return Math.round(v * ratio()) / ratio() + 'px'; };
    element.style.left = snap(x);
    element.style.top = snap(y);
    element.style.width = snap(width);
    if (height !== null) element.style.height = snap(height);
  }

  function placeBox(element, box) { place(element, box[0], box[1], box[2], box[3]); }

  function show(element, on) { element.style.display = on ? '' : 'none'; }

  function fitKeys() {
    // Whole-number scales only, so every pixel stays square and sharp.
    var room = Math.min((window.innerWidth - 24) / 320, (window.innerHeight - 180) / 240);
    var scale = Math.max(1, Math.floor(room));
    canvas.style.width = 320 * scale + 'px';
    canvas.style.height = 240 * scale + 'px';
    return {touch: false, scale: scale};
  }

  // A row of `count` boxes across a width, each at most BUTTON_MAX wide.
  function row(left, width, top, height, count, most) {
    var each = Math.min(most || BUTTON_MAX, (width - (count - 1) * GAP) / count);
    var first = left + (width - count * each - (count - 1) * GAP) / 2;
    var boxes = [];
    for (var i = 0; i < count; ++i) boxes.push([first + i * (each + GAP), top, each, height]);
    return boxes;
  }

  // Phones on their side: a thumb each, the raise on the left, pause and back
  // on the right, at the foot of the screen's edges.
  function sideControls(left, width, top, height, column) {
    var tall = Math.min(BUTTON_MAX, height), half = Math.min(BUTTON_MAX, (height - GAP) / 2);
    var right = left + width - column;
    return [[left, top + height - tall, column, tall],
            [right, top + height - 2 * half - GAP, column, half],
            [right, top + height - half, column, half]];
  }

  // The whole frame: the title, the menus, a paused or finished game, and
  // everything on a tablet.
  function fitFrame(box) {
    var left = box.left + GAP, top = box.top + GAP;
    var width = box.width - 2 * GAP, height = box.height - 2 * GAP;
    var under = scaleIn(width, height - STATUS_HEIGHT - KEEP_ROW - BUTTON - 3 * GAP);
    var beside = scaleIn(width - 2 * (BUTTON + GAP), height - STATUS_HEIGHT - GAP);
    var side = beside.scale > under.scale;
    var fitted = side ? beside : under;
    var whole = fitted.sharp ? Math.round(fitted.scale * ratio()) : 0;
    var w = whole ? span(canvas.width, whole) : canvas.width * fitted.scale;
    var h = whole ? span(canvas.height, whole) : canvas.height * fitted.scale;
    var x = Math.round(left + (width - w) / 2);
    var y = Math.round(side ? top + (height - h - STATUS_HEIGHT - GAP) / 2 : top);
    var out = {parts: {frame: [x, y, w, h, whole]},
               status: [x, y + h + GAP / 2, w, STATUS_HEIGHT], scale: fitted.scale,
               sharp: fitted.sharp, side: side};
    if (side) {
      var column = Math.min(BUTTON_MAX, x - left - GAP);
      out.controls = sideControls(left, width, top, height, column);
      // The records' controls above the raise, on the left.
      var least = Math.min(BUTTON, (out.controls[0][1] - top - 3 * GAP) / 3);
      out.keep = function (count) {
        var slots = [];
        for (var i = 0; i < count; ++i) slots.push([left, top + i * (least + GAP), column, least]);
        return slots;
      };
    } else {
      // The row at the foot of the screen, where thumbs rest; the records'
      // controls under the status; the help between.
      var rowTop = top + height - BUTTON;
      out.controls = row(left, width, rowTop, BUTTON, 3);
      var keepTop = y + h + STATUS_HEIGHT + GAP;
      out.keep = function (count) {
        return row(left, width, keepTop, KEEP_ROW, count, (width - 2 * GAP) / 3);
      };
      var helpTop = keepTop + KEEP_ROW + GAP;
      out.help = [left, helpTop, width, rowTop - GAP - helpTop];
    }
    return out;
  }

  // Upright, playing: the panel and the combo box in a row above the well,
  // the controls under it. The well as large as leaves the controls and the
  // gaps their room, or, where that cell would be smaller than a finger's,
  // as large as their least room leaves.
  function fitWellUpright(box) {
    var d = ratio(), well = REGIONS.well, panel = REGIONS.panel, combo = REGIONS.combo;
    var least = Math.max(1, Math.floor(d));  // the panel at about a CSS pixel a game pixel
    var stripHeight = function (p) { return span(Math.max(panel[3], combo[3]), p); };
    var stripWidth = function (p) { return span(panel[2], p) + span(combo[2], p) + GAP; };
    var largest = function (button, gap, status) {
      var room = box.height - stripHeight(least) - button - status - 4 * gap;
      var f = Math.floor(Math.min(room / well[3], box.width / well[2]) * d + 1e-6);
      return span(well[3], f) > room ? f - 1 : f;
    };
    var f = largest(BUTTON, GAP, STATUS_HEIGHT);
    if (REGIONS.cell * f / d < CELL_WANTED) f = largest(BUTTON_MIN, GAP_MIN, 0);
    if (f < least || stripWidth(least) > box.width) return null;
    // What the least leaves goes to the gaps, the controls, the status, the panel.
    var w = span(well[2], f), h = span(well[3], f);
    var spare = box.height - h - stripHeight(least) - BUTTON_MIN - 4 * GAP_MIN;
    var gap = GAP_MIN + Math.min(spare / 4, GAP - GAP_MIN);
    spare -= 4 * (gap - GAP_MIN);
    var button = BUTTON_MIN + Math.min(spare, BUTTON - BUTTON_MIN);
    spare -= button - BUTTON_MIN;
    var statusUnder = spare >= STATUS_HEIGHT;
    if (statusUnder) spare -= STATUS_HEIGHT;
    var p = least;
    while (p < f && stripHeight(p + 1) - stripHeight(least) <= spare &&
           stripWidth(p + 1) <= box.width - 2 * gap) ++p;
    var x = Math.round(box.left + (box.width - w) / 2);
    var stripTop = Math.ceil(box.top + gap), wellTop = stripTop + stripHeight(p) + Math.ceil(gap);
    var stripLeft = Math.ceil(statusUnder ? Math.max(box.left + gap, x) : box.left + gap);
    var besideLeft = stripLeft + stripWidth(p) + gap;
    var out = {scale: f / d, parts: {
      well: [x, wellTop, w, h, f],
      panel: [stripLeft, stripTop, 0, 0, p],
      combo: [stripLeft + span(panel[2], p) + GAP, stripTop, 0, 0, p]}};
    var rowTop = box.top + box.height - gap - button;
    out.controls = row(box.left + gap, box.width - 2 * gap, rowTop, button, 3);
    if (statusUnder) out.status = [box.left + gap, wellTop + h + (rowTop - wellTop - h -
                                   STATUS_HEIGHT) / 2, box.width - 2 * gap, STATUS_HEIGHT];
    else if (box.left + box.width - gap - besideLeft >= 2 * BUTTON)
      out.status = [besideLeft, stripTop, box.left + box.width - gap - besideLeft,
                    stripHeight(p), 'wrap'];
    return out;
  }

  // On its side, playing: the well at the screen's height, the panel and the
  // combo box beside it, the controls at the screen's edges.
  function fitWellSide(box) {
    var d = ratio(), well = REGIONS.well, panel = REGIONS.panel, combo = REGIONS.combo;
    var least = Math.max(1, Math.floor(d));
    var height = box.height - 2 * GAP, width = box.width - 2 * GAP;
    var f = Math.floor(height * d / well[3] + 1e-6);
    if (span(well[3], f) > height) --f;
    var panelWidth = function (p) { return span(Math.max(panel[2], combo[2]), p); };
    var centre = function (p) { return span(well[2], f) + GAP + panelWidth(p); };
    var columns = width - 2 * (BUTTON_MIN + GAP);
    for (; f >= least && centre(least) > columns; --f) {}
    if (f < least) return null;
    var p = f;
    while (p > least && (centre(p) > columns || span(panel[3], p) + span(combo[3], p) > height))
      --p;
    var w = span(well[2], f), h = span(well[3], f);
    var column = Math.min(BUTTON_MAX, (width - centre(p)) / 2 - GAP);
    var left = box.left + GAP, top = box.top + GAP;
    var x = Math.round(left + (width - centre(p)) / 2), y = Math.round(top + (height - h) / 2);
    var px = x + w + GAP, comboHeight = span(combo[3], p);
    var statusTop = y + comboHeight + span(panel[3], p) + GAP;
    var statusHeight = Math.min(3 * STATUS_HEIGHT, top + height - statusTop);
    return {scale: f / d, side: true,
            parts: {well: [x, y, w, h, f], combo: [px, y, 0, 0, p],
                    panel: [px, y + comboHeight, 0, 0, p]},
            controls: sideControls(left, width, top, height, column),
            status: statusHeight < STATUS_HEIGHT ? null
                                                 : [px, statusTop, panelWidth(p), statusHeight,
                                                    'wrap']};
  }

  function fitTouch() {
    var inset = insets();
    var box = {left: inset.left, top: inset.top,
               width: window.innerWidth - inset.left - inset.right,
               height: window.innerHeight - inset.top - inset.bottom};
    var phone = Math.min(window.innerWidth, window.innerHeight) < PHONE_SIDE;
    var out = null;
    if (phone && screenShown === 1)
      out = box.width > box.height ? fitWellSide(box) : fitWellUpright(box);
    if (!out) out = fitFrame(box);
    PART_NAMES.forEach(function (name) {
      var at = out.parts[name];
      showPart(name, at || null, at ? at[4] : 0);
    });
    for (var i = 0; i < buttons.length; ++i) placeBox(buttons[i], out.controls[i]);
    show(statusLine, !!out.status);
    if (out.status) {
      placeBox(statusLine, out.status);
      statusLine.className = out.status[4] || '';
    }
    // The help where it fits whole, else not at all.
    show(touchHelp, false);
    if (out.help && out.help[3] > 0) {
      show(touchHelp, true);
      place(touchHelp, out.help[0], out.help[1], out.help[2], null);
      if (touchHelp.offsetHeight > out.help[3]) show(touchHelp, false);
    }
    var d = ratio();
    return {touch: true, side: !!out.side, scale: out.scale, sharp: out.sharp !== false,
            devicePixels: out.scale * d, inset: inset, cell: REGIONS.cell * out.scale,
            parts: Object.keys(out.parts),
            keep: out.keep || function () { return []; }, controls: out.controls};
  }

  function touchHelpShown() { return touchScreen && touchHelp.style.display !== 'none'; }

  // The records' controls (page/keep.js says which show): under or beside
  // the frame on a touch screen, where the replay's stand in for the
  // controls, which do not play then.
  function placeKeep() {
    var bar = keepPlacing.bar;
    if (!bar) return;
    var touch = !!(page.layout && page.layout.touch);
    bar.classList.toggle('slots', touch);
    for (var i = 0; i < buttons.length; ++i) show(buttons[i], !(touch && keepPlacing.replay));
    var count = keepPlacing.buttons.length;
    var slots = !touch ? [] : keepPlacing.replay ? page.layout.controls : page.layout.keep(count);
    keepPlacing.buttons.forEach(function (button, n) {
      if (!touch) {
        button.style.position = button.style.left = button.style.top = '';
        button.style.width = button.style.height = '';
        return;
      }
      button.style.position = 'absolute';
      show(button, n < slots.length);
      if (n < slots.length) placeBox(button, slots[n]);
    });
  }

  function fit() {
    if (page.quit) return;
    page.layout = touchScreen ? fitTouch() : fitKeys();
    placeKeep();
    showParts();
    sayStatus(true);
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) useTouch();
  fit();
