// One walk through the browser build, title to game over and back, with keys,
// played in each engine named (engines.js) and in pelmora-sim from the same
// steps: every screen of the walk must equal the simulator's, 0 differing
// pixels, and the page's sound must run after the first key. Then, in an
// engine whose automation touches as a finger does (Firefox), the game by
// touch alone (touch-walk.js) on a phone's screen upright, its drag on the
// well shown on its own, its screens the simulator's too.
//
//   node engine-walk.js PELMORA-SIM DATA-DIR OUT-DIR PAGE-URL ENGINE...
//
// ENGINE: chromium=DEVTOOLS-WS-URL, firefox, webkitgtk. The page is opened at
// ?time=KEYS_SECOND for the walk by keys and at touch-walk.js's TOUCH_SECOND
// for the walk by touch, the simulator's calendar set to the same second, with
// records=hidden: the game over is the game's own, without the page's best
// score line, which the simulator does not draw. Writes
// OUT-DIR/sim/out/*.png (OUT-DIR/touch-sim/out/ by touch) and, per engine,
// OUT-DIR/ENGINE/report.json (and canvas.png, the page as it stood when a
// step's screen never came).
'use strict';
const fs = require('fs');
const path = require('path');
const {startEngine, sleep} = require('./engines');
const {runSimulator, readPng, installWatch, want, seen, canvasPng, sound, until, notingDrags,
       draggedOnTheWell} = require('./walk-lib');
const {simPictures, walkByTouch, TOUCH_SECOND} = require('./touch-walk');
const {PHONE, PHONES} = require('./phone-lib');

// A step: a key (as the simulator names it), then the screens it brings,
// each `at` ms after the key went down (else one after the other, in the
// order given), or `any` one of them. R is pressed until its screen comes.
const DOWN6 = [1, 2, 3, 4, 5, 6].map((n) => ({key: 'DOWN', shots: [`how-to-play-${n}`]}));
const STEPS = [
  {any: true, shots: [{name: 'title', at: 150}, {name: 'title-blink', at: 1150}]},
  {key: 'B', shots: ['menu'], sound: true},
  {key: 'DOWN', shots: ['menu-how-to-play']},
  {key: 'B', shots: ['how-to-play']},
  ...DOWN6,  // to Back
  {key: 'B', shots: ['menu-again']},
  {key: 'B', shots: ['endless']},
  {key: 'DOWN', shots: ['endless-start']},
  // The countdown's three pictures, then the stack's first two rises.
  {key: 'B', shots: [{name: 'countdown-3', at: 500}, {name: 'countdown-2', at: 1500},
                     {name: 'countdown-1', at: 2500}, {name: 'rise-1', at: 4100},
                     {name: 'rise-2', at: 5100}]},
  // Raised until the stack reaches the spikes: the same end at any pace.
  {key: 'R', repeat: true, shots: ['game-over']},
  {key: 'B', any: true, shots: ['title', 'title-blink']},
];
const KEYS = {B: 'b', DOWN: 'ArrowDown', R: 'r'};
const PRESS_MS = 16, SHOT_MS = 316;  // one logic frame down; a shot 300 ms after
const SIM_REPEATS = 400, REPEAT_GAP_MS = 200;
// A deal whose stack, raised to the spikes, makes no group: a group's
// explosion runs by logic frames and the rise by the clock, so its end would
// hang on how often a busy machine lets the page run a pass.
const KEYS_SECOND = 1700000002;
const STEP_LIMIT_MS = 120000, REPEAT_LIMIT_MS = 600000, FIRST_FRAME_MS = 180000;

const shotsOf = (step) => step.shots.map((s) => (typeof s === 'string' ? {name: s} : s));

// --- the simulator's side ------------------------------------------------------
// The page's calendar stands still; the simulator's runs on, so it is set
// again at least every half second.
function simScript(calendar) {
  const lines = [`time ${calendar}`];
  const wait = (ms) => {
    for (; ms > 0; ms -= 500) lines.push(`wait ${Math.min(ms, 500)}`, `time ${calendar}`);
  };
  const press = (key) => lines.push(`hold ${key}`, `wait ${PRESS_MS}`, 'release all');
  const taken = new Set();
  for (const step of STEPS) {
    if (step.repeat) {
      for (let i = 0; i < SIM_REPEATS; ++i) { press(step.key); wait(REPEAT_GAP_MS); }
    } else if (step.key) {
      press(step.key);
    }
    let now = step.key && !step.repeat ? PRESS_MS : 0;
    for (const {name, at = SHOT_MS} of shotsOf(step)) {
      if (taken.has(name)) continue;
      wait(step.repeat ? 0 : at - now);
      now = Math.max(now, at);
      lines.push(`shot out/${name}.png`);
      taken.add(name);
    }
    if (now < SHOT_MS) wait(SHOT_MS - now);
    if (step.repeat) lines.push('dump');
  }
  return lines.join('\n') + '\n';
}

