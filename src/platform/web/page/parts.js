  // --- parts of the frame ----------------------------------------------------
  // On a touch screen the page shows the game's frame through canvases of its
  // own (page/layout.js places them): the whole frame, or on a phone while a
  // game moves the well, the panel and the combo box on their own. Each holds
  // its region at the device pixels it covers, copied from the game's canvas
  // as each frame comes, a block of whole device pixels a game pixel from
  // its top left corner. A part stands at whole CSS pixels, as large as the
  // region or a sliver larger, so that no browser scales or shifts what it
  // holds. Each element that shows the frame, the game's canvas too, names
  // the region it shows (data-region) and where it is sharp its device
  // pixels a game pixel (data-scale): fingers are mapped back through them.
  var REGIONS = /*@REGIONS@*/null;  // [x, y, width, height] in the game's pixels
  var PART_NAMES = ['frame', 'well', 'panel', 'combo'];
  var parts = {};
  var partScale = {};   // device pixels a game pixel, 0 where the browser scales smoothly
  var screenShown = 0;  // webScreenShown: 0 none of a game's, 1 a game moves, 2 paused, 3 over

  PART_NAMES.forEach(function (name) {
    var part = parts[name] = document.getElementById('part-' + name);
    part.setAttribute('data-region', REGIONS[name].join(' '));
    partScale[name] = null;
  });
  var frameElements = [canvas].concat(PART_NAMES.map(function (name) { return parts[name]; }));

  function regionOf(element) { return element.getAttribute('data-region').split(' ').map(Number); }

  // Whole CSS px that hold `length` game pixels at `scale` device pixels each.
  function span(length, scale) {
    return Math.ceil(length * scale / (window.devicePixelRatio || 1) - 1e-6);
  }

  // A part shown or not: at `box` (x, y, and where it scales smoothly its
  // width and height), `scale` device pixels a game pixel, or 0: smoothly.
  function showPart(name, box, scale) {
    var part = parts[name], region = REGIONS[name], d = window.devicePixelRatio || 1;
    part.style.display = box ? 'block' : 'none';
    if (!box) return;
    var size = scale ? [span(region[2], scale), span(region[3], scale)] : [box[2], box[3]];
    part.style.left = Math.round(box[0]) + 'px';
    part.style.top = Math.round(box[1]) + 'px';
    part.style.width = size[0] + 'px';
    part.style.height = size[1] + 'px';
    part.className = scale ? 'part' : 'part smooth';
    if (scale) part.setAttribute('data-scale', scale); else part.removeAttribute('data-scale');
    var width = scale ? Math.round(size[0] * d) : region[2];
    var height = scale ? Math.round(size[1] * d) : region[3];
    if (scale === partScale[name] && part.width === width && part.height === height) return;
    partScale[name] = scale;
    part.width = width;
    part.height = height;
  }

  // The parts shown, from the frame as the game's canvas holds it.
  function showParts() {
    if (!picture || !touchScreen) return;
    PART_NAMES.forEach(function (name) {
      var part = parts[name], r = REGIONS[name];
      if (part.style.display !== 'block') return;
      var drawing = part.getContext('2d'), scale = partScale[name];
      drawing.imageSmoothingEnabled = false;
      drawing.drawImage(canvas, r[0], r[1], r[2], r[3], 0, 0,
                        scale ? r[2] * scale : part.width, scale ? r[3] * scale : part.height);
    });
  }

  // Each frame as it comes: a new screen lays the page out anew.
  function frameShown(screen) {
    if (screen !== screenShown) {
      screenShown = screen;
      fit();
    } else {
      showParts();
    }
  }
