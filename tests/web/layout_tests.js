// Browser tests of the layout on three phone screens, portrait and held sideways: on every
// screen a player meets, each control is big enough to hit, nothing drawn runs into
// anything else or off the screen, nothing sits under the banner, and a screen at rest
// draws no frames. Boxes come from the page's debug state (pt_debug_state's "layout").
'use strict';
const { expect, waitFor, GamePage, findChain, answerOf } = require('./lib/harness');
const { STORE_KEY } = require('./lib/play');

const SIZES = [
  { name: '390x844', width: 390, height: 844 },
  { name: '320x568', width: 320, height: 568 },
  // Held sideways: here every control keeps the 44 px a finger wants.
  { name: '844x390', width: 844, height: 390, finger: 44 },
  // A wide desktop window: the same layout, for a mouse.
  { name: '1280x720 desktop', width: 1280, height: 720, desktop: true },
];
const MIN = 24;  // CSS pixels, the least any control may be
const SLACK = 1;  // CSS pixels two boxes may share: rounding, antialiasing

// Phones by touch at two device pixels a CSS pixel; the desktop at one, with touch too
// (the tests tap as a finger would).
const contextFor = (size) => ({
  viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.desktop ? 1 : 2,
  isMobile: !size.desktop, hasTouch: true,
});

// The layout in CSS pixels from the top-left: {id, k, x, y, w, h}.
async function layoutOf(g) {
  const s = await g.state();
  const dpr = await g.dpr();
  const H = s.screen[1];
  return {
    state: s,
    W: s.screen[0] / dpr,
    H: H / dpr,
    items: s.layout.map((it) => ({
      id: it.id, k: it.k,
      x: it.r[0] / dpr, y: (H - it.r[1] - it.r[3]) / dpr, w: it.r[2] / dpr, h: it.r[3] / dpr,
    })),
  };
}

const inside = (a, b) => b.id.startsWith(a.id + '/') || a.id.startsWith(b.id + '/');
const shared = (a, b) => Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
const sharedY = (a, b) => Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
const box = (a) => `${a.id} [${a.x.toFixed(1)}, ${a.y.toFixed(1)}, ${a.w.toFixed(1)}x${a.h.toFixed(1)}]`;

// What is wrong with one screen's layout, as lines; and the smallest control on it.
function faults(l, size) {
  const out = [];
  const controls = l.items.filter((it) => it.k === 'b' || it.k === 'c');
  for (const c of controls) {
    if (c.w < MIN || c.h < MIN) out.push(`${box(c)} is under ${MIN}x${MIN}`);
    else if (size.finger && c.k === 'b' && (c.w < size.finger || c.h < size.finger)) {
      out.push(`${box(c)} is under ${size.finger}x${size.finger}`);
    }
  }
  for (const it of l.items) {
    if (it.x < -SLACK || it.y < -SLACK || it.x + it.w > l.W + SLACK || it.y + it.h > l.H + SLACK) {
      out.push(`${box(it)} runs off the ${l.W}x${l.H} screen`);
    }
  }
  // Every pair that is not one inside the other (a button and its label or icon).
  const drawn = l.items.filter((it) => it.k !== 'banner' && !it.id.startsWith('TestBanner/'));
  for (let i = 0; i < drawn.length; i++) {
    for (let j = i + 1; j < drawn.length; j++) {
      const a = drawn[i];
      const b = drawn[j];
      if (inside(a, b)) continue;
      if (shared(a, b) > SLACK && sharedY(a, b) > SLACK) out.push(`${box(a)} overlaps ${box(b)}`);
    }
  }
  const banner = l.items.find((it) => it.k === 'banner');
  if (banner) {
    for (const it of drawn) {
      if (shared(it, banner) > SLACK && sharedY(it, banner) > SLACK) out.push(`${box(it)} is under the banner`);
    }
  }
  const smallest = controls.filter((c) => c.k === 'b').reduce((m, c) => (!m || Math.min(c.w, c.h) < Math.min(m.w, m.h) ? c : m), null);
  return { out, smallest };
}

// A screen that does not move draws nothing: over two half-second windows, one at least
// has no frame (the other may hold a countdown's minute).
async function expectIdle(g, what) {
  const frames = async () => (await g.state()).frames;
  for (let i = 0; i < 2; i++) {
    const a = await frames();
    await g.page.waitForTimeout(500);
    if ((await frames()) === a) return;
  }
  throw new Error(`${what}: frames were drawn at rest`);
}