// --- the page's side --------------------------------------------------------------
async function walk(engine, url, pictures, report) {
  const t0 = Date.now();
  await engine.open(url);
  await until(engine, () => !!(window.pelmora && window.pelmora.firstFrame !== null), Boolean,
              FIRST_FRAME_MS, 'the first frame');
  report.firstFrameMs = Date.now() - t0;
  await engine.evaluate(installWatch);
  report.steps = [];
  for (const step of STEPS) {
    const names = shotsOf(step).map((s) => s.name);
    const what = `${step.key || 'opening'} to ${names.join(step.any ? ' or ' : ', ')}`;
    await engine.evaluate(want, names, names.map((n) => pictures[n].toString('base64')));
    if (step.sound) report.soundBefore = await engine.evaluate(sound);
    const stepStart = Date.now();
    const all = (s) => names[step.any ? 'some' : 'every']((n) => n in s.seen);
    let presses = 0, state;
    if (step.repeat) {
      state = await until(engine, seen, all, REPEAT_LIMIT_MS, what, async () => {
        await engine.press(KEYS[step.key]);
        ++presses;
        await sleep(REPEAT_GAP_MS);
      });
    } else {
      if (step.key) await engine.press(KEYS[step.key]);
      state = await until(engine, seen, all, STEP_LIMIT_MS, what);
    }
    const order = names.filter((n) => n in state.seen).map((n) => state.seen[n]);
    if (!step.any && order.some((look, i) => i > 0 && look < order[i - 1]))
      throw new Error(`${what}: out of order (${JSON.stringify(state.seen)})`);
    report.steps.push({step: what, ms: Date.now() - stepStart, ...(presses && {presses})});
    if (step.sound) {
      // Held until a gesture, as every engine's default policy holds it:
      // else the key would prove nothing.
      if (!report.soundBefore || report.soundBefore.state === 'running')
        throw new Error(`the sound before the first key: ${JSON.stringify(report.soundBefore)}`);
      // Running, and pulling the menu's music through the page's mix.
      report.sound = await until(engine, sound, (s) => s && s.state === 'running' && s.level > 0.01,
                                 STEP_LIMIT_MS, 'the sound after the first key');
    }
  }
  report.walkMs = Date.now() - t0;
}

async function main() {
  const [simProgram, dataDir, outDir, pageUrl, ...engines] = process.argv.slice(2);
  const simDir = path.join(outDir, 'sim');
  const trace = runSimulator(simProgram, path.resolve(dataDir), simDir, simScript(KEYS_SECOND));
  const end = trace.find((line) => line.startsWith('@state '));
  if (!/ score=0 /.test(end))
    throw new Error(`the stack raised to the spikes scores in second ${KEYS_SECOND}: ${end}`);
  const pictures = {};
  for (const step of STEPS) {
    for (const {name} of shotsOf(step)) {
      const {width, height, rgba} = readPng(path.join(simDir, 'out', `${name}.png`));
      if (width !== 320 || height !== 240) throw new Error(`${name}: ${width}x${height}`);
      pictures[name] = rgba;
    }
  }
  let failed = false, touchPictures = null;
  for (const given of engines) {
    const name = given.split('=')[0], dir = path.join(outDir, name);
    fs.mkdirSync(dir, {recursive: true});
    const report = {engine: name};
    const t0 = Date.now();
    let engine = null;
    try {
      engine = await startEngine(given, dir);
      report.version = engine.version;
      await walk(engine, `${pageUrl}?time=${KEYS_SECOND}&records=hidden`, pictures, report);
      const address = `${pageUrl}?time=${TOUCH_SECOND}&records=hidden`;
      if (engine.tap) {
        // Then by touch, where the engine's automation gives real touch events.
        touchPictures = touchPictures ||
            simPictures(simProgram, dataDir, path.join(outDir, 'touch-sim'));
        report.touch = {};
        // On a phone's screen, upright: the well shown on its own in play.
        if (engine.phone) await engine.phone({...PHONE, ...PHONES[0]});
        await walkByTouch(notingDrags(engine, report.touch), address, touchPictures, report.touch)
            .then(() => engine.phone && draggedOnTheWell(report.touch))
            .catch((e) => { throw Object.assign(new Error(`by touch: ${e.message}`), e); });
      }
    } catch (e) {
      failed = true;
      report.failure = String(e && e.message || e);
      report.lastAnswer = e && e.answer;
      if (engine) {
        const png = await engine.evaluate(canvasPng).catch(() => null);
        const bytes = png && Buffer.from(png.split(',')[1], 'base64');
        if (bytes) fs.writeFileSync(path.join(dir, 'canvas.png'), bytes);
      }
    } finally {
      if (engine) await engine.close().catch((e) => console.log(`${name}: closing: ${e.message}`));
    }
    report.seconds = Math.round((Date.now() - t0) / 1000);
    fs.writeFileSync(path.join(dir, 'report.json'), JSON.stringify(report, null, 2));
    const verdict = report.failure ? `FAILED: ${report.failure}`
                    : report.touch ? 'the walks by keys and by touch equal pelmora-sim'
                    : 'the walk equals pelmora-sim';
    console.log(`${name}: ${verdict}; ${report.version}; ${report.seconds} s`);
    if (report.failure) console.log(JSON.stringify(report, null, 2));
    else console.log(`${name}: sound ${JSON.stringify(report.soundBefore)} before the first key, ` +
                     `${JSON.stringify(report.sound)} after`);
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`engine-walk: ${e && e.stack || e}`);
  process.exit(1);
});
