// What check-phone.js and measure-load.js share: a page server of their own
// (Python's, as the README tells a player), phones as DevTools emulates
// them, real touches and the game's first frame.
'use strict';
const {spawn} = require('child_process');
const http = require('http');
const {pointOnPage} = require('./walk-lib');

const {sleep, freePort} = require('./basics');
const PHONE = {isMobile: true, hasTouch: true, deviceScaleFactor: 3};
// Upright first: the checks that need one phone take it. `cell` is the least
// the well's cell must measure there, CSS px.
const PHONES = [{name: 'portrait', width: 390, height: 844, cell: 44},
                {name: 'narrow', width: 360, height: 780, cell: 44},
                {name: 'tall', width: 430, height: 932, cell: 44},
                {name: 'landscape', width: 844, height: 390, cell: 26}];
const WAIT_MS = Number(process.env.PELMORA_FIRST_FRAME_MS || 60000);

function answers(url) {
  return new Promise((resolve) => {
    http.get(url, (response) => { response.resume(); resolve(response.statusCode === 200); })
        .on('error', () => resolve(false));
  });
}

// `python3 -m http.server` on DIR; stop() takes the page off the network.
class Server {
  constructor(dir, port) { this.dir = dir; this.port = port; this.child = null; }

  get url() { return `http://127.0.0.1:${this.port}/`; }

  async start() {
    if (!this.port) this.port = await freePort();
    this.child = spawn('/usr/bin/python3', ['-m', 'http.server', String(this.port),
                                           '--bind', '127.0.0.1', '--directory', this.dir],
                       {stdio: 'ignore'});
    for (let i = 0; i < 200; ++i) {
      if (await answers(this.url + 'index.html')) return this;
      await sleep(50);
    }
    throw new Error(`no server on ${this.url}`);
  }

  async stop() {
    if (!this.child) return;
    const child = this.child;
    this.child = null;
    const gone = new Promise((resolve) => child.once('exit', resolve));
    child.kill();
    await gone;
  }
}

// A page in `context` at `viewport`, with its messages in this log.
async function newPage(context, viewport, label) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => console.log(`${label}: page error: ${e.message}`));
  page.on('console', (m) => {
    if (process.env.PELMORA_PAGE_LOG) console.log(`${label}: ${m.text()}`);
  });
  return page;
}

async function firstFrame(page) {
  await page.waitForFunction('window.pelmora && window.pelmora.firstFrame !== null',
                             {timeout: WAIT_MS, polling: 20});
  return page.evaluate(() => window.pelmora.firstFrame);
}

// An expression's value read as DevTools reads it, not as puppeteer's
// evaluate does: that one counts as a gesture, which lets sound start.
async function quietly(page, expression) {
  const session = await page.createCDPSession();
  try {
    const {result, exceptionDetails} = await session.send('Runtime.evaluate',
        {expression, returnByValue: true, awaitPromise: true, userGesture: false});
    if (exceptionDetails) throw new Error(exceptionDetails.text);
    return result.value;
  } finally {
    await session.detach();
  }
}

// The first frame, waited for without a gesture.
async function firstFrameQuietly(page) {
  for (let waited = 0; waited < WAIT_MS; waited += 50) {
    const at = await quietly(page, 'window.pelmora ? window.pelmora.firstFrame : null');
    if (at !== null) return at;
    await sleep(50);
  }
  throw new Error('no first frame');
}

// The game takes input once its late files are in.
async function inputOpen(page) {
  await page.waitForFunction('window.pelmora.lateFilesMs !== undefined',
                             {timeout: WAIT_MS, polling: 20});
}

// One finger down and up at (x, y) CSS px, through the DevTools' touch input
// as a touch screen delivers it, not a click.
async function tap(page, x, y, holdMs = 60) {
  const session = await page.createCDPSession();
  const point = [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: point});
  await sleep(holdMs);
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await session.detach();
}

// A finger from one point to another in `steps` moves.
async function drag(page, from, to, steps = 8) {
  const session = await page.createCDPSession();
  const at = (t) => [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1}];
  await session.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
  for (let i = 1; i <= steps; ++i) {
    await sleep(16);
    await session.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(i / steps)});
  }
  await session.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await session.detach();
}

// A tap on the game's pixel (x, y), wherever the page shows it now.
async function tapGame(page, x, y, after = 300) {
  const at = await page.evaluate(pointOnPage, x, y);
  await tap(page, at.x, at.y, 80);
  await sleep(after);
}

async function press(page, key, after = 300) {
  await page.keyboard.down(key);
  await sleep(40);
  await page.keyboard.up(key);
  await sleep(after);
}

async function waitMusic(page, name, timeout = 10000) {
  await page.waitForFunction((n) => window.pelmora.music.endsWith(n), {timeout, polling: 50}, name);
}

async function canvasPng(page) {
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  return Buffer.from(url.split(',')[1], 'base64');
}

// Runs body(context, server) in a browser context of its own, with a server
// of the built page; what it throws is the label's failure.
async function withContext(browser, buildDir, fail, label, body) {
  const context = await browser.createBrowserContext();
  const server = await new Server(buildDir).start();
  try {
    await body(context, server);
  } catch (e) {
    fail(`${label}: ${e && e.stack || e}`);
  } finally {
    await server.stop();
    await context.close();
  }
}

module.exports = {sleep, withContext, PHONE, PHONES, Server, newPage, firstFrame, firstFrameQuietly,
                  quietly, inputOpen, tap, tapGame, drag, press, waitMusic, canvasPng, freePort};
