// A small test harness for the browser tests: named tests, a phone page with real touch
// input, screenshots read back as pixels, and the closing "N passed, M failed" line.
'use strict';
const fs = require('fs');
const path = require('path');
const { decode, near } = require('./png');

const ROOT = path.resolve(__dirname, '../../..');
const OUT = process.env.PAIRTRACE_WEB_OUT || path.join(__dirname, '..', 'out');

// The game's palette, read from its widget header so the checks follow it.
function palette() {
  const text = fs.readFileSync(path.join(ROOT, 'ui/Widgets.h'), 'utf8');
  const colours = {};
  for (const m of text.matchAll(/constexpr Color (k\w+)\{(\d+), (\d+), (\d+), (\d+)\}/g)) {
    colours[m[1]] = [Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5])];
  }
  for (const k of ['kTileNormal', 'kTileHighlight', 'kSegment', 'kDim', 'kCard', 'kAccent']) {
    if (!colours[k]) throw new Error('ui/Widgets.h has no colour ' + k);
  }
  return colours;
}

// `under` seen through `over` with its alpha.
function blend(over, under) {
  const a = over[3] / 255;
  return [0, 1, 2].map((i) => Math.round(over[i] * a + under[i] * (1 - a)));
}

class Failure extends Error {}

function expect(cond, what) {
  if (!cond) throw new Failure(what);
}

function expectColour(img, x, y, want, tolerance, what) {
  const got = img.at(x, y);
  expect(near(got, want, tolerance),
         `${what}: pixel (${Math.round(x)}, ${Math.round(y)}) is rgb(${got}), expected about rgb(${want.slice(0, 3)})`);
}

async function waitFor(what, fn, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await fn();
    if (last) return last;
    if (Date.now() > end) throw new Failure('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A page of the game on a phone-like context, with touch input sent as the device would.
class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.errors = [];
    this.consoleLines = [];
    page.on('pageerror', (e) => this.errors.push(e.message));
    page.on('console', (m) => {
      this.consoleLines.push(`${m.type()}: ${m.text()}`);
    });
  }

  static async open(context, url) {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const g = new GamePage(page, cdp);
    if (url) await g.goto(url);
    return g;
  }

  async goto(url) {
    await this.page.goto(url);
    await this.drawn();
  }

  async reload() {
    await this.page.reload();
    await this.drawn();
  }

  async drawn() {
    await this.page.waitForFunction(() => document.documentElement.dataset.drawn === '1' && window.pairtraceState,
                                    null, { timeout: 15000 });
  }

  state() {
    return this.page.evaluate(() => window.pairtraceState());
  }

  async waitState(what, pred, timeoutMs) {
    return waitFor(what, async () => {
      const s = await this.state();
      return pred(s) ? s : null;
    }, timeoutMs);
  }

  async button(pathEnd) {
    const s = await this.state();
    const b = s.buttons.find((x) => x.path === pathEnd || x.path.endsWith('/' + pathEnd));
    expect(b, `no button ${pathEnd} on screen; buttons: ${s.buttons.map((x) => x.path).join(', ')}`);
    return b;
  }

  async touch(type, x, y) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, radiusX: 4, radiusY: 4, force: 1, id: 1 }],
    });
  }

  async tap(x, y) {
    await this.touch('touchStart', x, y);
    await this.touch('touchEnd', x, y);
  }

  async tapButton(pathEnd) {
    const b = await this.button(pathEnd);
    await this.tap(b.cssX, b.cssY);
  }

  // From the title screen to antonyms level 1's board, its definition dialog closed: the
  // board's state.
  async toFirstBoard() {
    await this.tapButton('btnPlay');
    await this.waitState('the home screen', (x) => x.scene === 'HomeScene');
    await this.tapButton('btnAnto');
    const s = await this.waitState('the definition dialog',
                                   (x) => x.scene === 'GameScene' && x.buttons.some((b) => b.path.includes('canvasRequests')));
    const close = s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnClose'));
    if (!close) throw new Error('no close button on the definition dialog');
    await this.tap(close.cssX, close.cssY);
    return this.waitState('the board without the dialog', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')));
  }

  // A finger slides through the points in small steps; `beforeLift` runs with it still down.
  async slide(points, beforeLift) {
    await this.touch('touchStart', points[0][0], points[0][1]);
    for (let i = 1; i < points.length; i++) {
      const [ax, ay] = points[i - 1];
      const [bx, by] = points[i];
      const steps = Math.max(2, Math.ceil(Math.hypot(bx - ax, by - ay) / 8));
      for (let s = 1; s <= steps; s++) {
        await this.touch('touchMove', ax + ((bx - ax) * s) / steps, ay + ((by - ay) * s) / steps);
      }
    }
    if (beforeLift) await beforeLift();
    const [lx, ly] = points[points.length - 1];
    await this.touch('touchEnd', lx, ly);
  }

  // Holds the page's installed clock still at about its present time. The clock runs on
  // between reading it and the pause, so a moment already passed is read again a little
  // further ahead.
  async pauseClock() {
    for (let ahead = 2; ; ahead *= 2) {
      const at = await this.page.evaluate((ms) => Date.now() + ms, ahead);
      try {
        await this.page.clock.pauseAt(at);
        return;
      } catch (e) {
        if (!/to the past/.test(String(e.message)) || ahead >= 4096) throw e;
      }
    }
  }

  // A screenshot saved under out/ and read back as pixels.
  async shot(name) {
    fs.mkdirSync(OUT, { recursive: true });
    const file = path.join(OUT, name + '.png');
    // Two frames pass first, so what was drawn is on the screen.
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const buf = await this.page.screenshot({ path: file });
    return decode(buf);
  }

  dpr() {
    return this.page.evaluate(() => window.devicePixelRatio);
  }
}