function register(test, { browser, url }) {
  for (const size of SIZES) {
    test(`layout ${size.name}: every screen fits, no control under ${size.finger || MIN} px, nothing overlaps`, async () => {
      const context = await browser.newContext(contextFor(size));
      const seen = [];
      const problems = [];
      try {
        const g = await GamePage.open(context, url + '?ads=test&seed=1');
        // The first level's lesson is learned: the board rests.
        await g.page.evaluate((k) => localStorage.setItem(k, 'pairtrace-store 1\nLESSON_DONE=1\nend\n'), STORE_KEY);
        await g.reload();
        const check = async (what, { idle = true } = {}) => {
          // Panels rise into place: measured once they are at rest.
          await g.waitState(`${what} at rest`, (x) => x.motions === 0, 8000);
          const l = await layoutOf(g);
          const { out, smallest } = faults(l, size);
          for (const f of out) problems.push(`${what}: ${f}`);
          if (smallest) seen.push(`${what} ${smallest.w.toFixed(0)}x${smallest.h.toFixed(0)} (${smallest.id.split('/').pop()})`);
          if (idle) await expectIdle(g, what);
          return l.state;
        };
        const tapPath = async (pred, what) => {
          const s = await g.state();
          const b = s.buttons.find((x) => pred(x.path));
          expect(b, `no ${what} on screen; buttons: ${s.buttons.map((x) => x.path).join(', ')}`);
          await g.tap(b.cssX, b.cssY);
        };
        const has = (part) => (x) => x.buttons.some((b) => b.path.includes(part));

        await check('title');
        await g.tapButton('btnPlay');
        await g.waitState('home', (x) => x.scene === 'HomeScene');
        await check('home');
        await tapPath((p) => p.endsWith('HomeScene/btnSettings') || p === 'Canvas/btnSettings', 'MENU');
        await g.waitState('settings on home', has('canvasSettings'));
        await check('home settings');
        await tapPath((p) => p.includes('canvasSettings') && p.endsWith('btnClose'), 'the settings close');
        await g.waitState('home again', (x) => !has('canvasSettings')(x));

        await g.tapButton('btnAnto');
        await g.waitState('the definition dialog', (x) => x.scene === 'GameScene' && has('canvasRequests')(x));
        await check('definition dialog');
        await tapPath((p) => p.includes('canvasRequests') && p.endsWith('btnClose'), 'the dialog close');
        const board = await g.waitState('the board', (x) => !has('canvasRequests')(x));
        // The banner comes (or not, where the board leaves no room) a few seconds in.
        await g.page.waitForTimeout(4500);
        const b = await check('board');
        seen.push(`banner ${b.banner ? 'shown' : 'not shown'}`);
        // The HUD's icons are drawn, and the mirror still names their buttons by their words.
        const icons = b.layout.filter((it) => it.k === 'i').map((it) => it.id);
        for (const want of ['HUD/btnSettings/Icon', 'HUD/btnHint/Icon', 'HUD/txtCoins/Icon']) {
          expect(icons.includes(want), `no ${want} among the icons drawn: ${icons.join(', ')}`);
        }
        for (const name of ['MENU', 'HINT']) {
          expect(await g.page.getByRole('button', { name, exact: true }).count() === 1, `the mirror has no button named ${name}`);
        }

        await tapPath((p) => p.endsWith('HUD/btnSettings'), 'MENU');
        await g.waitState('the settings', has('canvasSettings'));
        await check('settings');
        await tapPath((p) => p.includes('canvasSettings') && p.endsWith('btnClose'), 'the settings close');
        await g.waitState('the board again', (x) => !has('canvasSettings')(x));

        await tapPath((p) => p.endsWith('HUD/btnHint'), 'HINT');
        await g.waitState('the video offer', has('canvasRequests'));
        await check('video offer');
        await tapPath((p) => p.includes('canvasRequests') && p.endsWith('btnOK'), 'the offer OK');
        await g.waitState('the test video', (x) => !!x.ad, 8000);
        await check('test video', { idle: false });  // its countdown runs
        await g.waitState('the video over', (x) => !x.ad, 12000);
        await g.waitState('the board after the video', (x) => !has('canvasRequests')(x) && !x.ad, 8000);

        const chain = findChain(board.cells, answerOf('antonyms', 1));
        expect(chain, 'no chain of the answer on the board');
        await g.slide(chain.map((c) => [c.cssX, c.cssY]));
        await g.waitState('the level-complete panel', has('btnNext'), 8000);
        await check('level complete');
      } finally {
        await context.close();
      }
      // A fresh player's first board: the lesson's line under the board (its hand moves).
      const fresh = await browser.newContext(contextFor(size));
      try {
        const g = await GamePage.open(fresh, url + '?ads=off&seed=1');
        await g.toFirstBoard();
        await waitFor('the lesson line', async () => (await g.state()).texts.some((t) => /^Slide from the first letter/.test(t)));
        const l = await layoutOf(g);
        for (const f of faults(l, size).out) problems.push(`lesson: ${f}`);
      } finally {
        await fresh.close();
      }
      expect(problems.length === 0, problems.join('\n    '));
      return 'smallest buttons: ' + seen.join('; ');
    });
  }
}

module.exports = { register, faults };
