// check-phone.js's looks at a page on an emulated phone: what fits the
// screen, what a finger cannot do to the page, the notches' room, and the
// canvas against the simulator's pictures.
'use strict';
const fs = require('fs');
const path = require('path');
const lib = require('./phone-lib');
const {readPngBytes} = require('./walk-lib');

// Everything shown lies inside the screen; the controls are big enough for a
// finger; each part of the frame shown holds its region at whole device
// pixels per game pixel (data-scale), in a box that fits it to within a CSS
// pixel; the words speak of taps.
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
    for (const part of document.querySelectorAll('[data-region]')) {
      if (!shown(part)) continue;
      const [, , w, h] = part.getAttribute('data-region').split(' ').map(Number);
      const scale = Number(part.getAttribute('data-scale')), r = part.getBoundingClientRect();
      const room = (length, css) => css - length * scale / devicePixelRatio;
      if (!Number.isInteger(scale) || scale < 1 || room(w, r.width) < -1e-3 ||
          room(w, r.width) >= 1 || room(h, r.height) < -1e-3 || room(h, r.height) >= 1)
        problems.push(`#${part.id}: ${scale} device px per game px in ${r.width}x${r.height}`);
    }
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
    const r = document.getElementById('part-frame').getBoundingClientRect();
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
    for (const id of ['part-frame', 'status', 'raise', 'pause', 'back', 'touch-help']) {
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

// A function's answer in the page, asked as DevTools asks: no gesture, so
// the sound stays as it was.
const ask = (page, fn) => lib.quietly(page, `(${fn})()`);

// The parts of the frame the page shows (each names its region: data-region)
// and the page's own controls and words: none of these lies over a part.
async function checkOffFrame(page) {
  return ask(page, () => {
    const visible = (el) => {
      const r = el.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
    };
    const frame = [...document.querySelectorAll('[data-region]')].filter(visible);
    const own = [...document.querySelectorAll('button, #status, #touch-help')].filter(visible);
    const problems = [];
    if (!frame.length) problems.push('no part of the frame shows');
    for (const el of own) {
      const a = el.getBoundingClientRect();
      for (const part of frame) {
        const b = part.getBoundingClientRect();
        if (a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 &&
            b.top < a.bottom - 0.01)
          problems.push(`${el.tagName.toLowerCase()}#${el.id} lies over #${part.id}`);
      }
    }
    return problems;
  });
}

// The page as the screen shows it, each part of the frame against the same
// region of the simulator's pictures (RGBA, 320x240), each game pixel a
// block of the part's device pixels a game pixel from its top left corner:
// the name of the picture every part equals, 0 differing pixels, and each
// part's scale; else the fewest differing.
async function partsAsSim(page, pictures) {
  const parts = await ask(page, () => [...document.querySelectorAll('[data-region]')]
      .filter((el) => el.getBoundingClientRect().width > 0)
      .map((el) => {
        const r = el.getBoundingClientRect();
        return {id: el.id, region: el.getAttribute('data-region').split(' ').map(Number),
                scale: Number(el.getAttribute('data-scale')),
                left: r.left * devicePixelRatio, top: r.top * devicePixelRatio,
                width: r.width * devicePixelRatio, height: r.height * devicePixelRatio};
      }));
  const shot = readPngBytes(await page.screenshot({type: 'png'}));
  const fewest = {};
  for (const [name, sim] of Object.entries(pictures)) {
    let differing = 0;
    for (const part of parts) {
      const [x0, y0, w, h] = part.region;
      const left = Math.round(part.left), top = Math.round(part.top);
      if (!part.scale || Math.abs(part.left - left) > 1e-3 || Math.abs(part.top - top) > 1e-3 ||
          w * part.scale > part.width + 1e-3 || h * part.scale > part.height + 1e-3)
        return {problem: `#${part.id} is not at whole device pixels: ${JSON.stringify(part)}`,
                parts};
      for (let y = 0; y < h * part.scale; ++y) {
        for (let x = 0; x < w * part.scale; ++x) {
          const at = ((top + y) * shot.width + left + x) * 4;
          const want = ((y0 + Math.floor(y / part.scale)) * 320 + x0 +
                        Math.floor(x / part.scale)) * 4;
          if (shot.rgba[at] !== sim[want] || shot.rgba[at + 1] !== sim[want + 1] ||
              shot.rgba[at + 2] !== sim[want + 2]) ++differing;
        }
      }
    }
    if (differing === 0) return {same: name, parts};
    fewest[name] = differing;
  }
  return {fewest, parts};
}

// Into a game by taps (the title, Endless mode, Start game), then, during
// its countdown, while the well stands still: every part the page shows
// equals the simulator's picture of a countdown, the parts hold the well
// (spikes to the frame's foot, where the rising row comes in), the panel and
// the combo box, the well's cell measures at least `size.cell` CSS px, and
// the page fits as on the title, no control over the frame. `game` holds
// the game's own numbers (tools/lib/layout.py's).
async function checkPlay(page, size, pictures, game) {
  const problems = [];
  await lib.tapGame(page, 60, 31);
  await lib.tapGame(page, 60, 54);
  await lib.waitMusic(page, 'wood.ogg');
  let seen;
  for (let attempt = 0; attempt < 8; ++attempt) {  // a shot may fall on the digit's change
    seen = await partsAsSim(page, pictures);
    if (seen.same || seen.problem) break;
  }
  if (!seen.same) problems.push(seen.problem || `the parts differ: ${JSON.stringify(seen)}`);
  const holds = (box) => seen.parts.find(({region: [x, y, w, h]}) =>
    x <= box[0] && y <= box[1] && x + w >= box[2] && y + h >= box[3]);
  const G = game;
  const well = holds([G.WELL_X, G.SPIKES_Y, G.WELL_X + G.BOARD_COLUMNS * G.CELL_SIZE,
                      G.SCREEN_HEIGHT]);
  if (!well) problems.push(`no part holds the whole well: ${JSON.stringify(seen.parts)}`);
  if (!holds([G.PLAQUE_LEFT, G.PLAQUE_TOP, G.PLAQUE_RIGHT, G.PLAQUE_BOTTOM]))
    problems.push('no part holds the panel');
  if (!holds([G.COMBO_TEXT_X - G.COMBO_BOX_PAD, G.COMBO_TEXT_Y - G.COMBO_BOX_PAD,
              G.PLAQUE_RIGHT, G.PLAQUE_TOP]))
    problems.push('no part holds the combo box');
  const cell = well && well.scale ? G.CELL_SIZE * well.scale / lib.PHONE.deviceScaleFactor : 0;
  if (cell < size.cell) problems.push(`a cell of the well is ${cell} CSS px`);
  problems.push(...await checkLayout(page), ...await checkOffFrame(page));
  return {problems, cell, parts: seen.parts, picture: seen.same};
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

module.exports = {checkLayout, checkStill, checkInsets, checkOffFrame, checkPlay, partsAsSim,
                  sameAsSim};
