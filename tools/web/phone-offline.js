// check-phone.js's looks at the service worker: the page can be installed, a
// second visit plays with no network, and a new version replaces the old one
// whole.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const lib = require('./phone-lib');

const phone = {...lib.PHONE, width: 390, height: 844};
const MARK = '<meta name="pelmora-version" content="two">';
const SHOWS_TWO = '!!document.querySelector(\'meta[name=pelmora-version]\')';

async function workerReady(page) {
  await page.waitForFunction(() => window.pelmora.offline === 'ready',
                             {timeout: 60000, polling: 100});
}

// A visit, then the network gone (the server stopped, the page offline): the
// page, its late music and a game all come from the worker's cache.
async function offline(context, server, address, report) {
  let page = await lib.newPage(context, phone, 'offline');
  await page.goto(address);
  await lib.firstFrame(page);
  await workerReady(page);
  // What Chromium asks of a page before it offers to install it.
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  const {errors} = await session.send('Page.getAppManifest');
  await session.detach();
  // The check's own browser context is a private one, which Chromium names too.
  for (const problem of installabilityErrors.filter((e) => e.errorId !== 'in-incognito')
      .concat(errors)) {
    report.fail('install: ' + JSON.stringify(problem));
  }
  await page.close();
  await server.stop();
  page = await lib.newPage(context, phone, 'offline');
  await page.setOfflineMode(true);
  await page.goto(address);
  const frame = await lib.firstFrame(page);
  await lib.inputOpen(page);
  for (const key of ['b', 'b', 'ArrowDown', 'b']) await lib.press(page, key);
  await lib.waitMusic(page, 'wood.ogg');
  const before = await lib.canvasPng(page);
  await lib.sleep(1200);  // the countdown moves on
  if (before.equals(await lib.canvasPng(page))) report.fail('offline: the game stands still');
  const lines = await page.evaluate(() => window.pelmora.lines.filter((l) => /rror|ailed/.test(l)));
  if (lines.length) report.fail('offline: ' + lines.join('; '));
  report.note(`offline: first frame at ${Math.round(frame)} ms with the server stopped; ` +
              'a game runs');
  await page.close();
}

function copyTree(from, to) {
  fs.mkdirSync(to, {recursive: true});
  for (const entry of fs.readdirSync(from, {withFileTypes: true})) {
    const a = path.join(from, entry.name), b = path.join(to, entry.name);
    if (entry.isDirectory()) copyTree(a, b); else fs.copyFileSync(a, b);
  }
}

// The build again with a changed index.html and its worker as the build
// would write it: another version. Answers its worker's version and files.
function anotherVersion(buildDir, dir) {
  copyTree(buildDir, dir);
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</head>', `${MARK}\n</head>`));
  const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const files = JSON.parse(worker.match(/const FILES = (\[[\s\S]*?\]);/)[1].replace(/'/g, '"'));
  for (const file of files)
    file[1] = crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, file[0])))
        .digest('hex');
  const version = worker.match(/const VERSION = '(.*)';/)[1] + '-again';
  fs.writeFileSync(path.join(dir, 'sw.js'), worker
      .replace(/const VERSION = '.*';/, `const VERSION = '${version}';`)
      .replace(/const FILES = \[[\s\S]*?\];/, `const FILES = ${JSON.stringify(files)};`));
  return {version, files};
}

// The page as it is now, in a tab that may start again on its own.
async function pageSays(page) {
  for (let i = 0; i < 300; ++i) {
    try {
      const seen = await page.evaluate(`window.pelmora && window.pelmora.firstFrame !== null &&
                                        ${SHOWS_TWO}`);
      if (seen) return true;
    } catch (e) { /* the page started again meanwhile */ }
    await lib.sleep(100);
  }
  return false;
}

// Version one is kept; the server then has version two. The next visit
// still plays one and fetches two; the visit after plays two, and only two
// is kept, each file with version two's bytes.
async function update(context, buildDir, report) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmora-update-'));
  let server = await new lib.Server(buildDir).start();
  try {
    const two = anotherVersion(buildDir, path.join(dir, 'two'));
    let page = await lib.newPage(context, phone, 'update');
    await page.goto(server.url + 'index.html');
    await workerReady(page);
    await page.close();
    await server.stop();
    server = await new lib.Server(path.join(dir, 'two'), server.port).start();
    page = await lib.newPage(context, phone, 'update');
    await page.goto(server.url + 'index.html');
    await lib.firstFrame(page);
    if (await page.evaluate(SHOWS_TWO))
      report.fail('update: the new version came while the old one was kept');
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration()
        .then((r) => !!(r && r.waiting)), {timeout: 60000, polling: 200})
        .catch(() => report.fail('update: version two was never kept beside version one'));
    await page.close();
    page = await lib.newPage(context, phone, 'update');
    await page.goto(server.url + 'index.html');
    if (!(await pageSays(page)))
      report.fail('update: the visit after never showed the new version');
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const out = {names, files: {}};
      for (const name of names) {
        const cache = await caches.open(name);
        for (const request of await cache.keys()) {
          const bytes = await (await cache.match(request)).arrayBuffer();
          const digest = await crypto.subtle.digest('SHA-256', bytes);
          out.files[new URL(request.url).pathname.replace(/^\//, '')] =
              Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
        }
      }
      return out;
    });
    await page.close();
    if (kept.names.length !== 1 || kept.names[0] !== 'pelmora-' + two.version)
      report.fail(`update: the caches are ${kept.names}, not version two's alone`);
    const wrong = two.files.filter(([name, hash]) => kept.files[name] && kept.files[name] !== hash);
    if (wrong.length || !kept.files['index.html'])
      report.fail(`update: kept files not of version two: ${wrong.map((f) => f[0])}`);
    report.note('update: version two replaced version one whole ' +
                `(${Object.keys(kept.files).length} files)`);
  } finally {
    await server.stop();
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

module.exports = {offline, update};
