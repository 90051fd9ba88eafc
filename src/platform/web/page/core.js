  // --- the page's core: the canvas, the status line, the game's hooks -------
  var canvas = document.getElementById('canvas');
  var statusLine = document.getElementById('status');
  var context2d = canvas.getContext('2d');
  var picture = null;
  var params = new URLSearchParams(location.search);
  var fixedTime = params.has('time') ? Number(params.get('time')) : null;
  var lastLine = '';
  var touchScreen = false;  // the page speaks of taps and shows its controls
  // What the page's tests read; nothing else depends on it.
  var page = window.pelmora = {
    loadStart: performance.now(), firstFrame: null, frames: 0, music: '',
    passes: [], effectDelays: [], effects: [], quit: false, lines: [], settings: null,
    marks: {}  // when each step of the start was done, for measure-load.js
  };

  function mark(step) { page.marks[step] = Math.round(performance.now()); }

  // On a touch screen the status has a box of its own: a line that does not
  // fit takes a smaller letter, else it is left unsaid.
  var STATUS_SIZES = [15, 14, 13, 12, 11];
  function say(text) {
    statusLine.textContent = text;
    statusLine.style.fontSize = statusLine.style.visibility = '';
    if (!touchScreen || !text || statusLine.style.display === 'none') return;
    var fits = function () {
      return statusLine.scrollHeight <= statusLine.clientHeight + 1 &&
             statusLine.scrollWidth <= statusLine.clientWidth + 1;
    };
    for (var i = 0; i < STATUS_SIZES.length && !fits(); ++i)
      statusLine.style.fontSize = STATUS_SIZES[i] + 'px';
    if (!fits()) statusLine.style.visibility = 'hidden';
  }

  // Once the game shows: how to start the sound, then nothing, or on a
  // touch screen with no room for the help, the touch rules in short. A line
  // of the kept games' stands (laid out anew) until the sound starts.
  var heldLine = null;
  function sayStatus(laidOut) {
    if (page.firstFrame === null) return;
    if (laidOut && heldLine !== null) say(heldLine);
    else if (!audioStarted)
      say(word(touchScreen ? 'tapForSound' : 'keyForSound'));
    else
      say(touchScreen && !touchHelpShown() ? word('tapRule') : '');
    if (!laidOut) heldLine = null;
  }

  function goodbye() {
    page.quit = true;
    releaseAll();
    var a = audio();
    if (a) a.context.suspend();
    var normal = lastLine === 'Game exited normally';
    document.documentElement.classList.remove('touch');
    document.body.innerHTML = '';
    var box = document.createElement('main');
    var title = document.createElement('h1');
    title.textContent = word(normal ? 'thanks' : 'stopped');
    var text = document.createElement('p');
    text.textContent = normal ? word('ended') : lastLine;
    var again = document.createElement('a');
    again.href = location.href;
    again.textContent = word('again');
    again.style.color = '#a0c0ff';
    box.appendChild(title);
    box.appendChild(text);
    box.appendChild(again);
    document.body.appendChild(box);
  }

  function line(text) {
    lastLine = text;
    page.lines.push(text);
    console.log(text);
  }

  function visibility() {
    var visible = !document.hidden;
    if (!visible) releaseAll();
    Module['_webVisible'](visible ? 1 : 0);
    soundVisible(visible);
  }

  window.Module = {
    canvas: canvas,
    print: line,
    printErr: line,
    // Emscripten's loading words; once the game shows, the page's own.
    setStatus: function (text) { if (page.firstFrame === null) say(text ? word('loading') : ''); },
    locateFile: locateFile,
    pelmoraStarting: function () {
      mark('game building');
      if (fixedTime !== null && isFinite(fixedTime)) Module['_webFixCalendar'](fixedTime);
    },
    pelmoraScreen: function (width, height) {
      canvas.width = width;
      canvas.height = height;
      picture = context2d.createImageData(width, height);
      fit();
    },
    pelmoraShow: function (pixels, width, height) {
      picture.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
      context2d.putImageData(picture, 0, 0);
      frameShown(Module['_webScreenShown'] ? Module['_webScreenShown']() : 0);
      page.frames++;
      if (page.firstFrame === null) {
        page.firstFrame = performance.now();  // since the address was opened
        sayStatus();
        firstFrameShown();
      }
    },
    pelmoraSettings: function (language, difficulty, volume, file) {
      page.settings = {language: language, difficulty: difficulty, volume: volume};
      page.settingsFile = file;
      speak(language);
    },
    pelmoraMark: mark,
    pelmoraStored: function () { page.settingsStored = (page.settingsStored || 0) + 1; },
    pelmoraEffect: function (name) {
      page.effectAt = performance.now();
      page.effects.push(name);
      if (page.effects.length > 200) page.effects.shift();
    },
    pelmoraOpenAudio: openAudio,
    pelmoraCloseAudio: closeAudio,
    pelmoraQuit: goodbye,
    preMainLoop: function () {
      page.passStart = performance.now();
      pollPad();
    },
    postMainLoop: function () {
      page.passes.push(performance.now() - page.passStart);
      if (page.passes.length > 600) page.passes.shift();
      var music = Module['pelmoraMusic'] || '';
      if (music !== page.music) page.musicAt = performance.now();
      page.music = music;
    },
    onRuntimeInitialized: function () {
      mark('game built');
      window.addEventListener('keydown', function (e) { key(e, true); });
      window.addEventListener('keyup', function (e) { key(e, false); });
      window.addEventListener('blur', releaseAll);
      document.addEventListener('visibilitychange', visibility);
      window.addEventListener('pageshow', function () { soundVisible(!document.hidden); });
      canvas.focus();
      gameRunning();
    }
  };
