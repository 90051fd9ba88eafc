// The three browser engines players use, each behind the same few calls:
// open a page, run a function in it, press a key, close. What differs is how
// each is started and spoken to: Chromium (already running, started by
// ci-web.sh) over the DevTools protocol, Firefox ESR over WebDriver BiDi
// (both through puppeteer-core), WebKitGTK's MiniBrowser over plain
// WebDriver HTTP. Every browser started here is ended by its PID, also when
// the check is stopped.
'use strict';
const {execFileSync, spawn} = require('child_process');
const fs = require('fs');
const puppeteer = require('puppeteer-core');

const {sleep, freePort} = require('./basics');

// --- processes started here ----------------------------------------------------
const started = new Set();
function alive(pid) {
  try { process.kill(pid, 0); return true; } catch (e) { return false; }
}
function end(pid) {
  if (alive(pid)) process.kill(pid, 'SIGKILL');
  started.delete(pid);
}
process.on('exit', () => { for (const pid of started) end(pid); });
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));

// Closes gracefully first; whatever still runs a while later is ended.
async function endGently(pid, limitMs = 20000) {
  for (const t0 = Date.now(); alive(pid) && Date.now() - t0 < limitMs;) await sleep(100);
  end(pid);
}

// WebDriver's names of the keys the walks press (the rest are themselves).
const WEBDRIVER_KEYS = {ArrowDown: '\uE015', ArrowUp: '\uE013', ArrowLeft: '\uE012',
                        ArrowRight: '\uE014', Enter: '\uE007', Escape: '\uE00C'};

// --- Chromium and Firefox: puppeteer-core ----------------------------------------
// puppeteer's own evaluate counts as a user gesture (a click, to the
// autoplay policy): the sound would start before any key. So the page is
// asked through the protocol itself, as a script that answers in JSON.
const asJson = (fn, args) =>
  `JSON.stringify({value: (${fn}).apply(null, ${JSON.stringify(args)})})`;

function puppeteerEngine(version, page, ask, onClose) {
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  return {
    version,
    open: (url) => page.goto(url, {waitUntil: 'load'}),
    evaluate: async (fn, ...args) => JSON.parse(await ask(asJson(fn, args))).value,
    // Down and up sent at once: the page's key logic shows even the
    // shortest press for a logic frame, while a key held past 170 ms, as
    // a late key-up on a busy machine would hold it, repeats.
    press: (key) => Promise.all([page.keyboard.down(key), page.keyboard.up(key)]),
    async close() {
      await page.close().catch(() => {});
      await onClose();
    },
  };
}

// The chromium ci-web.sh runs (and ends), reached at its DevTools address;
// a context of its own, so that no earlier visit counts for the page.
async function chromium(ws) {
  const browser = await puppeteer.connect({browserWSEndpoint: ws});
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  const ask = async (expression) => {
    const {result, exceptionDetails} = await cdp.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true});
    if (exceptionDetails) {
      throw new Error(`page: ${(exceptionDetails.exception || exceptionDetails).description ||
                               exceptionDetails.text}`);
    }
    return result.value;
  };
  return puppeteerEngine(await browser.version(), page, ask, async () => {
    await context.close().catch(() => {});
    await browser.disconnect();
  });
}