// Chains of adjacent cells spelling `word` (case ignored); the first found.
function findChain(cells, word) {
  const at = new Map(cells.map((c) => [c.row + ',' + c.col, c]));
  const w = word.toUpperCase();
  const walk = (cell, i, used) => {
    if (cell.letter.toUpperCase() !== w[i]) return null;
    if (i === w.length - 1) return [cell];
    used.add(cell);
    for (let dr = -1; dr <= 1; dr++) {
      for (let dc = -1; dc <= 1; dc++) {
        const n = at.get(cell.row + dr + ',' + (cell.col + dc));
        if (!n || used.has(n) || (dr === 0 && dc === 0)) continue;
        const rest = walk(n, i + 1, used);
        if (rest) return [cell, ...rest];
      }
    }
    used.delete(cell);
    return null;
  };
  for (const c of cells) {
    const chain = walk(c, 0, new Set());
    if (chain) return chain;
  }
  return null;
}

// The answer of a level, from the shipped level file: "bad-good" is level 1's.
function answerOf(type, level) {
  const line = fs.readFileSync(path.join(ROOT, 'data/levels', type + '.txt'), 'utf8').split('\n')[level - 1];
  return line.split('-')[1].trim();
}

// The store's text as numbers by key.
function storeOf(text) {
  const out = {};
  for (const l of String(text || '').split('\n')) {
    const m = /^([^=]+)=(-?\d+)$/.exec(l);
    if (m) out[m[1]] = Number(m[2]);
  }
  return out;
}

async function runAll(tests, { filter } = {}) {
  let passed = 0;
  let failed = 0;
  for (const t of tests) {
    if (filter && !t.name.includes(filter)) continue;
    const started = Date.now();
    try {
      const note = await t.fn();
      if (note && note.skip) {
        console.log(`SKIP ${t.name}: ${note.skip}`);
        continue;
      }
      passed++;
      console.log(`PASS ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? ' - ' + note : ''}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}: ${e instanceof Failure ? e.message : e.stack || e}`);
    }
  }
  return { passed, failed };
}

module.exports = { ROOT, OUT, palette, blend, expect, expectColour, waitFor, GamePage, findChain, answerOf, storeOf, runAll,
                  Failure };
