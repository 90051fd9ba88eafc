// A whole game by touch alone, each screen compared with pelmora-sim's after
// the same touches, 0 differing pixels: a tap on the title, on Endless mode
// and on Start game; a tap on a block (the cursor goes there); a drag that
// pulls a block two columns along its row, so that the block it passes
// makes a group of four (TOUCH_SECOND deals that well, the same in both);
// Raise; Pause; a tap to resume; Raise until the stack reaches the spikes; a
// tap back to the title. Run by check-phone.js in Chromium on a phone and by
// engine-walk.js in Firefox, each with the page at ?time=TOUCH_SECOND.
//
// An engine here: open(url), evaluate(fn, ...args), tap(x, y) and
// drag(from, to, ms) in CSS pixels (engines.js, check-phone.js).
'use strict';
const path = require('path');
const {runSimulator, readPng, installWatch, want, seen, canvasPng, until, pointOnPage} =
    require('./walk-lib');

const {sleep} = require('./basics');

// What the finger does, in the game's 320x240 pixels, and the screens that
// follow. `shots` are taken `at` ms after the touch (else 300 ms), and the
// page must show each in turn, or `any` one. The stack rises a pixel a
// second on a clock the touches do not set, so a `settled` well is taken
// every SETTLED_GAP_MS from `from` ms on for SETTLED_MS, and the page must
// show one of them: it shows them all, from the rise it had when touched.
// The y of a touch on the well finds its row at any rise up to 9 pixels.
const STEPS = [
  {tap: [160, 120], shots: ['menu']},  // the title
  {tap: [60, 31], shots: ['endless']},  // Endless mode
  {tap: [60, 54], shots: [{name: 'countdown-3', at: 500}, {name: 'countdown-2', at: 1500},
                          {name: 'countdown-1', at: 2500}], next: 3500},  // Start game
  // The right half of the bottom row's fifth block: the cursor on the last
  // two columns.
  {tap: [188, 230], settled: 'cell'},
  // The first block of the second row from the bottom to the third column:
  // the block it passes steps left onto two of its colour, a fourth beside.
  {drag: [120, 212, 152, 212], ms: 300, settled: 'group', from: 1500, dump: true},
  {control: 'raise', settled: 'raised'},
  {control: 'pause', shots: ['paused']},
  {tap: [100, 100], settled: 'resumed'},  // anywhere on the paused game
  {control: 'raise', repeat: true, shots: ['game-over']},
  {tap: [160, 120], any: true, shots: [{name: 'title', at: 300}, {name: 'title-blink', at: 1300}]},
];
const SETTLED_MS = 4000, SETTLED_GAP_MS = 250, SIM_REPEATS = 60, REPEAT_GAP_MS = 200;
// A deal in which the drag's group is the game's only one: the stack raised
// to the spikes makes none. A group's explosion runs by logic frames and the
// rise by the clock, so a group there would make the game over hang on how
// often a busy machine lets the page run a pass. The simulator plays Raise
// at each of PACES_MS apart to prove the end the same at any pace.
const TOUCH_SECOND = 1700000129, PACES_MS = [REPEAT_GAP_MS, 500, 1000];
const CONTROL_KEYS = {raise: 'L', pause: 'START'};
const STEP_LIMIT_MS = 60000, REPEAT_LIMIT_MS = 180000, FIRST_FRAME_MS = 180000;
const PREFIX = 'touch-';

function shotsOf(step) {
  if (!step.settled) return step.shots.map((s) => (typeof s === 'string' ? {name: s} : s));
  const shots = [];
  for (let at = step.from || 300, i = 0; i * SETTLED_GAP_MS < SETTLED_MS; ++i)
    shots.push({name: `${step.settled}-${i}`, at: at + i * SETTLED_GAP_MS});
  return shots;
}

// The same touches in the simulator, Raise repeated every `gapMs`. The page's
// calendar stands still, the simulator's runs on: it is set again at least
// every half second.
function simScript(calendar, gapMs = REPEAT_GAP_MS) {
  const lines = [`time ${calendar}`];
  const wait = (ms) => {
    for (; ms > 0; ms -= 500) lines.push(`wait ${Math.min(ms, 500)}`, `time ${calendar}`);
  };
  const touch = (step) => {
    if (step.tap) lines.push(`tap ${step.tap.join(' ')}`);
    else if (step.drag) lines.push(`drag ${step.drag.join(' ')} ${step.ms}`);
    else lines.push(`hold ${CONTROL_KEYS[step.control]}`, 'wait 16', 'release all');
    return step.control ? 16 : 0;
  };
  wait(400);
  for (const step of STEPS) {
    if (step.repeat) {
      for (let i = 0; i < SIM_REPEATS; ++i) wait(gapMs - touch(step));
    }
    let now = step.repeat ? 0 : touch(step);
    for (const {name, at = 300} of shotsOf(step)) {
      wait(step.repeat ? 0 : at - now);
      now = Math.max(now, at);
      lines.push(`shot out/${PREFIX}${name}.png`);
    }
    if (step.dump || step.repeat) lines.push('dump');
    wait(Math.max(step.next || 0, now + 300) - now);
  }
  return lines.join('\n') + '\n';
}

