// What the walks through the page share (engine-walk.js by keys, touch-walk.js
// by touch): pelmora-sim run on a script, its pictures read, and a watch in
// the page that notes the first frame equal to each wanted picture.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const {sleep} = require('./basics');

// Through the test drivers' helper, which links the data and kills a hang.
const SIM_RUN = `
import sys
sys.path.insert(0, ${JSON.stringify(path.join(__dirname, '..', 'lib'))})
import simrun
ran = simrun.shots(sys.argv[1], sys.stdin.read(), sys.argv[2], sys.argv[3])
sys.stdout.write(ran.out)
sys.exit(f"status {ran.status}: {ran.last_line} {ran.err}" if ran.status else 0)`;

// The run's trace lines (`@...`), for what the pictures do not say.
function runSimulator(program, dataDir, simDir, script) {
  const run = spawnSync('/usr/bin/python3', ['-c', SIM_RUN, program, simDir, dataDir],
                        {input: script, encoding: 'utf8', maxBuffer: 1 << 28});
  if (run.status !== 0) throw new Error(`pelmora-sim: ${run.error || run.stderr}`);
  return run.stdout.split('\n').filter((line) => line.startsWith('@'));
}

// An 8-bit RGB or RGBA PNG (what pelmora-sim and a browser's screenshot
// write) as RGBA bytes.
function readPng(file) { return readPngBytes(fs.readFileSync(file), file); }

function readPngBytes(png, file = 'the picture') {
  const idat = [];
  let width, height, bpp;
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      if (body[8] !== 8 || ![2, 6].includes(body[9]) || body[12] !== 0)
        throw new Error(`${file}: not an 8-bit RGB(A) PNG`);
      bpp = body[9] === 6 ? 4 : 3;
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = width * bpp;
  const rgba = Buffer.alloc(width * height * 4, 255);
  let above = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      line[i] += [0, a, b, (a + b) >> 1, paeth][filter];
    }
    for (let x = 0; x < width; ++x) line.copy(rgba, (y * width + x) * 4, x * bpp, x * bpp + 3);
    above = line;
  }
  return {width, height, rgba};
}

// Looks at the canvas every frame the page draws and notes the first frame
// that equals each wanted picture, so that no screen is missed however
// slowly the test asks. RGB only: the canvas is opaque.
function installWatch() {
  if (window.walkWatch) return;
  const watch = window.walkWatch = {want: {}, seen: {}, fewest: {}, looks: 0};
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d');
  function look() {
    const names = Object.keys(watch.want).filter((name) => !(name in watch.seen));
    if (names.length) {
      ++watch.looks;
      const now = new Uint32Array(
        context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
      for (const name of names) {
        const want = watch.want[name];
        let differing = want.length === now.length ? 0 : Infinity;
        for (let i = 0; i < want.length && differing < Infinity; ++i)
          if ((now[i] ^ want[i]) & 0xffffff) ++differing;
        if (differing === 0) watch.seen[name] = watch.looks;
        else watch.fewest[name] = Math.min(differing, watch.fewest[name] ?? Infinity);
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
}

function want(names, pictures) {
  Object.assign(window.walkWatch, {want: {}, seen: {}, fewest: {}});
  for (const [name, base64] of names.map((n, i) => [n, pictures[i]])) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    window.walkWatch.want[name] = new Uint32Array(bytes.buffer);
  }
}

// Where the game's pixel (x, y) or a control lies on the page, in CSS pixels:
// through the element that shows that pixel now (each names its region of
// the frame, data-region: the whole frame, or on a phone in play the well,
// the panel and the combo box on their own; and where it is sharp its
// device pixels a game pixel, data-scale), read anew, as a touch lays the
// page out for a finger.
function pointOnPage(x, y, id) {
  if (id) {
    const r = document.getElementById(id).getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2};
  }
  for (const shown of document.querySelectorAll('[data-region]')) {
    const [left, top, width, height] = shown.getAttribute('data-region').split(' ').map(Number);
    const r = shown.getBoundingClientRect();
    if (!r.width || x < left || y < top || x >= left + width || y >= top + height) continue;
    const scale = Number(shown.getAttribute('data-scale')) / devicePixelRatio;
    return {x: r.left + (x - left + 0.5) * (scale || r.width / width),
            y: r.top + (y - top + 0.5) * (scale || r.height / height)};
  }
  throw new Error(`the game's pixel ${x},${y} is not on the page`);
}

// The parts of the frame the page shows, by id.
const partsShown = () => [...document.querySelectorAll('[data-region]')]
    .filter((e) => e.getBoundingClientRect().width > 0).map((e) => e.id);

// The engine, its drags noting in `report` what the page showed as they
// began, and the check that the well showed on its own, as on a phone.
function notingDrags(engine, report) {
  return {...engine, drag: async (from, to, ms) => {
    report.dragOn = await engine.evaluate(partsShown);
    return engine.drag(from, to, ms);
  }};
}
function draggedOnTheWell(report) {
  if (!(report.dragOn || []).includes('part-well'))
    throw new Error(`the drag was not on the well on its own: ${report.dragOn}`);
}

const seen = () => ({seen: window.walkWatch.seen, fewest: window.walkWatch.fewest});
const canvasPng = () => document.getElementById('canvas').toDataURL('image/png');
const sound = () => {
  const a = window.Module && Module.pelmoraAudio;
  return a ? {kind: a.kind, state: a.context.state, level: a.level, pulls: a.pulls,
              rate: a.context.sampleRate} : null;
};

// Asks `probe` of the page until `done` says yes, doing `between` between
// the questions; throws after limitMs.
async function until(engine, probe, done, limitMs, what, between = () => sleep(100)) {
  for (const t0 = Date.now(); ;) {
    const answer = await engine.evaluate(probe);
    if (done(answer)) return answer;
    if (Date.now() - t0 > limitMs) {
      throw Object.assign(new Error(`${what}: not within ${limitMs / 1000} s`), {answer});
    }
    await between();
  }
}

module.exports = {runSimulator, readPng, readPngBytes, installWatch, want, seen, canvasPng, sound,
                  until, pointOnPage, notingDrags, draggedOnTheWell};
