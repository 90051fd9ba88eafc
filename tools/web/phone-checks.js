// check-phone.js's looks at a page on an emulated phone: what fits the
// screen, what a finger cannot do to the page, the notches' room, and the
// canvas against the simulator's pictures.
'use strict';
const fs = require('fs');
const path = require('path');
const lib = require('./phone-lib');

// Everything shown lies inside the screen; the controls are big enough for a
// finger; the canvas has whole device pixels per game pixel; the words speak
// of taps.
async function checkLayout(page) {
  return page.evaluate(() => {
    const problems = [];
    const width = innerWidth, height = innerHeight;
    const root = document.scrollingElement;
    if (root.scrollWidth > width || root.scrollHeight > height)
      problems.push(`the page is ${root.scrollWidth}x${root.scrollHeight} in ${width}x${height}`);
    const shown = (el) => {
      const r = el.getBoundingClientRect(), s = getComputedStyle(el);
      return r.width > 0 && r.height > 0 && s.visibility !== 'hidden' && el.id !== 'inset';
    };
    for (const el of document.body.querySelectorAll('*')) {
      if (!shown(el)) continue;
      const r = el.getBoundingClientRect();
      if (r.left < -0.01 || r.top < -0.01 || r.right > width + 0.01 || r.bottom > height + 0.01)
        problems.push(`${el.tagName.toLowerCase()}#${el.id} at ${r.left},${r.top}-${r.right},` +
                      `${r.bottom} leaves the screen`);
      if (['status', 'touch-help'].includes(el.id) &&
          (el.scrollHeight > el.clientHeight + 1 || el.scrollWidth > el.clientWidth + 1))
        problems.push(`#${el.id}'s text overflows its box`);
    }
    const layout = window.pelmora.layout || {};
    if (!layout.touch) problems.push('no touch layout on a touch screen');
    for (const button of document.querySelectorAll('#controls button')) {
      const r = button.getBoundingClientRect();
      if (!shown(button) || r.width < 44 || r.height < 44)
        problems.push(`the ${button.id} control is ${r.width}x${r.height}`);
    }
    const canvas = document.getElementById('canvas');
    const device = canvas.getBoundingClientRect().width * devicePixelRatio / canvas.width;
    if (Math.abs(device - Math.round(device)) > 1e-3 || device < 1)
      problems.push(`${device} device pixels per game pixel`);
    const words = document.getElementById('status').textContent +
                  (shown(document.getElementById('touch-help'))
                      ? document.getElementById('touch-help').textContent : '');
    if (!/Tap/.test(words) || /\bkey|Space|Enter|Escape/.test(words))
      problems.push(`the page says ${JSON.stringify(words)} on a touch screen`);
    if (shown(document.getElementById('help'))) problems.push("the keys' help shows");
    return problems;
  });
}

// A finger drags, pinches, double-taps and holds: nothing scrolls, zooms,
// selects or opens a menu.
async function checkStill(page) {
  const problems = [];
  await page.evaluate(() => {
    window.menus = 0;
    window.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) ++window.menus; });
    window.scrollTo(0, 400);
  });
  const box = await page.evaluate(() => {
    const r = document.getElementById('status').getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2, h: innerHeight};
  });
  await lib.drag(page, {x: box.x, y: box.h - 10}, {x: box.x, y: 10});
  await lib.drag(page, {x: 10, y: 10}, {x: 10, y: box.h - 10});
  const session = await page.createCDPSession();
  await session.send('Input.synthesizePinchGesture',
                     {x: box.x, y: box.y, scaleFactor: 2.5, gestureSourceType: 'touch'});
  await session.detach();
  await lib.tap(page, box.x, box.y);
  await lib.sleep(100);
  await lib.tap(page, box.x, box.y);
  await lib.tap(page, box.x, box.y, 900);  // a long press on the words
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left + 5, y: r.top + 5};
  });
  await lib.tap(page, canvas.x, canvas.y, 900);
  await lib.sleep(300);
  const seen = await page.evaluate(() => ({
    scrollX: scrollX, scrollY: scrollY, scale: visualViewport.scale,
    offset: visualViewport.offsetTop + visualViewport.offsetLeft,
    selected: String(getSelection()), menus: window.menus}));
  if (seen.scrollX || seen.scrollY || seen.offset)
    problems.push(`the page scrolled: ${JSON.stringify(seen)}`);
  if (Math.abs(seen.scale - 1) > 1e-6) problems.push(`the page zoomed to ${seen.scale}`);
  if (seen.selected) problems.push(`a long press selected ${JSON.stringify(seen.selected)}`);
  if (seen.menus) problems.push(`a long press opened ${seen.menus} menu(s)`);
  return problems;
}

// With notches on the long sides and a bar at the foot, as phones have them
// (the page's --inset-* stand for env(safe-area-inset-*)), nothing lies in them.
async function checkInsets(page) {
  return page.evaluate(() => {
    const portrait = innerHeight > innerWidth;
    const inset = portrait ? {top: 47, right: 0, bottom: 34, left: 0}
                           : {top: 0, right: 47, bottom: 21, left: 47};
    const style = document.documentElement.style;
    for (const side in inset) style.setProperty('--inset-' + side, inset[side] + 'px');
    window.dispatchEvent(new Event('resize'));
    const problems = [];
    for (const id of ['canvas', 'status', 'raise', 'pause', 'back', 'touch-help']) {
      const el = document.getElementById(id);
      const r = el.getBoundingClientRect();
      if (!r.width || getComputedStyle(el).display === 'none') continue;
      if (r.left < inset.left - 0.01 || r.top < inset.top - 0.01 ||
          r.right > innerWidth - inset.right + 0.01 || r.bottom > innerHeight - inset.bottom + 0.01)
        problems.push(`#${id} lies in a notch's room: ${r.left},${r.top}-${r.right},${r.bottom}`);
    }
    for (const side in inset) style.removeProperty('--inset-' + side);
    window.dispatchEvent(new Event('resize'));
    return problems;
  });
}

// True when the PNG equals one of the simulator's pictures pixel for pixel,
// else each one's count of differing pixels. Compared in the page itself.
async function sameAsSim(page, png, simDir, names) {
  const sims = names.map((n) => fs.readFileSync(path.join(simDir, n + '.png')).toString('base64'));
  const counts = await page.evaluate(async (web, others) => {
    const pixels = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const a = await pixels(web);
    const out = [];
    for (const other of others) {
      const b = await pixels(other);
      let n = b.length === a.length ? 0 : -1;
      for (let i = 0; n >= 0 && i < a.length; i += 4)
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
      out.push(n);
    }
    return out;
  }, png.toString('base64'), sims);
  return counts.includes(0) ? true : names.map((n, i) => `${n} ${counts[i]}`).join(', ');
}

module.exports = {checkLayout, checkStill, checkInsets, sameAsSim};
