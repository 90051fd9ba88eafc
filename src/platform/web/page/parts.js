  // --- parts of the frame ----------------------------------------------------
  // On a phone, while a game moves, the page shows parts of the game's frame
  // on their own (page/layout.js places them), each a canvas of the region's
  // size that the page copies the region into as each frame comes. Each
  // element that shows the frame, the whole canvas too, names the region it
  // shows (data-region): fingers are mapped back through it.
  var REGIONS = /*@REGIONS@*/null;  // [x, y, width, height] in the game's pixels
  var PART_NAMES = ['well', 'panel', 'combo'];
  var parts = {};
  var screenShown = 0;  // webScreenShown: 0 none of a game's, 1 a game moves, 2 paused, 3 over

  PART_NAMES.forEach(function (name) {
    var part = parts[name] = document.getElementById('part-' + name);
    var region = REGIONS[name];
    part.width = region[2];
    part.height = region[3];
    part.setAttribute('data-region', region.join(' '));
  });
  var frameElements = [canvas].concat(PART_NAMES.map(function (name) { return parts[name]; }));

  function regionOf(element) { return element.getAttribute('data-region').split(' ').map(Number); }

  // The parts shown, from the frame as the canvas holds it.
  function showParts() {
    if (!picture || !root.classList.contains('parts')) return;
    PART_NAMES.forEach(function (name) {
      var r = REGIONS[name];
      parts[name].getContext('2d').putImageData(picture, -r[0], -r[1], r[0], r[1], r[2], r[3]);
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

