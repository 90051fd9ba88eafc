  // --- sound: the game's mixer, pulled through SDL's Web Audio driver -------
  // ?audio=script uses a ScriptProcessorNode; otherwise an AudioWorklet,
  // fed from here a little ahead of what it plays (LEAD_MS). Browsers let a
  // context sound only from inside a tap's or a key's own handler: the first
  // one resumes it, or makes it when the game has not asked for sound yet.
  var AUDIO_KIND = params.get('audio') === 'script' ? 'script' : 'worklet';
  var SCRIPT_FRAMES = 512;
  var LEAD_MS = 15;
  var GAME_RATE = window.pelmoraEarly.rate;  // for a context made before the game asks
  var audioStarted = false;
  var earlyContext = window.pelmoraEarly.audio;  // made in the head, while the page waits
  var FEED_CODE = [
    'class Feed extends AudioWorkletProcessor {',
    '  constructor() { super(); this.queue = []; this.at = 0;',
    '    this.port.onmessage = (e) => this.queue.push(e.data); }',
    '  process(inputs, outputs) {',
    '    const left = outputs[0][0], right = outputs[0][1];',
    '    for (let i = 0; i < left.length; ++i) {',
    '      while (this.queue.length && this.at >= this.queue[0][0].length) {',
    '        this.queue.shift(); this.at = 0; }',
    '      if (!this.queue.length) { left[i] = 0; right[i] = 0; continue; }',
    '      left[i] = this.queue[0][0][this.at]; right[i] = this.queue[0][1][this.at]; ++this.at;',
    '    }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('pelmora-feed', Feed);"
  ].join('\n');

  function audio() { return Module['pelmoraAudio'] || null; }

  // `frames` of the mix as two channels of floats; notes the level and the
  // delay of a sound that starts in them, `ahead` ms before they play.
  function pull(sound, frames, left, right, ahead) {
    var chunks = Math.ceil(frames / sound.chunkFrames);
    var at = Module['_SDL_WebAudioPull'](chunks);
    var peak = 0;
    sound.pulls++;
    if (!at) { left.fill(0); right.fill(0); return; }
    var first = at >> 1, channels = sound.channels;
    for (var i = 0; i < frames; ++i) {
      var l = HEAP16[first + i * channels] / 32768;
      var r = channels > 1 ? HEAP16[first + i * channels + 1] / 32768 : l;
      left[i] = l;
      right[i] = r;
      var m = Math.max(Math.abs(l), Math.abs(r));
      if (m > peak) peak = m;
    }
    // The loudest sample of about the last second.
    sound.level = Math.max(peak, sound.level * Math.pow(0.5, frames / sound.context.sampleRate));
    if (page.effectAt !== undefined) {
      var out = ((sound.context.baseLatency || 0) + (sound.context.outputLatency || 0)) * 1000;
      page.effectDelays.push(performance.now() - page.effectAt + ahead + out);
      if (page.effectDelays.length > 200) page.effectDelays.shift();
      page.effectAt = undefined;
    }
  }

  function startScript(sound) {
    var node = sound.context.createScriptProcessor(SCRIPT_FRAMES, 0, 2);
    node.onaudioprocess = function (event) {
      var ahead = (event.playbackTime - sound.context.currentTime) * 1000;
      pull(sound, SCRIPT_FRAMES, event.outputBuffer.getChannelData(0),
           event.outputBuffer.getChannelData(1), ahead);
    };
    node.connect(sound.context.destination);
    sound.node = node;
  }

  function startWorklet(sound) {
    var rate = sound.context.sampleRate;
    var lead = Math.round(rate * LEAD_MS / 1000);
    sound.produced = 0;
    sound.underruns = 0;
    function feed() {
      if (!sound.node || sound.context.state !== 'running') return;
      var played = Math.floor(sound.context.currentTime * rate);
      if (sound.produced < played) {
        if (sound.produced > 0) sound.underruns++;
        sound.produced = played;
      }
      var chunks = Math.floor((played + lead - sound.produced) / sound.chunkFrames);
      var frames = chunks * sound.chunkFrames;
      if (frames <= 0) return;
      var left = new Float32Array(frames), right = new Float32Array(frames);
      var ahead = (sound.produced - sound.context.currentTime * rate) / rate * 1000;
      pull(sound, frames, left, right, ahead);
      sound.node.port.postMessage([left, right], [left.buffer, right.buffer]);
      sound.produced += frames;
    }
    sound.feed = feed;
    var url = URL.createObjectURL(new Blob([FEED_CODE], {type: 'text/javascript'}));
    sound.context.audioWorklet.addModule(url).then(function () {
      sound.node = new AudioWorkletNode(sound.context, 'pelmora-feed',
                                        {numberOfInputs: 0, outputChannelCount: [2]});
      sound.node.connect(sound.context.destination);
      sound.timer = setInterval(feed, 4);
    });
  }

  function newContext(rate) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try { return new Context({sampleRate: rate, latencyHint: 'interactive'}); } catch (e) {
      try { return new Context({latencyHint: 'interactive'}); } catch (e2) { return null; }
    }
  }

  function openAudio(rate, channels, chunkFrames) {
    var early = earlyContext && earlyContext.sampleRate === rate;
    var context = early ? earlyContext : newContext(rate);
    if (earlyContext && earlyContext !== context) earlyContext.close();
    earlyContext = null;
    if (!context) return 0;
    var kind = AUDIO_KIND === 'worklet' && context.audioWorklet ? 'worklet' : 'script';
    var sound = {context: context, channels: channels, chunkFrames: chunkFrames, kind: kind,
                 level: 0, pulls: 0, node: null};
    Module['pelmoraAudio'] = sound;
    if (kind === 'worklet') startWorklet(sound); else startScript(sound);
    if (audioStarted && !document.hidden) context.resume();
    return context.sampleRate;
  }

  function closeAudio() {
    var sound = audio();
    if (!sound) return;
    if (sound.timer) clearInterval(sound.timer);
    if (sound.node) sound.node.disconnect();
    sound.context.close();
    Module['pelmoraAudio'] = null;
  }

  // Called inside the handler of a tap, a click or a key: the one moment a
  // browser lets sound begin (Safari on iPhones only then, and never on a swipe).
  function startAudio() {
    if (page.quit || document.hidden) return;
    var a = audio();
    var context = a ? a.context : earlyContext || (earlyContext = newContext(GAME_RATE));
    if (!context) return;
    if (!audioStarted) {
      audioStarted = true;
      sayStatus();
    }
    if (context.state !== 'running' && context.state !== 'closed') context.resume();
  }

  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, startAudio, true);
  });

  // Hidden, the game's sound stops; shown again, it goes on where it was.
  function soundVisible(visible) {
    var a = audio();
    if (!a) return;
    if (!visible) a.context.suspend();
    else if (audioStarted) a.context.resume();
  }