async function firefox(workDir) {
  const profile = `${workDir}/firefox-profile`;
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
    userDataDir: profile});
  const pid = browser.process().pid;
  started.add(pid);
  const page = await browser.newPage();
  // WebDriver BiDi's script.evaluate, through puppeteer's connection (its
  // version pinned by the lock file).
  const ask = async (expression) => {
    const {result} = await browser.connection.send('script.evaluate', {
      expression, awaitPromise: true, resultOwnership: 'none',
      target: {context: page.mainFrame()._id}});
    if (result.type === 'exception') throw new Error(`page: ${result.exceptionDetails.text}`);
    return result.result.value;
  };
  const engine = puppeteerEngine(await browser.version(), page, ask, async () => {
    await browser.close().catch(() => {});
    await endGently(pid);
    fs.rmSync(profile, {recursive: true, force: true});
  });
  // Down and up in one chain of actions: sent as two at once, as puppeteer's
  // keyboard does, Firefox now and then never answered the first key.
  engine.press = async (key) => {
    const value = WEBDRIVER_KEYS[key] || key;
    await browser.connection.send('input.performActions', {
      context: page.mainFrame()._id,
      actions: [{type: 'key', id: 'keyboard', actions: [{type: 'keyDown', value},
                                                        {type: 'keyUp', value}]}]});
  };
  // BiDi's touch actions: the page gets trusted touch events, as from a
  // finger, with no preference set; on a phone's screen when asked.
  engine.tap = (x, y) => page.touchscreen.tap(x, y);
  engine.phone = ({width, height, deviceScaleFactor}) =>
    page.setViewport({width, height, deviceScaleFactor});
  engine.drag = async (from, to, ms) => {
    const steps = Math.max(1, Math.round(ms / 16));
    const finger = await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= steps; ++i) {
      await sleep(ms / steps);
      await finger.move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
    await finger.end();
  };
  return engine;
}

// --- WebKitGTK: WebKitWebDriver, which starts MiniBrowser -------------------------

function miniBrowserPath() {
  const files = execFileSync('dpkg', ['-L', 'libwebkit2gtk-4.1-0'], {encoding: 'utf8'});
  const found = files.split('\n').find((f) => f.endsWith('/MiniBrowser'));
  if (!found) throw new Error('no MiniBrowser in libwebkit2gtk-4.1-0');
  return found;
}

// The children of `parent` named `name`, from /proc.
function childrenNamed(parent, name) {
  const pids = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch (e) { continue; }
    const comm = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    if (ppid === parent && comm === name) pids.push(Number(entry));
  }
  return pids;
}

async function webkitgtk(workDir) {
  const port = await freePort();
  const log = fs.openSync(`${workDir}/webkitwebdriver.log`, 'a');
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {stdio: ['ignore', log, log]});
  started.add(driver.pid);
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method, headers: {'content-type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body)});
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(answer)}`);
    return answer.value;
  }
  for (const t0 = Date.now(); ;) {
    if (await call('GET', '/status').then((s) => s.ready, () => false)) break;
    if (!alive(driver.pid) || Date.now() - t0 > 60000) {
      throw new Error('WebKitWebDriver did not start');
    }
    await sleep(100);
  }
  const session = await call('POST', '/session', {capabilities: {alwaysMatch: {
    'webkitgtk:browserOptions': {binary: miniBrowserPath(), args: ['--automation']}}}});
  const browserPids = childrenNamed(driver.pid, 'MiniBrowser');
  if (!browserPids.length) throw new Error('WebKitWebDriver started no MiniBrowser');
  for (const pid of browserPids) started.add(pid);
  const at = `/session/${session.sessionId}`;
  return {
    version: `WebKitGTK ${session.capabilities.browserVersion}`,
    open: (url) => call('POST', `${at}/url`, {url}),
    evaluate: (fn, ...args) => call('POST', `${at}/execute/sync`,
                                    {script: `return (${fn}).apply(null, arguments);`, args}),
    async press(key) {
      const value = WEBDRIVER_KEYS[key] || key;
      await call('POST', `${at}/actions`, {actions: [{type: 'key', id: 'keyboard', actions: [
        {type: 'keyDown', value}, {type: 'keyUp', value}]}]});
    },
    async close() {
      await call('DELETE', at).catch(() => {});
      for (const pid of browserPids) await endGently(pid);
      process.kill(driver.pid, 'SIGTERM');
      await endGently(driver.pid);
      fs.closeSync(log);
    },
  };
}

// ENGINE is chromium=DEVTOOLS-WS-URL, firefox or webkitgtk.
async function startEngine(given, workDir) {
  const [name, ws] = given.split(/=(.*)/s);
  if (name === 'chromium') return chromium(ws);
  if (name === 'firefox') return firefox(workDir);
  if (name === 'webkitgtk') return webkitgtk(workDir);
  throw new Error(`no engine called ${name}`);
}

module.exports = {startEngine, sleep};
