// The page's kept games, in a running chromium (ci-web.sh starts it): a real
// game played with keys (a swap that makes a group, a raise, a pause, game
// over) and one by touch (taps through the menus, a drag, Raise); the
// replay each left is played by the x86 pelmora-sim to the same score and
// the same last picture as the page's last game frame, 0 pixels apart. Then
// the records survive a reload, the best game plays back in the page to its
// end, a file that is no replay is refused in one line, and a damaged
// stored table is set aside in one line while the game plays on. The calendar
// stands at second 1 and the difficulty is EVIL, as tests/desktop_replay.sh
// plays it: the deal has a group one swap left of the cursor.
//
//   node check-keep.js DEVTOOLS-WS-URL BUILD-WEB-DIR SIM OUT-DIR [TOUCH-REPLAY-COPY]
'use strict';
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const lib = require('./phone-lib');
const {pointOnPage} = require('./walk-lib');

const [wsEndpoint, buildDir, sim, outDir, touchCopy] = process.argv.slice(2);
const failures = [];
const fail = (what) => { failures.push(what); console.log('check-keep: FAILED ' + what); };
const note = (what) => console.log('check-keep: ' + what);
const EVIL = 3;

const withContext = (browser, label, body) => lib.withContext(browser, buildDir, fail, label, body);

// The page at second 1, with the difficulty kept as EVIL (written into its
// store, then read again by a reload), and the test's hook for each game's
// last frame.
async function openEvil(context, server, viewport, label) {
  const page = await lib.newPage(context, viewport, label);
  const address = `${server.url}index.html?time=1`;
  await page.goto(address);
  await lib.firstFrame(page);
  await store(page, (difficulty) => {
    Module.FS.writeFile(window.pelmora.settingsFile, `difficulty=${difficulty}\n`);
  }, EVIL);
  await page.goto(address);
  await lib.firstFrame(page);
  const kept = await page.evaluate(() => window.pelmora.settings.difficulty);
  if (kept !== EVIL) throw new Error(`the difficulty read back is ${kept}`);
  await hookFrames(page);
  await lib.inputOpen(page);
  return page;
}

// A change to the page's files, written back to its store.
async function store(page, change, arg) {
  const before = await page.evaluate(() => window.pelmora.settingsStored || 0);
  await page.evaluate(change, arg);
  await page.evaluate(() => Module.pelmoraStore());
  await page.waitForFunction((n) => (window.pelmora.settingsStored || 0) > n, {timeout: 10000},
                             before);
}

async function hookFrames(page) {
  await page.evaluate(() => {
    Module.pelmoraGameFrame = (rgba, width, height) => {
      window.pelmora.gameFrame = {width, height, bytes: rgba};
    };
  });
}

// A file of the game's, as base64, from the page's memory.
function readGameFile(page, file) {
  return page.evaluate((name) => {
    const bytes = Module.FS.readFile(name);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  }, file);
}

