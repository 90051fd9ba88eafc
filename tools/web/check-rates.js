// The page's pace against the console's: the game's logic frames a second
// in Debian's chromium, its display's frames coming at 30, 60, 75, 90, 120
// and 144 Hz, and at 60 Hz with every seventh frame 80 ms late, each within
// 3 % of pelmora-sim's on the same keys. A logic frame is counted by its
// sounds: Up and Down held together in the menu each move once a frame once
// the hold repeats. Both sides count by their own clocks, the page by
// performance.now(), the simulator by its millisecond a pass.
//
//   node check-rates.js BUILD-WEB-DIR SIM [DEVTOOLS-WS-URL]
//
// Without a DevTools address it starts a chromium of its own (ended by its
// PID), as ci-web.sh starts one. NODE_PATH names puppeteer-core's modules.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const lib = require('./phone-lib');
const {runSimulator} = require('./walk-lib');

const [buildDir, sim, wsEndpoint] = process.argv.slice(2);
const DATA = path.join(__dirname, '..', '..', 'data');
const DISPLAYS = [30, 60, 75, 90, 120, 144].map((hz) => ({hz, lateEvery: 0, lateMs: 0}))
  .concat([{hz: 60, lateEvery: 7, lateMs: 80}]);
const MOST_APART = 0.03;
// Past the held directions' first repeat (170 ms): from then on a move each a
// logic frame. The span is counted from there; 4 s hold 250 logic frames.
const SETTLE_MS = 400;
const SPAN_MS = 4000;
const GATE_MS = 400;  // past the start's 200 ms button gate
const LIMIT_MS = 120000;  // a page that never gets there, however busy the machine
const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
                       '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync', 'about:blank'];

const label = (d) => d.lateEvery ? `${d.hz} Hz, every ${d.lateEvery}th frame ${d.lateMs} ms late`
                                 : `${d.hz} Hz`;