// The simulator's pictures by name (RGBA), each settled set kept once per
// distinct picture. Throws when the deal no longer suits the walk.
function simPictures(program, dataDir, simDir) {
  const dumps = PACES_MS.map((gapMs, i) => {
    const trace = runSimulator(program, path.resolve(dataDir), i ? `${simDir}-${gapMs}` : simDir,
                               simScript(TOUCH_SECOND, gapMs));
    // Each dump: its state (less the clock) and the well, the lines after it.
    return trace.flatMap((line, at) => (line.startsWith('@state ')
      ? [[line.replace(/ tick=\d+/, ''), ...trace.slice(at + 1, at + 15)].join('\n')] : []));
  });
  const [[drag, end]] = dumps, score = (dump) => dump.match(/ score=(\d+)/)[1];
  // Pictures equal on both sides prove nothing of a group that never came.
  if (!/ score=[1-9]/.test(drag))
    throw new Error(`the drag made no group in second ${TOUCH_SECOND}'s well: ${drag}`);
  if (score(end) !== score(drag))
    throw new Error(`the stack raised to the spikes scores in second ${TOUCH_SECOND}: ${end}`);
  dumps.forEach(([, other], i) => {
    if (other !== end)
      throw new Error(`Raise every ${PACES_MS[i]} ms ends second ${TOUCH_SECOND}'s game ` +
                      `elsewhere: ${other}, not ${end}`);
  });
  const pictures = {}, kept = new Set();
  for (const step of STEPS) {
    for (const {name} of shotsOf(step)) {
      const {width, height, rgba} = readPng(path.join(simDir, 'out', `${PREFIX}${name}.png`));
      if (width !== 320 || height !== 240) throw new Error(`${name}: ${width}x${height}`);
      const key = rgba.toString('base64');
      if (step.settled && kept.has(key)) continue;
      kept.add(key);
      pictures[name] = rgba;
    }
  }
  return pictures;
}

async function touch(engine, step) {
  if (step.control) {
    const at = await engine.evaluate(pointOnPage, 0, 0, step.control);
    await engine.tap(at.x, at.y);
  } else if (step.tap) {
    const at = await engine.evaluate(pointOnPage, ...step.tap);
    await engine.tap(at.x, at.y);
  } else {
    const [x1, y1, x2, y2] = step.drag;
    const from = await engine.evaluate(pointOnPage, x1, y1);
    const to = await engine.evaluate(pointOnPage, x2, y2);
    await engine.drag(from, to, step.ms);
  }
}

// The walk in the page at `url`; the steps' times and the nearest misses go
// to `report`.
async function walkByTouch(engine, url, pictures, report) {
  const t0 = Date.now();
  await engine.open(url);
  await until(engine, () => !!(window.pelmora && window.pelmora.lateFilesMs !== undefined),
              Boolean, FIRST_FRAME_MS, 'the game taking input');
  await engine.evaluate(installWatch);
  report.steps = [];
  for (const step of STEPS) {
    const names = shotsOf(step).map((s) => s.name).filter((n) => n in pictures);
    const any = step.any || !!step.settled;
    const what = `${step.control || (step.tap ? 'tap ' + step.tap : 'drag ' + step.drag)} to ` +
                 (step.settled || names.join(any ? ' or ' : ', '));
    await engine.evaluate(want, names, names.map((n) => pictures[n].toString('base64')));
    const all = (s) => names[any ? 'some' : 'every']((n) => n in s.seen);
    const stepStart = Date.now();
    let touches = 0, state;
    if (step.repeat) {
      state = await until(engine, seen, all, REPEAT_LIMIT_MS, what, async () => {
        await touch(engine, step);
        ++touches;
        await sleep(REPEAT_GAP_MS);
      });
    } else {
      await touch(engine, step);
      state = await until(engine, seen, all, STEP_LIMIT_MS, what);
    }
    const order = names.filter((n) => n in state.seen).map((n) => state.seen[n]);
    if (!any && order.some((look, i) => i > 0 && look < order[i - 1]))
      throw new Error(`${what}: out of order (${JSON.stringify(state.seen)})`);
    const shown = any ? names.find((n) => n in state.seen) : undefined;
    report.steps.push({step: what, ms: Date.now() - stepStart, ...(shown && {shown}),
                       ...(touches && {touches})});
  }
  report.walkMs = Date.now() - t0;
}

// The canvas as a PNG, for a look when a step's screen never came.
async function canvasNow(engine) {
  const png = await engine.evaluate(canvasPng).catch(() => null);
  return png && Buffer.from(png.split(',')[1], 'base64');
}

module.exports = {simScript, simPictures, walkByTouch, canvasNow, PREFIX, TOUCH_SECOND};