// After a game back on the title: its replay from the page's Save control's
// file and its last frame, checked against pelmora-sim --replay.
async function checkAgainstSim(page, label) {
  await page.waitForFunction(() => window.pelmora.gameFrame && (window.pelmora.keepState & 64),
                             {timeout: 10000, polling: 50});
  const file = await page.evaluate(() => Module.ccall('webReplayFile', 'string', ['number'], [0]));
  const replay = path.join(outDir, label + '.replay');
  fs.writeFileSync(replay, Buffer.from(await readGameFile(page, file), 'base64'));
  const frame = await page.evaluate(() => {
    const f = window.pelmora.gameFrame;
    let text = '';
    for (let i = 0; i < f.bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, f.bytes.subarray(i, i + 8192));
    return {width: f.width, height: f.height, rgba: btoa(text)};
  });
  const rgba = Buffer.from(frame.rgba, 'base64');
  const rgb = Buffer.alloc(frame.width * frame.height * 3);
  for (let i = 0, o = 0; i < rgba.length; i += 4, o += 3) rgba.copy(rgb, o, i, i + 3);
  const ppm = path.join(outDir, label + '-page.ppm');
  fs.writeFileSync(ppm, Buffer.concat([Buffer.from(`P6\n${frame.width} ${frame.height}\n255\n`),
                                       rgb]));
  const simPng = path.join(outDir, label + '-sim.png');
  let out;
  try {
    out = execFileSync(sim, ['--replay', replay, simPng], {encoding: 'utf8',
                       env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
  } catch (e) {
    throw new Error(`pelmora-sim --replay refused the page's replay: ${e.stdout} ${e.stderr}`);
  }
  const reached = /^@replay reached score (\d+)$/m.exec(out);
  const score = await keptScore(page);
  if (!reached || Number(reached[1]) !== score)
    throw new Error(`pelmora-sim reached ${reached && reached[1]}, the page kept ${score}`);
  const differ = execFileSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image, ImageChops
sim, page = (Image.open(p).convert("RGB") for p in sys.argv[1:])
assert sim.size == page.size == (320, 240), (sim.size, page.size)
print(sum(1 for p in ImageChops.difference(sim, page).getdata() if p != (0, 0, 0)))
`, simPng, ppm], {encoding: 'utf8'}).trim();
  if (differ !== '0') throw new Error(`the last frames differ in ${differ} pixels`);
  note(`${label}: pelmora-sim reached the page's score ${score}, last frames equal`);
  return {replay, score};
}

// The records table's first line of EVIL, as the page keeps it.
async function keptScore(page) {
  const table = await page.evaluate(() => {
    const folder = window.pelmora.settingsFile.replace(/\/[^/]*$/, '');
    try { return new TextDecoder().decode(Module.FS.readFile(folder + '/records')); }
    catch (e) { return ''; }
  });
  const line = table.split('\n').find((l) => l.startsWith(`${EVIL} `));
  return line ? Number(line.split(' ')[1]) : -1;
}

async function countdownOver(page) {
  await lib.waitMusic(page, 'wood.ogg');
  await page.waitForFunction(() => performance.now() - window.pelmora.musicAt > 3300,
                             {timeout: 20000, polling: 50});
}

async function raiseToTheEnd(page, raise) {
  for (let i = 0; i < 80 && !(await page.evaluate(() => window.pelmora.music))
           .endsWith('gameover.ogg'); ++i)
    await raise();
  await lib.waitMusic(page, 'gameover.ogg', 3000);
  await lib.sleep(600);
}

async function byKeys(context, server) {
  const page = await openEvil(context, server, {width: 1000, height: 800}, 'keys');
  for (const key of ['b', 'b', 'ArrowDown', 'b']) await lib.press(page, key);
  await countdownOver(page);
  await lib.press(page, 'ArrowLeft');
  await lib.press(page, 'b');  // a group
  await lib.press(page, 'l');
  await lib.press(page, 'Enter', 700);
  await lib.press(page, 'Enter');
  await raiseToTheEnd(page, () => lib.press(page, 'l', 150));
  await lib.press(page, 'b');
  await lib.waitMusic(page, 'title.ogg');
  const {score} = await checkAgainstSim(page, 'keys');
  if (score <= 0) fail(`keys: the game's group scored ${score}`);

  // Kept across a reload; the best game watched again, four times as fast.
  await page.reload();
  await lib.firstFrame(page);
  await lib.inputOpen(page);
  if (await keptScore(page) !== score) fail('keys: the record did not survive a reload');
  await lib.press(page, 'a');
  await page.waitForFunction(() => (window.pelmora.keepState & 6) === 6, {timeout: 5000})
      .catch(() => fail('keys: A on the title showed no table with a best game'));
  await page.click('#keep-watch');
  await page.waitForFunction(() => window.pelmora.keepState & 8, {timeout: 5000});
  await lib.press(page, 'ArrowRight');
  await page.waitForFunction((s) => window.pelmora.keepLines.includes(
      `The best game ended at score ${s}`), {timeout: 120000, polling: 100}, score)
      .catch(() => fail('keys: the best game did not play back to its score'));
  note('keys: kept across a reload and watched to its end');

  // A file that is no replay: one line, and the game plays on.
  const garbage = path.join(outDir, 'garbage.replay');
  fs.writeFileSync(garbage, 'garbage');
  await page.waitForFunction(() => window.pelmora.music.endsWith('title.ogg'));
  const input = await page.$('#keep input[type=file]');
  await input.uploadFile(garbage);
  await page.waitForFunction(() => window.pelmora.keepLines.includes(
      'The replay garbage.replay is not a Pelmora replay'), {timeout: 5000})
      .catch(() => fail('keys: a file that is no replay was not refused in one line'));
  await lib.press(page, 'b');
  await lib.waitMusic(page, 'menu.ogg', 5000).catch(() => fail('keys: no play after a refusal'));
  await page.close();
}

async function byTouch(context, server) {
  const phone = {...lib.PHONE, width: 390, height: 844};
  const page = await openEvil(context, server, phone, 'touch');
  const at = (x, y) => page.evaluate(pointOnPage, x, y);  // through the layout shown
  const tap = async (x, y) => {
    const p = await at(x, y);
    await lib.tap(page, p.x, p.y);
    await lib.sleep(300);
  };
  await tap(160, 120);
  await lib.waitMusic(page, 'menu.ogg');
  await tap(60, 31);
  await tap(60, 54);
  await countdownOver(page);
  // The block left of the cursor's, pulled a column right.
  await lib.drag(page, await at(136, 150), await at(152, 150));
  await lib.sleep(400);
  const raise = async () => {
    const box = await page.evaluate(() => {
      const r = document.getElementById('raise').getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    });
    await lib.tap(page, box.x, box.y, 80);
    await lib.sleep(150);
  };
  await raiseToTheEnd(page, raise);
  await tap(160, 120);
  await lib.waitMusic(page, 'title.ogg');
  const {replay} = await checkAgainstSim(page, 'touch');
  if (touchCopy) fs.copyFileSync(replay, touchCopy);
  await page.close();
}

// A damaged table: set aside in one line, a new one begun, and the game plays.
async function damagedTable(context, server) {
  const page = await lib.newPage(context, {width: 1000, height: 800}, 'damaged');
  const address = `${server.url}index.html?time=1`;
  await page.goto(address);
  await lib.firstFrame(page);
  await store(page, () => {
    const folder = window.pelmora.settingsFile.replace(/\/[^/]*$/, '');
    Module.FS.writeFile(folder + '/records', 'not a table\n');
  });
  await page.goto(address);
  await lib.firstFrame(page);
  const lines = await page.evaluate(() => window.pelmora.lines.filter((l) => /^Records/.test(l)));
  if (lines.length !== 1 || !/is damaged: set aside as .*records\.damaged-\d+, a new table begun$/
      .test(lines[0]))
    fail(`damaged: the page said ${JSON.stringify(lines)}`);
  await lib.inputOpen(page);
  await lib.press(page, 'b');
  await lib.waitMusic(page, 'menu.ogg', 5000).catch(() => fail('damaged: the game did not play'));
  note(`damaged: ${lines[0]}`);
  await page.close();
}

(async () => {
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await puppeteer.connect({browserWSEndpoint: wsEndpoint, defaultViewport: null});
  await withContext(browser, 'keys', byKeys);
  await withContext(browser, 'touch', byTouch);
  await withContext(browser, 'damaged', damagedTable);
  browser.disconnect();
  if (failures.length) {
    console.log(`check-keep: ${failures.length} failed`);
    process.exit(1);
  }
  console.log('check-keep: the page keeps, shows and replays its games');
})().catch((e) => {
  console.log('check-keep: ' + (e && e.stack || e));
  process.exit(1);
});
