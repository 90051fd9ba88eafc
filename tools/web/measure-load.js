// How soon the browser page shows its title on a phone, and how many bytes
// it fetched by then: DevTools' throttling as a slow phone on a middling
// network (the CPU 4x slower, 9 Mbit/s down, 60 ms round trip), the page
// served by `python3 -m http.server` as the README tells a player. Each run
// in a fresh browser context (nothing cached), then again in it with the
// network gone (the offline cache). The figures of docs/PERFORMANCE.md.
//
//   node measure-load.js DEVTOOLS-WS-URL BUILD-WEB-DIR [RUNS] [--unthrottled]
//
// PELMORA_QUERY=?plain measures the plain files, as a browser that cannot
// unpack fetches them.
//
// ci-web.sh's chromium, or any started with --remote-debugging-port.
'use strict';
const puppeteer = require('puppeteer-core');
const lib = require('./phone-lib');

const args = process.argv.slice(2);
const throttled = !args.includes('--unthrottled');
const [wsEndpoint, buildDir, runsArg] = args.filter((a) => !a.startsWith('--'));
const RUNS = Number(runsArg || 3);
const PROFILE = {cpu: 4, downBytes: 9e6 / 8, latencyMs: 60};

async function throttle(page, offline) {
  const session = await page.createCDPSession();
  if (throttled) await session.send('Emulation.setCPUThrottlingRate', {rate: PROFILE.cpu});
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline, latency: throttled ? PROFILE.latencyMs : 0,
    downloadThroughput: throttled ? PROFILE.downBytes : -1,
    uploadThroughput: throttled ? PROFILE.downBytes : -1});
  return session;
}

// The page's own account: first frame since the address was opened, bytes
// that came over the network before it (and their size unpacked), and when
// the music the title does not need was in.
async function visit(context, url, offline) {
  const page = await lib.newPage(context, {...lib.PHONE, width: 390, height: 844}, 'measure');
  const session = await throttle(page, offline);
  await page.goto(url);
  const firstFrame = await lib.firstFrame(page);
  await lib.inputOpen(page);
  const seen = await page.evaluate(() => {
    const at = window.pelmora.firstFrame;
    const entries = performance.getEntriesByType('navigation')
        .concat(performance.getEntriesByType('resource'));
    const sum = (list, field) => list.reduce((total, e) => total + (e[field] || 0), 0);
    const before = entries.filter((e) => e.responseEnd <= at);
    return {
      fetchedBefore: sum(before, 'transferSize'), bodyBefore: sum(before, 'decodedBodySize'),
      fetchedAll: sum(entries, 'transferSize'), lateIn: window.pelmora.lateFilesMs,
      steps: Object.entries(window.pelmora.marks).map(([step, ms]) => `${step} at ${ms}`),
      files: entries.map((e) => `${e.name.replace(/.*\//, '')} ${e.transferSize} ` +
                                `${Math.round(e.responseEnd)}`)};
  });
  await session.detach();
  return {page, firstFrame, ...seen};
}

async function main() {
  const browser = await puppeteer.connect({browserWSEndpoint: wsEndpoint});
  const server = await new lib.Server(buildDir).start();
  const url = `${server.url}index.html${process.env.PELMORA_QUERY || ''}`;
  const rows = [];
  try {
    for (let run = 1; run <= RUNS; ++run) {
      const context = await browser.createBrowserContext();
      const fresh = await visit(context, url, false);
      rows.push({run, visit: 'fresh', ...fresh});
      const worker = await fresh.page.waitForFunction(
          () => window.pelmora.offline === 'ready', {timeout: 120000, polling: 100})
          .then(() => true, () => false);
      await fresh.page.close();
      if (worker) {
        const again = await visit(context, url, true);
        rows.push({run, visit: 'offline cache', ...again});
        await again.page.close();
      }
      await context.close();
    }
  } finally {
    await server.stop();
    await browser.disconnect();
  }
  console.log(throttled ? `throttled: CPU ${PROFILE.cpu}x, ${PROFILE.downBytes * 8 / 1e6} Mbit/s ` +
                          `down, ${PROFILE.latencyMs} ms round trip` : 'unthrottled');
  console.log('run | visit | first frame ms | bytes fetched before it | unpacked | ' +
              'late music in ms | bytes fetched in all');
  for (const r of rows) {
    console.log([r.run, r.visit, Math.round(r.firstFrame), r.fetchedBefore, r.bodyBefore,
                 Math.round(r.lateIn || 0), r.fetchedAll].join(' | '));
    if (process.env.PELMORA_MEASURE_FILES)
      console.log('    ' + r.steps.concat(r.files).join('\n    '));
  }
}

main().catch((e) => {
  console.error('measure-load: ' + (e && e.stack || e));
  process.exit(1);
});