// --- pelmora-sim -----------------------------------------------------------------
function simFigure() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-rates-'));
  try {
    const script = ['wait 400', 'hold B', 'wait 16', 'release all', 'wait 600',
                    'hold UP DOWN', `wait ${SETTLE_MS}`, 'dump', `wait ${SPAN_MS}`, 'dump',
                    'release all', ''].join('\n');
    const lines = runSimulator(sim, DATA, dir, script);
    const dumps = lines.flatMap((l, i) => l.startsWith('@state ') ? [i] : []);
    if (dumps.length !== 2) throw new Error(`pelmora-sim dumped ${dumps.length} states, not 2`);
    const tick = (i) => Number(/ tick=(\d+)/.exec(lines[i])[1]);
    const between = lines.slice(dumps[0], dumps[1]);
    if (!/mode=MENU/.test(lines[dumps[0]])) throw new Error('pelmora-sim is not in the menu');
    const moves = between.filter((l) => l === '@sound move').length;
    return moves / 2 / ((tick(dumps[1]) - tick(dumps[0])) / 1000);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// --- the page's display ------------------------------------------------------------
// In the page before its scripts: requestAnimationFrame answered by frames on
// a display's own timeline, every lateEvery-th of them lateMs late (and the
// frames after it as late: the display stalled). A frame the page is too
// busy for is gone, as on a screen. It notes when each frame began, each key
// and, once hooked, each sound effect with its frame.
function display(hz, lateEvery, lateMs) {
  const seen = window.displaySeen = {frames: [], keys: [], effects: []};
  const period = 1000 / hz;
  let count = 0, due = performance.now() + period, waiting = [], nextId = 1, armed = false;
  const advance = () => {
    ++count;
    due += period + (lateEvery && count % lateEvery === 0 ? lateMs : 0);
  };
  // A timer set from a timer, over and over, waits at least 4 ms: each is set
  // from a message instead.
  const hop = new MessageChannel();
  hop.port1.onmessage = () => setTimeout(frame, Math.max(0, due - performance.now()));
  function arm() {
    if (armed) return;
    armed = true;
    hop.port2.postMessage(0);
  }
  function frame() {
    armed = false;
    const now = performance.now();
    if (now < due) return arm();
    let at = due;
    for (advance(); due <= now; advance()) at = due;
    seen.frames.push(now);
    const callbacks = waiting;
    waiting = [];
    for (const [, callback] of callbacks) {
      try {
        callback(at);
      } catch (e) {
        setTimeout(() => { throw e; });
      }
    }
  }
  window.requestAnimationFrame = (callback) => {
    waiting.push([nextId, callback]);
    arm();
    return nextId++;
  };
  window.cancelAnimationFrame = (id) => { waiting = waiting.filter(([n]) => n !== id); };
  for (const [type, down] of [['keydown', true], ['keyup', false]]) {
    window.addEventListener(type, (e) => {
      if (!e.repeat) seen.keys.push({code: e.code, down, at: e.timeStamp});
    }, true);
  }
  // The page lets every key go when it loses the focus.
  window.addEventListener('blur', (e) => seen.keys.push({code: 'focus', down: false,
                                                          at: e.timeStamp}));
}

// The game names each sound effect through Module.pelmoraEffect.
function hookEffects() {
  const seen = window.displaySeen;
  const given = Module.pelmoraEffect;
  Module.pelmoraEffect = (name) => {
    seen.effects.push([seen.frames.length - 1, name]);
    given(name);
  };
}

// The logic frames a second from the first frame SETTLE_MS after both keys
// went down, over SPAN_MS: the moves in the frames after it up to the last
// that span allows, against the time between the two frames' beginnings.
// By each beginning a page that keeps the pace has run every logic frame due
// before it, so the count is off by under one however late the frames come.
function figure(seen) {
  const downs = seen.keys.filter((k) => k.down && /^Arrow(Up|Down)$/.test(k.code));
  if (downs.length !== 2) throw new Error(`${downs.length} arrow keys went down, not 2`);
  const heldAt = Math.max(...downs.map((k) => k.at));
  const first = seen.frames.findIndex((t) => t >= heldAt + SETTLE_MS);
  if (first < 0) throw new Error('no frame after the keys settled');
  let last = first;
  while (last + 1 < seen.frames.length && seen.frames[last + 1] <= seen.frames[first] + SPAN_MS)
    ++last;
  const span = seen.frames[last] - seen.frames[first];
  if (!span) throw new Error('no frame in the span');
  const lifted = seen.keys.find((k) => !k.down && k.at > heldAt && k.at < seen.frames[last]);
  if (lifted) throw new Error(`${lifted.code} let go in the span`);
  const within = seen.effects.filter(([f]) => f > first && f <= last).map(([, name]) => name);
  const other = within.find((name) => name !== 'move');
  if (other) throw new Error(`a sound "${other}" in the span: not the menu's moves`);
  if (within.length % 2) throw new Error(`${within.length} moves: not two each logic frame`);
  return {perSecond: within.length / 2 / (span / 1000), span, frames: last - first};
}

async function measure(context, server, d) {
  const page = await lib.newPage(context, {width: 1000, height: 800}, label(d));
  try {
    await page.evaluateOnNewDocument(display, d.hz, d.lateEvery, d.lateMs);
    await page.bringToFront();
    await page.goto(`${server.url}index.html?nooffline`);
    await lib.firstFrame(page);
    await lib.inputOpen(page);
    await page.evaluate(hookEffects);
    const pageClock = (fn, ...args) => page.waitForFunction(fn, {timeout: LIMIT_MS, polling: 50},
                                                            ...args);
    await pageClock((ms) => performance.now() > window.pelmora.firstFrame + ms, GATE_MS);
    await page.keyboard.press('b');
    await lib.waitMusic(page, 'menu.ogg', LIMIT_MS);
    await page.keyboard.down('ArrowUp');
    await page.keyboard.down('ArrowDown');
    await pageClock((settle, span) => {
      const {keys, frames} = window.displaySeen;
      const at = keys.filter((k) => k.down && k.code.startsWith('Arrow')).map((k) => k.at);
      const from = at.length === 2 && frames.find((t) => t >= Math.max(...at) + settle);
      return from && frames[frames.length - 1] > from + span;
    }, SETTLE_MS, SPAN_MS);
    await page.keyboard.up('ArrowUp');
    await page.keyboard.up('ArrowDown');
    const seen = await page.evaluate(() => Object.assign(window.displaySeen,
                                                         {hidden: document.hidden}));
    if (seen.hidden) throw new Error('the page was hidden');
    return figure(seen);
  } finally {
    await page.close();
  }
}

async function connect() {
  if (wsEndpoint) return {browser: await puppeteer.connect({browserWSEndpoint: wsEndpoint}),
                          done: (b) => b.disconnect()};
  const browser = await puppeteer.launch({executablePath: '/usr/lib/chromium/chromium',
                                          ignoreDefaultArgs: true, args: CHROMIUM_ARGS});
  const pid = browser.process().pid;
  return {browser, done: async (b) => {
    await b.close().catch(() => {});
    try { process.kill(pid, 'SIGKILL'); } catch (e) { /* ended */ }
  }};
}

async function main() {
  const t0 = Date.now();
  const failures = [];
  const fail = (what) => { failures.push(what); console.log('check-rates: FAILED ' + what); };
  const simPerSecond = simFigure();
  const {browser, done} = await connect();
  try {
    await lib.withContext(browser, buildDir, fail, 'the page', async (context, server) => {
      for (const d of DISPLAYS) {
        let got;
        try {
          got = await measure(context, server, d);
        } catch (e) {
          fail(`${label(d)}: ${e && e.message || e}`);
          continue;
        }
        const apart = got.perSecond / simPerSecond - 1;
        console.log(`check-rates: ${label(d)}: page ${got.perSecond.toFixed(1)}, pelmora-sim ` +
                    `${simPerSecond.toFixed(1)} logic frames a second, ` +
                    `${(apart * 100).toFixed(1)} % (${got.frames} display frames over ` +
                    `${got.span.toFixed(0)} ms)`);
        if (Math.abs(apart) > MOST_APART)
          fail(`${label(d)}: ${(apart * 100).toFixed(1)} % from pelmora-sim's pace`);
      }
    });
  } finally {
    await done(browser);
  }
  const took = `${Math.round((Date.now() - t0) / 1000)} s`;
  if (failures.length) {
    console.log(`check-rates: ${failures.length} failed (${took})`);
    process.exit(1);
  }
  console.log(`check-rates: the page keeps pelmora-sim's pace at every display rate (${took})`);
}

main().catch((e) => {
  console.error('check-rates: ' + (e && e.stack || e));
  process.exit(1);
});
