// Plays the browser build in a running chromium (started by ci-web.sh) and
// writes what it saw: canvas pictures and a JSON report of the measures.
//
//   node check-page.js DEVTOOLS-WS-URL PAGE-URL OUT-DIR CALENDAR-SECONDS
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [wsEndpoint, pageUrl, outDir, calendar] = process.argv.slice(2);
const {sleep} = require('./basics');
const report = {};
const WAIT_FIRST_FRAME_MS = Number(process.env.PELMORA_FIRST_FRAME_MS || 60000);

async function openGame(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 800});
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => console.log('page: ' + m.text()));
  page.on('response', (r) => {
    if (r.status() >= 400) console.log(`page: ${r.status()} ${r.url()}`);
  });
  const started = Date.now();
  const audio = process.env.PELMORA_AUDIO ? `&audio=${process.env.PELMORA_AUDIO}` : '';
  await page.goto(`${pageUrl}?time=${calendar}${audio}`, {waitUntil: 'load'});
  await page.waitForFunction('window.pelmora && window.pelmora.firstFrame !== null',
                             {timeout: WAIT_FIRST_FRAME_MS, polling: 20});
  const firstFrame = await page.evaluate(() => window.pelmora.firstFrame);
  return {page, firstFrame, wall: Date.now() - started};
}

// A press as a player makes it, held long enough for a frame to see it.
async function press(page, key, after = 300) {
  await page.keyboard.down(key);
  await sleep(40);
  await page.keyboard.up(key);
  await sleep(after);
}

async function shot(page, name) {
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  fs.writeFileSync(path.join(outDir, name + '.png'), Buffer.from(url.split(',')[1], 'base64'));
}

async function waitMusic(page, name, timeout) {
  await page.waitForFunction((n) => window.pelmora.music.endsWith(n), {timeout, polling: 50}, name);
}

// CPU time the page's main thread spent, per second of wall time.
async function cpuShare(page, ms) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const busy = async () => {
    const {metrics} = await session.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const t0 = Date.now(), b0 = await busy();
  await sleep(ms);
  const share = (await busy() - b0) / ((Date.now() - t0) / 1000);
  await session.detach();
  return share;
}

function passStats(passes) {
  const sorted = passes.slice().sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return {count: sorted.length, median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1]};
}

// Another tab in front for a while; answers what the game's tab was meanwhile.
async function hide(browser, page) {
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(800);
  const seen = await page.evaluate(() => ({
    hidden: document.hidden, audio: Module.pelmoraAudio && Module.pelmoraAudio.context.state}));
  await page.bringToFront();
  await other.close();
  return seen;
}

async function main() {
  const browser = await puppeteer.connect({browserWSEndpoint: wsEndpoint});
  try {
    // Title, menu and How to play.
    let {page, firstFrame, wall} = await openGame(browser);
    report.firstFrameMs = [firstFrame];
    report.loadWallMs = [wall];
    await sleep(150);
    await shot(page, 'title');
    await sleep(1000);  // past the start's first drawing
    report.cpuTitle = await cpuShare(page, 4000);
    report.passesTitle = passStats(await page.evaluate(() => window.pelmora.passes));
    // The first key starts the sound (and comes after the start's button gate).
    await press(page, 'b', 600);
    await shot(page, 'menu');
    await sleep(1500);
    report.audio = await page.evaluate(() => {
      const a = Module.pelmoraAudio;
      return a ? {kind: a.kind, state: a.context.state, rate: a.context.sampleRate, level: a.level,
                  pulls: a.pulls, underruns: a.underruns, baseLatency: a.context.baseLatency,
                  outputLatency: a.context.outputLatency}
               : null;
    });
    report.musicMenu = await page.evaluate(() => window.pelmora.music);
    await press(page, 'ArrowDown');
    await press(page, 'b', 400);
    await shot(page, 'how-to-play');
    await page.close();

    // A game after B, Down, B in the menu; played to its end with keys.
    ({page, firstFrame, wall} = await openGame(browser));
    report.firstFrameMs.push(firstFrame);
    report.loadWallMs.push(wall);
    // Hidden on the title: no pause waits there for the game to come.
    await hide(browser, page);
    await sleep(400);
    await press(page, 'b');
    await press(page, 'b');
    await press(page, 'ArrowDown');
    await press(page, 'b', 0);
    await sleep(300);
    await shot(page, 'play');
    await waitMusic(page, 'wood.ogg', 5000);
    await sleep(3500);  // the countdown
    await shot(page, 'running');
    report.cpuPlay = await cpuShare(page, 4000);
    await shot(page, 'running-later');  // the stack has risen
    await page.evaluate(() => { window.pelmora.passes = []; window.pelmora.effectDelays = []; });
    for (const key of ['ArrowLeft', 'b', 'ArrowUp', 'b', 'ArrowRight', 'ArrowRight', 'b',
                       'ArrowDown', 'b', 'Space', 'ArrowLeft', 'b']) {
      await press(page, key === 'Space' ? ' ' : key, 250);
    }
    await page.screenshot({path: path.join(outDir, 'browser.png')});  // the README's
    // Another tab in front hides the game's: the game pauses, the sound stops.
    report.hidden = await hide(browser, page);
    await sleep(500);
    await shot(page, 'hidden-paused');
    await sleep(1500);
    await shot(page, 'hidden-paused-later');
    report.shownAgain = await page.evaluate(() => ({
      hidden: document.hidden, audio: Module.pelmoraAudio && Module.pelmoraAudio.context.state}));
    await press(page, 'Enter', 400);  // START: on again
    const started = Date.now();
    let raises = 0;
    while (!(await page.evaluate(() => window.pelmora.music.endsWith('gameover.ogg')))) {
      if (Date.now() - started > 90000) throw new Error('no game over after 90 s of R');
      await press(page, 'r', 230);
      ++raises;
    }
    report.raisesToGameOver = raises;
    report.passesPlay = passStats(await page.evaluate(() => window.pelmora.passes));
    report.effectDelays = await page.evaluate(() => window.pelmora.effectDelays);
    await sleep(600);
    await shot(page, 'game-over');
    await press(page, 'b', 600);
    await waitMusic(page, 'title.ogg', 5000);
    await shot(page, 'title-again');
    // Quit from the main menu: the page thanks the player.
    await press(page, 'b', 400);
    for (let i = 0; i < 4; ++i) await press(page, 'ArrowDown');
    await press(page, 'b', 500);
    report.quitText = await page.evaluate(() => document.body.innerText);
    report.lines = await page.evaluate(() => window.pelmora.lines);
    await page.close();
  } finally {
    fs.writeFileSync(path.join(outDir, 'report.json'), JSON.stringify(report, null, 2));
    await browser.disconnect();
  }
}

main().catch((e) => {
  console.error('check-page: ' + (e && e.stack || e));
  process.exit(1);
});
