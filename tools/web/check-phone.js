// The browser build on a phone, in a running chromium (ci-web.sh starts it,
// under its default autoplay policy): the page fits both ways round and
// never scrolls or zooms, the first real tap starts the sound, a whole game
// is played by touch alone (the controls press START, SELECT and L), a
// second visit plays with no network, settings survive a reload and a
// damaged store gives the defaults, a new version replaces the old whole,
// and a pad moves the cursor and swaps. Each check in a browser context of
// its own.
//
//   node check-phone.js DEVTOOLS-WS-URL BUILD-WEB-DIR SIM-PICTURES OUT-DIR CALENDAR
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const lib = require('./phone-lib');
const {checkLayout, checkStill, checkInsets, checkOffFrame, checkPlay, partsAsSim, sameAsSim} =
    require('./phone-checks');
const {readPng} = require('./walk-lib');
const {germanByTaps} = require('./phone-words');
const {offline, update} = require('./phone-offline');
const {touchWalk} = require('./phone-touch');

const [wsEndpoint, buildDir, simDir, outDir, calendar] = process.argv.slice(2);
const failures = [];
const fail = (what) => { failures.push(what); console.log('check-phone: FAILED ' + what); };
const note = (what) => console.log('check-phone: ' + what);

const withContext = (browser, label, body) => lib.withContext(browser, buildDir, fail, label, body);

const phone = (p) => ({...lib.PHONE, width: p.width, height: p.height});
const address = (server) => `${server.url}index.html?time=${calendar}`;
const shot = (name, png) => fs.writeFileSync(path.join(outDir, name + '.png'), png);

// The simulator's pictures (check-phone.sh): the title, the countdown by
// taps; and the game's numbers.
const pictures = (pattern) => Object.fromEntries(fs.readdirSync(simDir)
    .filter((n) => pattern.test(n)).map((n) => [n, readPng(path.join(simDir, n)).rgba]));
const countdown = pictures(/^countdown-\d+\.png$/);
const titles = pictures(/^title-touch(-blink)?\.png$/);
const game = JSON.parse(fs.readFileSync(path.join(simDir, '..', 'layout.json'), 'utf8'));
const cells = {};

// Each phone: the first tap's sound (read before anything puppeteer's
// evaluate would count as a gesture), then what fits, what a finger cannot
// do, the notches' room, no control over the frame; then a game's countdown
// as the phone shows it.
async function layoutAndSound(context, server, size) {
  const page = await lib.newPage(context, phone(size), size.name);
  await page.goto(address(server));
  await lib.firstFrameQuietly(page);
  const AUDIO = 'Module.pelmoraAudio ? Module.pelmoraAudio.context.state : "none"';
  const WORDS = 'document.getElementById("status").textContent';
  await lib.sleep(300);
  const titleUrl = await lib.quietly(page, 'document.getElementById("canvas").toDataURL()');
  const before = await lib.quietly(page, AUDIO);
  const prompt = await lib.quietly(page, WORDS);
  if (before === 'running') fail(`${size.name}: the sound runs before any tap`);
  if (!/^Tap/.test(prompt))
    fail(`${size.name}: before a tap the page says ${JSON.stringify(prompt)}`);
  const shown = await partsAsSim(page, titles);
  if (!shown.same) fail(`${size.name}: the title shown is not the simulator's: ` +
                        JSON.stringify(shown));
  for (const problem of await checkOffFrame(page)) fail(`${size.name}, title: ${problem}`);
  const box = JSON.parse(await lib.quietly(page, 'JSON.stringify((() => { const r = ' +
      'document.getElementById("part-frame").getBoundingClientRect(); ' +
      'return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })())'));
  await lib.tap(page, box.x, box.y);
  let after = before;
  for (let i = 0; i < 100 && after !== 'running'; ++i) {
    await lib.sleep(50);
    after = await lib.quietly(page, AUDIO);
  }
  if (after !== 'running') fail(`${size.name}: after a tap the AudioContext is ${after}`);
  note(`${size.name}: sound ${before} before the first tap, ${after} after it`);
  await lib.sleep(150);
  await page.screenshot({path: path.join(outDir, `page-${size.name}.png`)});
  for (const problem of await checkLayout(page)) fail(`${size.name}: ${problem}`);
  for (const problem of await checkOffFrame(page)) fail(`${size.name}, menu: ${problem}`);
  const titlePng = Buffer.from(titleUrl.split(',')[1], 'base64');
  const title = await sameAsSim(page, titlePng, simDir, ['title-touch', 'title-touch-blink']);
  if (title !== true) fail(`${size.name}: the title differs from the simulator's: ${title}`);
  for (const problem of await checkStill(page)) fail(`${size.name}: ${problem}`);
  for (const problem of await checkInsets(page)) fail(`${size.name}: ${problem}`);
  const play = await checkPlay(page, size, countdown, game);
  for (const problem of play.problems) fail(`${size.name}, in play: ${problem}`);
  await page.screenshot({path: path.join(outDir, `play-${size.name}.png`)});
  cells[size.name] = play.cell;
  note(`${size.name}: in play ${play.parts.map((p) => `#${p.id} at ${p.scale}`).join(', ')} ` +
       `device px per game px, as the simulator's ${play.picture}; a cell ${play.cell} CSS px`);
  await page.close();
}

