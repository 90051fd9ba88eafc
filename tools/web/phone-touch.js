// check-phone.js's whole game by touch (touch-walk.js) on the phone upright,
// by the DevTools' touches, every screen equal to the simulator's; then the
// title after it, upright and turned on its side, no control over the frame.
'use strict';
const fs = require('fs');
const path = require('path');
const lib = require('./phone-lib');
const {simPictures, walkByTouch, canvasNow, TOUCH_SECOND} = require('./touch-walk');
const {checkLayout, checkOffFrame} = require('./phone-checks');
const {notingDrags, draggedOnTheWell} = require('./walk-lib');

// The simulator's side from the x86 build, as check-phone.sh's pictures;
// the page at `pageUrl`, opened at the walk's calendar second, its game over
// the game's own, without the page's best score line.
async function touchWalk(context, pageUrl, outDir, {fail, note}) {
  const root = path.join(__dirname, '..', '..');
  const pictures = simPictures(path.join(root, 'build', 'pelmora-sim'), path.join(root, 'data'),
                               path.join(outDir, '..', 'touch-sim'));
  const address = `${pageUrl}?time=${TOUCH_SECOND}&records=hidden`;
  const page = await lib.newPage(context, {...lib.PHONE, width: lib.PHONES[0].width,
                                                height: lib.PHONES[0].height}, 'touch walk');
  const engine = {
    open: (url) => page.goto(url),
    evaluate: (fn, ...args) => page.evaluate(fn, ...args),
    tap: (x, y) => lib.tap(page, x, y, 80),
    drag: (from, to, ms) => lib.drag(page, from, to, Math.max(1, Math.round(ms / 16))),
  };
  const report = {};
  try {
    await walkByTouch(notingDrags(engine, report), address, pictures, report);
    draggedOnTheWell(report);
    note(`touch walk: ${report.steps.length} steps, each screen the simulator's, in ` +
         `${Math.round(report.walkMs / 1000)} s`);
    // The title after a game, with its Save last game: upright, then turned.
    await page.waitForFunction(() => !!document.getElementById('keep-save-last-game')
        .getBoundingClientRect().width, {timeout: 10000, polling: 50})
        .catch(() => fail('touch walk: no Save last game after the game'));
    for (const problem of await checkOffFrame(page)) fail(`touch walk, after it: ${problem}`);
    const side = lib.PHONES.find((p) => p.width > p.height);
    await page.setViewport({...lib.PHONE, width: side.width, height: side.height});
    await page.waitForFunction(() => window.pelmora.layout.side, {timeout: 10000, polling: 50});
    for (const problem of [...await checkOffFrame(page), ...await checkLayout(page)])
      fail(`touch walk, after it, on its side: ${problem}`);
  } catch (e) {
    const png = await canvasNow(engine);
    if (png) fs.writeFileSync(path.join(outDir, 'touch-walk-canvas.png'), png);
    fail(`touch walk: ${e.message}; ${JSON.stringify({...report, answer: e.answer})}`);
  }
  fs.writeFileSync(path.join(outDir, 'touch-walk.json'), JSON.stringify(report, null, 2));
  await page.close();
}

module.exports = {touchWalk};
