// check-phone.js's whole game by touch (touch-walk.js) on the phone upright,
// by the DevTools' touches, every screen equal to the simulator's.
'use strict';
const fs = require('fs');
const path = require('path');
const lib = require('./phone-lib');
const {walkByTouch, canvasNow} = require('./touch-walk');

async function touchWalk(context, address, pictures, outDir, {fail, note}) {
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
    await walkByTouch(engine, address, pictures, report);
    note(`touch walk: ${report.steps.length} steps, each screen the simulator's, in ` +
         `${Math.round(report.walkMs / 1000)} s`);
  } catch (e) {
    const png = await canvasNow(engine);
    if (png) fs.writeFileSync(path.join(outDir, 'touch-walk-canvas.png'), png);
    fail(`touch walk: ${e.message}; ${JSON.stringify({...report, answer: e.answer})}`);
  }
  fs.writeFileSync(path.join(outDir, 'touch-walk.json'), JSON.stringify(report, null, 2));
  await page.close();
}

module.exports = {touchWalk};