async function control(page, id) {
  const box = await page.evaluate((name) => {
    const r = document.getElementById(name).getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  }, id);
  await lib.tap(page, box.x, box.y, 80);
  await lib.sleep(300);
}

// Touch's way out, on the phone upright: a tap on the title, on Endless mode
// and on Start game (their lines as the touch scenarios tap them); Pause,
// then Back: the title again. The whole game by touch is the walk's.
async function pauseAndBack(context, server) {
  const page = await lib.newPage(context, phone(lib.PHONES[0]), 'touch');
  await page.goto(address(server));
  await lib.firstFrame(page);
  const at = (x, y) => lib.tapGame(page, x, y);  // in the game's pixels
  await at(160, 120);
  await lib.waitMusic(page, 'menu.ogg');
  await at(60, 31);
  await at(60, 54);
  await lib.waitMusic(page, 'wood.ogg');
  await page.waitForFunction(() => performance.now() - window.pelmora.musicAt > 3300,
                             {timeout: 20000, polling: 50});
  await control(page, 'pause');
  await control(page, 'back');
  await lib.waitMusic(page, 'title.ogg').catch(() => fail('touch: Pause and Back did not leave'));
  note('touch: title, menu, a game paused and left by Back');
  await page.close();
}

const DEFAULTS = {language: 1, difficulty: 0, volume: 96};
const CHOSEN = {language: 2, difficulty: 3, volume: 80};
const equal = (a, b) => JSON.stringify(a) === JSON.stringify(b);

async function settingsAfter(page, server) {
  await page.goto(address(server));
  await lib.firstFrame(page);
  return page.evaluate(() => window.pelmora.settings);
}

// German, Evil and a step quieter, chosen in the menus as a player does.
async function settings(context, server) {
  const page = await lib.newPage(context, {width: 1000, height: 800}, 'settings');
  const first = await settingsAfter(page, server);
  if (!equal(first, DEFAULTS)) fail(`settings: a first visit starts with ${JSON.stringify(first)}`);
  await lib.inputOpen(page);
  for (const key of ['b', 'ArrowDown', 'ArrowDown', 'b', 'b', 'ArrowDown', 'b',  // German
                     'ArrowDown', 'b',                                            // main menu
                     'b', 'b', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'b',        // Evil
                     '-']) {
    await lib.press(page, key, 250);
  }
  await page.waitForFunction((c) => JSON.stringify(window.pelmora.settings) === JSON.stringify(c),
                             {timeout: 5000, polling: 50}, CHOSEN)
      .catch(() => {});
  await page.waitForFunction(() => window.pelmora.settingsStored > 0, {timeout: 10000, polling: 50})
      .catch(() => fail('settings: never stored'));
  const kept = await settingsAfter(page, server);
  if (!equal(kept, CHOSEN)) fail(`settings: after a reload ${JSON.stringify(kept)}`);
  // A damaged store: each value out of range or garbled means its default.
  await page.evaluate(() => new Promise((resolve) => {
    Module.FS.writeFile(window.pelmora.settingsFile, 'language=7\ndifficulty=x\nvolume=65\n');
    Module.FS.syncfs(false, resolve);
  }));
  const damaged = await settingsAfter(page, server);
  if (!equal(damaged, DEFAULTS)) fail(`settings: a damaged store gives ${JSON.stringify(damaged)}`);
  note(`settings: kept ${JSON.stringify(kept)}, damaged gives ${JSON.stringify(damaged)}`);
  await page.close();
}

// Storage refused, as private windows may: the game plays, quietly.
async function refused(context, server) {
  const page = await lib.newPage(context, {width: 1000, height: 800}, 'refused');
  await page.evaluateOnNewDocument(() => {
    const refuse = () => { throw new DOMException('no', 'SecurityError'); };
    Object.defineProperty(window, 'indexedDB', {get: refuse});
  });
  const got = await settingsAfter(page, server);
  if (!equal(got, DEFAULTS)) fail(`refused storage: the game starts with ${JSON.stringify(got)}`);
  const said = await page.evaluate(() => [document.getElementById('status').textContent]
      .concat(window.pelmora.lines));
  if (said.some((l) => /settings|storage|rror|annot/i.test(l))) fail(`refused storage: ${said}`);
  await page.close();
}

// A browser that cannot unpack (?plain stands for one) takes the plain files.
async function plain(context, server) {
  const page = await lib.newPage(context, {width: 1000, height: 800}, 'plain');
  await page.goto(address(server) + '&plain');
  await lib.firstFrame(page);
  await lib.inputOpen(page);
  const names = await page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => e.name.replace(/.*\//, '')));
  for (const name of ['pelmora.js', 'pelmora.wasm', 'pelmora.data'])
    if (!names.includes(name)) fail(`plain: ${name} was not fetched: ${names}`);
  await page.close();
}

// A stand-in pad: right on the stick and down on the d-pad during the
// countdown (the well must equal the simulator's), then down twice and the
// south button after it: the game swaps.
async function pad(context, server) {
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const page = await lib.newPage(context, {width: 1000, height: 800}, 'pad');
    await page.evaluateOnNewDocument(() => {
      const held = window.padHeld = {buttons: new Array(17).fill(false), axes: [0, 0, 0, 0]};
      navigator.getGamepads = () => [{
        id: 'Stand-in pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
        timestamp: performance.now(), axes: held.axes.slice(),
        buttons: held.buttons.map((p) => ({pressed: p, touched: p, value: p ? 1 : 0}))}];
    });
    await page.goto(address(server));
    await lib.firstFrame(page);
    await lib.inputOpen(page);
    // Held until the page has read the pad twice, as a finger holds longer
    // than a frame; then a pause past the game's 200 ms gate.
    const polled = async (w, i, v) => {
      const seen = await page.evaluate((what, index, value) => {
        window.padHeld[what][index] = value;
        return window.pelmora.padPolls || 0;
      }, w, i, v);
      await page.waitForFunction((n) => (window.pelmora.padPolls || 0) >= n + 2,
                                 {timeout: 10000, polling: 10}, seen);
    };
    const hold = async (what, index, value) => {
      await polled(what, index, value);
      await polled(what, index, what === 'axes' ? 0 : false);
      await lib.sleep(250);
    };
    const note0 = await page.evaluate(() => document.querySelector('.pad').textContent);
    if (!/Stand-in pad/.test(note0)) fail(`pad: the page says ${JSON.stringify(note0)}`);
    for (const b of [0, 0, 13, 0]) await hold('buttons', b, true);
    await lib.waitMusic(page, 'wood.ogg');
    await hold('axes', 0, 1);
    await hold('buttons', 13, true);
    const moved = await lib.canvasPng(page);
    shot('pad', moved);
    const same = await sameAsSim(page, moved, simDir, [0, 1, 2, 3, 4].map((i) => `pad-${i}`));
    await page.waitForFunction(() => performance.now() - window.pelmora.musicAt > 3300,
                               {timeout: 20000, polling: 50});
    await page.evaluate(() => { window.pelmora.effects = []; });
    for (const b of [13, 13, 0]) await hold('buttons', b, true);
    const effects = await page.evaluate(() => window.pelmora.effects);
    await page.close();
    if (same === true) {
      if (!equal(effects, ['move', 'move', 'swap'])) fail(`pad: down, down, B sounded ${effects}`);
      note(`pad: the cursor moved as the simulator's; then ${effects}`);
      return;
    }
    note(`pad: attempt ${attempt}: the well differs from the simulator's: ${same}`);
  }
  fail('pad: the stand-in pad never moved the cursor as the simulator did');
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await puppeteer.connect({browserWSEndpoint: wsEndpoint});
  try {
    for (const size of lib.PHONES) {
      await withContext(browser, size.name, (c, s) => layoutAndSound(c, s, size));
    }
    await withContext(browser, 'touch', pauseAndBack);
    await withContext(browser, 'german', (c, s) => germanByTaps(c, address(s), {fail, note}));
    await withContext(browser, 'touch walk', (c, s) =>
      touchWalk(c, `${s.url}index.html`, outDir, {fail, note}));
    await withContext(browser, 'offline', (c, s) => offline(c, s, address(s), {fail, note}));
    await withContext(browser, 'update', (c) => update(c, buildDir, {fail, note}));
    await withContext(browser, 'settings', settings);
    await withContext(browser, 'refused storage', refused);
    await withContext(browser, 'plain', plain);
    await withContext(browser, 'pad', pad);
  } finally {
    await browser.disconnect();
  }
  if (failures.length) {
    console.log(`check-phone: ${failures.length} failed`);
    process.exit(1);
  }
  console.log('check-phone: the page fits a phone, sounds, plays offline, keeps settings, ' +
              'reads pads');
}

main().catch((e) => {
  console.error('check-phone: ' + (e && e.stack || e));
  process.exit(1);
});
