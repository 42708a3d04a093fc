// Browser tests of the web build: the game on an emulated phone (touch, 2.625 device
// pixels per CSS pixel), its store, its offline copy, and the driver scenarios through
// ?driver. Usage: node run_tests.js DIST_DIR [--filter TEXT] [--native PAIRTRACE_BINARY]
// Prints one line per test and closes with "N passed, M failed".
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const server = require('./lib/server');
const hosts = require('./lib/hosts');
const { launch, PHONE } = require('./lib/browser');
const scenario = require('./lib/scenario');
const { near, decode } = require('./lib/png');
const { ROOT, OUT, palette, blend, expect, expectColour, waitFor, GamePage, findChain, answerOf, storeOf, runAll } = require('./lib/harness');

const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const positional = args.filter((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--')));
const dist = path.resolve(positional[0] || path.join(ROOT, 'build/web/dist'));
const filter = opt('--filter');
const native = opt('--native');

const C = palette();
const STORE_KEY = 'pairtrace.store';
const TOL = 6;

// A point inside a tile that no letter covers: near its top-left corner.
function tileCorner(cell, dpr, screenH) {
  return tileCorners(cell, screenH)[0];
}

// Points near the four corners of a tile, inside it and clear of its letter, in device
// pixels from the top-left. A traced line may cross two of them, never more.
function tileCorners(cell, screenH) {
  return [[0.14, 0.86], [0.86, 0.86], [0.14, 0.14], [0.86, 0.14]].map(([fx, fy]) =>
    [cell.x + cell.w * fx, screenH - (cell.y + cell.h * fy)]);
}

// Once the service worker controls the page: the network goes away and the page reloads.
async function reloadOffline(g, context) {
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor('the service worker to control the page',
                () => g.page.evaluate(() => !!navigator.serviceWorker.controller), 10000).catch(async () => {
    await g.reload();
  });
  await context.setOffline(true);
  await g.reload();
}

// From the title screen to antonyms level 1's level-complete panel, the answer traced by a finger.
async function playFirstLevel(g) {
  const s = await g.toFirstBoard();
  const answer = answerOf('antonyms', 1);
  const chain = findChain(s.cells, answer);
  expect(chain, `no chain spells ${answer} on the board`);
  await g.slide(chain.map((c) => [c.cssX, c.cssY]));
  await g.waitState('the level-complete panel at rest',
                    (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
}

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) throw new Error(`no build in ${dist}; run scripts/web-build.sh`);
  const srv = await server.start(dist);
  const browser = await launch();
  const url = srv.url;
  const tests = [];
  const test = (name, fn) => tests.push({ name, fn });

  // ---- the game on a phone ----

  test('phone: title, home, definition, trace, level complete, next level; reload keeps progress; offline start', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const g = await GamePage.open(context);
      // The meanings files are fetched by the page when a level first opens.
      const meaningsAsked = [];
      g.page.on('request', (r) => {
        if (/\.meanings$/.test(new URL(r.url()).pathname)) meaningsAsked.push(path.basename(new URL(r.url()).pathname));
      });
      await g.goto(url);
      const dpr = await g.dpr();
      expect(dpr === 2.625, 'devicePixelRatio is ' + dpr);
      expect((await g.page.title()) === 'pairtrace', 'page title is ' + (await g.page.title()));
      const canvas = await g.page.evaluate(() => {
        const c = document.getElementById('game');
        return { w: c.width, h: c.height, touchAction: getComputedStyle(c).touchAction };
      });
      expect(canvas.w === Math.round(412 * 2.625) && canvas.h === Math.round(915 * 2.625),
             `canvas backing store is ${canvas.w}x${canvas.h}, not the viewport at the device's density`);
      expect(canvas.touchAction === 'none', 'canvas touch-action is ' + canvas.touchAction);

      // Title screen.
      let s = await g.waitState('the title screen', (x) => x.scene === 'StartScene');
      expect(s.screen[0] === canvas.w && s.screen[1] === canvas.h, 'engine screen is ' + s.screen);
      let img = await g.shot('01-title');
      const play = await g.button('btnPlay');
      expectColour(img, play.x + play.w * 0.08, canvas.h - (play.y + play.h / 2), C.kAccent, TOL, 'PLAY button');
      expectColour(img, 4, 4, [24, 28, 44], TOL, 'background');

      // Home.
      await g.tapButton('btnPlay');
      s = await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      img = await g.shot('02-home');
      for (const name of ['btnAnto', 'btnHomo', 'btnSyno']) {
        const b = await g.button(name);
        expectColour(img, b.x + b.w * 0.04, canvas.h - (b.y + b.h / 2), C.kAccent, TOL, name);
      }

      expect(meaningsAsked.length === 0, 'meanings fetched before any level opened: ' + meaningsAsked);

      // A level, with its definition dialog over the board.
      await g.tapButton('btnAnto');
      s = await g.waitState('the definition dialog',
                            (x) => x.scene === 'GameScene' && x.buttons.some((b) => b.path.includes('canvasRequests')));
      expect(s.cells.length === 25, `${s.cells.length} cells on the board`);
      expect(s.texts.includes('BAD'), 'the source word BAD is not shown: ' + s.texts.join(' | '));
      img = await g.shot('03-definition');
      const dimTile = blend(C.kDim, C.kTileNormal);
      // Corner cells sit outside the dialog's card: seen through the dim overlay.
      for (const cell of s.cells.filter((c) => (c.row === 4 && (c.col === 0 || c.col === 4)))) {
        const [x, y] = tileCorner(cell, dpr, canvas.h);
        expectColour(img, x, y, dimTile, TOL, `cell ${cell.row},${cell.col} under the dim overlay`);
      }
      const close = s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnClose'));
      expect(close, 'no close button on the definition dialog');
      await waitFor('the antonyms\' meanings to be fetched', () => meaningsAsked.length > 0, 5000);
      expect(meaningsAsked.join() === 'antonyms.meanings', 'the level fetched ' + meaningsAsked.join());
      await g.tap(close.cssX, close.cssY);
      s = await g.waitState('the board without the dialog', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')));
      img = await g.shot('04-board');
      for (const cell of s.cells) {
        const [x, y] = tileCorner(cell, dpr, canvas.h);
        expectColour(img, x, y, C.kTileNormal, TOL, `cell ${cell.row},${cell.col} at rest`);
      }

      // The answer, traced by a finger across the cells' real positions.
      const answer = answerOf('antonyms', 1);
      const chain = findChain(s.cells, answer);
      expect(chain, `no chain spells ${answer} on the board`);
      let mid;
      await g.slide(chain.map((c) => [c.cssX, c.cssY]), async () => {
        mid = await g.shot('05-tracing');
      });
      const traced = new Set(chain.map((c) => c.row + ',' + c.col));
      for (const cell of s.cells) {
        const on = traced.has(cell.row + ',' + cell.col);
        const want = on ? C.kTileHighlight : C.kTileNormal;
        const seen = tileCorners(cell, canvas.h).map(([x, y]) => mid.at(x, y));
        const hits = seen.filter((p) => near(p, want, TOL)).length;
        expect(hits >= (on ? 2 : 4), `cell ${cell.row},${cell.col} while tracing shows ${seen.map((p) => 'rgb(' + p + ')').join(' ')}; ` +
               `expected ${on ? 'the highlight' : 'the resting'} colour rgb(${want.slice(0, 3)})`);
      }
      // The line between the first two cells, halfway: the segment's colour over the gap or tiles.
      const a = chain[0], b = chain[1];
      const mx = (a.x + a.w / 2 + b.x + b.w / 2) / 2, my = canvas.h - (a.y + a.h / 2 + b.y + b.h / 2) / 2;
      const seg = mid.at(mx, my);
      expect(seg[0] > 200 && seg[1] > 90 && seg[1] < 170 && seg[2] < 90, `segment pixel is rgb(${seg})`);
      const scroll = await g.page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport ? window.visualViewport.scale : 1]);
      expect(scroll[0] === 0 && scroll[1] === 0 && scroll[2] === 1, 'the slide moved or zoomed the page: ' + scroll);

      // Level complete: the panel comes by itself (a timed task wakes the loop).
      // It rises into place first.
      s = await g.waitState('the level-complete panel at rest',
                            (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
      img = await g.shot('06-complete');
      const next = await g.button('btnNext');
      expectColour(img, next.x + next.w * 0.05, canvas.h - (next.y + next.h / 2), C.kAccent, TOL, 'NEXT button');
      // An untraced cell of the bottom row, below the card: the board dimmed behind the panel.
      const corner = s.cells.find((c) => c.row === 4 && !traced.has(c.row + ',' + c.col));
      // Its lower corner: the card, grown for the meanings, reaches over the tile's top.
      expectColour(img, ...tileCorners(corner, canvas.h)[2], blend(C.kDim, C.kTileNormal), TOL, 'board behind the panel');
      const afterWin = storeOf(await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
      expect(afterWin.CURRENT_LEVEL_0 === 1, 'stored level after the win: ' + JSON.stringify(afterWin));
      expect(afterWin.TOTAL_COIN > 0, 'no coins stored after the win: ' + JSON.stringify(afterWin));

      // The next level.
      await g.tapButton('btnNext');
      s = await g.waitState('level 2', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 2\//.test(t)));
      const src2 = fs.readFileSync(path.join(ROOT, 'data/levels/antonyms.txt'), 'utf8').split('\n')[1].split('-')[0].trim();
      expect(s.texts.includes(src2.toUpperCase()), `level 2's word ${src2} is not shown`);
      img = await g.shot('07-next-level');
      const rested = s.cells.find((c) => c.row === 0 && c.col === 0);
      const px = img.at(...tileCorner(rested, dpr, canvas.h));
      expect(px[0] < 120, `cell 0,0 on level 2 is rgb(${px}), not a resting or dimmed tile`);

      // A reload keeps coins and level.
      const before = await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY);
      await g.reload();
      const kept = await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY);
      expect(kept === before, 'the reload changed the store:\n' + before + '\n---\n' + kept);
      await g.tapButton('btnPlay');
      await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      s = await g.waitState('level 2 after the reload', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 2\//.test(t)), 8000);
      // The definition dialog is not offered again on this level; the menu shows the coins.
      expect(!s.buttons.some((b) => b.path.includes('canvasRequests')), 'the definition dialog came back after the reload');
      await g.tapButton('btnSettings');
      s = await g.waitState('the settings panel', (x) => x.buttons.some((b) => b.path.includes('canvasSettings')));
      await g.shot('08-after-reload-menu');
      const coins = storeOf(kept).TOTAL_COIN;
      expect(s.texts.some((t) => new RegExp('\\b' + coins + '\\b').test(t)),
             `coins ${coins} are not shown after the reload: ${s.texts.join(' | ')}`);

      // Offline: the service worker has the game.
      await reloadOffline(g, context);
      s = await g.waitState('the title screen offline', (x) => x.scene === 'StartScene');
      img = await g.shot('09-offline');
      const playOff = await g.button('btnPlay');
      expectColour(img, playOff.x + playOff.w * 0.08, canvas.h - (playOff.y + playOff.h / 2), C.kAccent, TOL, 'PLAY button offline');
      await g.tapButton('btnPlay');
      await g.waitState('the home screen offline', (x) => x.scene === 'HomeScene');
      // Level 2 offline: its panel has the meanings the service worker kept.
      await g.tapButton('btnAnto');
      s = await g.waitState('level 2 offline', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 2\//.test(t)));
      const chain2 = findChain(s.cells, answerOf('antonyms', 2));
      expect(chain2, 'no chain spells level 2\'s answer offline');
      await g.slide(chain2.map((c) => [c.cssX, c.cssY]));
      s = await g.waitState('level 2 complete offline',
                            (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
      const word2 = answerOf('antonyms', 2).toUpperCase() + ': ';
      expect(s.texts.some((t) => t.includes(word2)), `no meaning of ${word2}offline: ` + s.texts.join(' | '));
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
    }
  });

  // A damaged stored value is kept under another key, reported once, and the game starts
  // from what could be read; a second damage does not overwrite the first copy.
  const damaged = [
    { name: 'not a store', text: 'hello\n', readable: {} },
    { name: 'truncated', text: 'pairtrace-store 1\nTOTAL_COIN=12\nCURRENT_LEVEL_0=3', readable: { TOTAL_COIN: 12, CURRENT_LEVEL_0: 3 } },
    { name: 'a bad value', text: 'pairtrace-store 1\nTOTAL_COIN=lots\nCURRENT_LEVEL_0=4\nend\n', readable: { CURRENT_LEVEL_0: 4 } },
  ];
  test('store: damaged values are kept aside and reported; the game starts from what is readable', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const g = await GamePage.open(context, null);
      await g.page.goto(url + 'manifest.webmanifest');  // same origin, before the game runs
      for (const [i, c] of damaged.entries()) {
        await g.page.evaluate(([k, t]) => localStorage.setItem(k, t), [STORE_KEY, c.text]);
        g.consoleLines.length = 0;
        await g.goto(url);
        const aside = STORE_KEY + '.damaged.' + (i + 1);
        const kept = await g.page.evaluate((k) => localStorage.getItem(k), aside);
        expect(kept === c.text, `${c.name}: ${aside} holds ${JSON.stringify(kept)}`);
        const reports = g.consoleLines.filter((l) => l.startsWith('error: pairtrace: store:'));
        expect(reports.length === 1 && reports[0].includes(aside) && reports[0].includes('damaged'),
               `${c.name}: reports were ${JSON.stringify(reports)}`);
        // The first save writes what was read; earlier copies stay as they were.
        await g.tapButton('btnPlay');
        await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
        await g.tapButton('btnAnto');
        await g.waitState('a level', (x) => x.scene === 'GameScene');
        const now = storeOf(await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
        for (const [k, v] of Object.entries(c.readable)) expect(now[k] === v, `${c.name}: ${k} is ${now[k]} after the first save, not ${v}`);
        for (let j = 0; j < i; j++) {
          const earlier = await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY + '.damaged.' + (j + 1));
          expect(earlier === damaged[j].text, `${c.name}: the copy of ${damaged[j].name} changed`);
        }
        await g.page.evaluate((k) => localStorage.removeItem(k), STORE_KEY);
      }
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
    }
  });

  // Two tabs of one origin are two copies of the game on one store: the second is refused
  // the Web Lock, says so on screen and in one error line, and writes nothing, while the
  // first saves as ever. Once the first is gone, a reload of the second takes the store.
  test('store: a second tab plays on without saving and says so; the first tab keeps saving', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const first = await GamePage.open(context, url);
      await first.waitState('the first tab\'s title screen', (x) => x.scene === 'StartScene');
      const before = await first.page.evaluate((k) => localStorage.getItem(k), STORE_KEY);
      const second = await GamePage.open(context, url);
      let s = await second.waitState('the second tab\'s title screen', (x) => x.scene === 'StartScene', 8000);
      const notice = s.texts.find((t) => t.includes('NOT BEING SAVED'));
      expect(notice && notice.includes('ANOTHER TAB'), 'no notice among the texts: ' + s.texts.join(' | '));
      const reports = second.consoleLines.filter((l) => l.startsWith('error: pairtrace: store:'));
      expect(reports.length === 1 && reports[0].includes('in use by another copy'),
             'reports were ' + JSON.stringify(reports));
      // The strip is drawn over the title screen, across the top.
      const dpr = await second.dpr();
      const img = await second.shot('second-tab');
      const strip = [160, 43, 52];
      expectColour(img, 4 * dpr, 4 * dpr, strip, TOL, 'the notice strip at the top left');
      // The second tab plays; the store stays as the first tab left it.
      await second.tapButton('btnPlay');
      await second.waitState('the second tab\'s home screen', (x) => x.scene === 'HomeScene');
      await second.tapButton('btnHomo');
      s = await second.waitState('a level in the second tab', (x) => x.scene === 'GameScene');
      expect(s.texts.some((t) => t.includes('NOT BEING SAVED')), 'the notice is gone after a scene load');
      const during = await second.page.evaluate((k) => localStorage.getItem(k), STORE_KEY);
      expect(during === before, `the second tab wrote the store: ${JSON.stringify(before)} -> ${JSON.stringify(during)}`);
      // The first tab still saves.
      await first.tapButton('btnPlay');
      await first.waitState('the first tab\'s home screen', (x) => x.scene === 'HomeScene');
      await first.tapButton('btnSyno');
      await first.waitState('a level in the first tab', (x) => x.scene === 'GameScene');
      const saved = storeOf(await first.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
      expect(saved.GAME_TYPE === 2, 'the first tab did not save its choice: ' + JSON.stringify(saved));
      expect(first.consoleLines.every((l) => !l.includes('in use by another copy')), 'the first tab was told it is second');
      // The first tab closed, the second reloads and is the only copy.
      await first.page.close();
      second.consoleLines.length = 0;
      await second.goto(url);
      s = await second.waitState('the reloaded tab\'s title screen', (x) => x.scene === 'StartScene', 8000);
      expect(!s.texts.some((t) => t.includes('NOT BEING SAVED')), 'the reloaded tab still shows the notice');
      expect(second.consoleLines.every((l) => !l.includes('in use by another copy')), 'the reloaded tab was refused');
      await second.tapButton('btnPlay');
      await second.waitState('home after the reload', (x) => x.scene === 'HomeScene');
      await second.tapButton('btnAnto');
      await second.waitState('a level after the reload', (x) => x.scene === 'GameScene');
      const now = storeOf(await second.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
      expect(now.GAME_TYPE === 0, 'the reloaded tab did not save: ' + JSON.stringify(now));
      expect(first.errors.length === 0 && second.errors.length === 0,
             'page errors: ' + first.errors.concat(second.errors).join('; '));
    } finally {
      await context.close();
    }
  });

  // At rest the page asks for no frames; a timed task wakes it by itself.
  test('loop: no animation frames while nothing changes; a timed task draws without input', async () => {
    const context = await browser.newContext(PHONE);
    try {
      await context.addInitScript(() => {
        window.__frames = 0;
        const raf = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (f) => {
          window.__frames++;
          return raf(f);
        };
      });
      const g = await GamePage.open(context, url);
      await g.tapButton('btnPlay');
      await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      let s = await g.waitState('a level', (x) => x.scene === 'GameScene' && x.buttons.some((b) => b.path.includes('canvasRequests')));
      const close = s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnClose'));
      await g.tap(close.cssX, close.cssY);
      s = await g.waitState('the board', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')) && x.tasks === 0);
      await g.page.waitForTimeout(300);
      const rest0 = await g.page.evaluate(() => [window.__frames, window.pairtraceState().frames]);
      await g.page.waitForTimeout(1500);
      const rest1 = await g.page.evaluate(() => [window.__frames, window.pairtraceState().frames]);
      expect(rest1[0] === rest0[0], `${rest1[0] - rest0[0]} animation frames were asked for at rest`);
      expect(rest1[1] === rest0[1], `${rest1[1] - rest0[1]} frames were drawn at rest`);
      // Solve, then touch nothing: the panel must still come.
      const chain = findChain(s.cells, answerOf('antonyms', 1));
      await g.slide(chain.map((c) => [c.cssX, c.cssY]));
      const solvedAt = Date.now();
      s = await g.waitState('the level-complete panel', (x) => x.buttons.some((b) => b.path.endsWith('btnNext')), 8000);
      const waited = (Date.now() - solvedAt) / 1000;
      expect(waited > 2.0, `the panel came after ${waited.toFixed(2)} s, before the game's delay`);
      await g.waitState('the panel at rest', (x) => x.motions === 0);
      await g.page.waitForTimeout(300);
      const done0 = await g.page.evaluate(() => window.__frames);
      await g.page.waitForTimeout(1000);
      const done1 = await g.page.evaluate(() => window.__frames);
      expect(done1 === done0, `${done1 - done0} animation frames were asked for with the panel at rest`);
      return `panel after ${waited.toFixed(2)} s`;
    } finally {
      await context.close();
    }
  });

  // Rotation and resizes: the backing store follows at the device's density and the
  // layout is redone for the new shape.
  test('screen: the canvas follows rotation and resizes', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const g = await GamePage.open(context, url);
      for (const [w, h] of [[915, 412], [412, 915], [360, 640]]) {
        const before = (await g.state()).frames;
        await g.page.setViewportSize({ width: w, height: h });
        const want = [Math.round(w * 2.625), Math.round(h * 2.625)];
        const s = await g.waitState(`a ${w}x${h} screen`, (x) => x.screen[0] === want[0] && x.screen[1] === want[1] && x.frames > before);
        const img = await g.shot(`10-screen-${w}x${h}`);
        expect(img.width === want[0] && img.height === want[1], `screenshot is ${img.width}x${img.height}`);
        const play = s.buttons.find((b) => b.path.endsWith('btnPlay'));
        expect(play.cssX > 0 && play.cssX < w && play.cssY > 0 && play.cssY < h, `PLAY is off screen at ${w}x${h}`);
        expectColour(img, play.x + play.w * 0.08, want[1] - (play.y + play.h / 2), C.kAccent, TOL, `PLAY at ${w}x${h}`);
      }
    } finally {
      await context.close();
    }
  });

  // The store link opens in a new tab without a reference back; the click sounds through
  // Web Audio once a tap has started it.
  test('platform: click sound after the first tap; store link opens with noopener', async () => {
    const context = await browser.newContext(PHONE);
    try {
      await context.addInitScript(() => {
        window.__opened = [];
        window.open = (...a) => {
          window.__opened.push(a);
          return null;
        };
        window.__tones = 0;
        const proto = (window.AudioContext || window.webkitAudioContext).prototype;
        const make = proto.createOscillator;
        proto.createOscillator = function () {
          window.__tones++;
          return make.call(this);
        };
      });
      const g = await GamePage.open(context, url);
      expect((await g.page.evaluate(() => window.__tones)) === 0, 'a sound was made before any tap');
      await g.tapButton('btnPlay');
      await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      const tones = await waitFor('a click sound', () => g.page.evaluate(() => window.__tones), 3000);
      expect(tones >= 1, 'no click sound');
      await g.tapButton('btnAnto');
      let s = await g.waitState('a level', (x) => x.buttons.some((b) => b.path.includes('canvasRequests')));
      const close = s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnClose'));
      await g.tap(close.cssX, close.cssY);
      await g.waitState('the board', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')));
      await g.tapButton('btnSettings');
      await g.waitState('the settings panel', (x) => x.buttons.some((b) => b.path.includes('canvasSettings')));
      await g.tapButton('canvasSettings/Card/btnRate').catch(async () => {
        const st = await g.state();
        const rate = st.buttons.find((b) => b.path.includes('canvasSettings') && b.path.endsWith('/btnRate'));
        expect(rate, 'no rate button in the settings panel');
        await g.tap(rate.cssX, rate.cssY);
      });
      const opened = await waitFor('the store link', () => g.page.evaluate(() => window.__opened.length && window.__opened), 3000);
      expect(opened.length === 1, `window.open was called ${opened.length} times`);
      const [link, target, features] = opened[0];
      expect(/^https?:\/\//.test(link) && target === '_blank' && features === 'noopener',
             'window.open(' + opened[0].map((x) => JSON.stringify(x)).join(', ') + ')');
      return link;
    } finally {
      await context.close();
    }
  });

  // A new build's service worker replaces the cache of the old one.
  test('offline: a new build replaces the old cache', async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'pairtrace-web-dist-'));
    fs.cpSync(dist, copy, { recursive: true });
    const own = await server.start(copy);
    const context = await browser.newContext(PHONE);
    try {
      const g = await GamePage.open(context, own.url);
      const cacheNames = () => g.page.evaluate(() => caches.keys());
      const first = 'pairtrace-' + fs.readFileSync(path.join(copy, 'build-id.txt'), 'utf8').trim();
      await waitFor('the first cache', async () => (await cacheNames()).includes(first));
      const files = await g.page.evaluate(async (n) => (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname), first);
      for (const f of ['/', '/pairtrace.js', '/pairtrace.wasm', '/boot.js', '/manifest.webmanifest', '/icon-192.png']) {
        expect(files.includes(f), `the cache lacks ${f}: ${files.join(' ')}`);
      }
      // A "new build": a changed page and a service worker naming a new cache.
      const second = 'pairtrace-0123456789abcdef';
      const sw = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8').replace(first, second);
      expect(sw.includes(second), 'sw.js does not name its cache as the build writes it');
      fs.writeFileSync(path.join(copy, 'sw.js'), sw);
      fs.appendFileSync(path.join(copy, 'index.html'), '<!-- new build -->\n');
      await g.reload();
      await g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()));
      await waitFor('the old cache to go', async () => {
        const names = (await cacheNames()).filter((n) => n.startsWith('pairtrace-'));
        return names.length === 1 && names[0] === second;
      }, 15000);
      await context.setOffline(true);
      await g.reload();
      const page = await g.page.evaluate(() => fetch('./').then((r) => r.text()));
      expect(page.includes('<!-- new build -->'), 'offline, the page is not the new build\'s');
    } finally {
      await context.close();
      await own.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });

  // ---- progress in sight, feedback, meanings, the day's pair ----

  // Three adjacent cells from the answer's first that do not spell it.
  const wrongChain = (cells, answer) => {
    const at = new Map(cells.map((c) => [c.row + ',' + c.col, c]));
    const on = new Set(answer.map((c) => c.row + ',' + c.col));
    const near = (c) => [-1, 0, 1].flatMap((dr) => [-1, 0, 1].map((dc) => at.get((c.row + dr) + ',' + (c.col + dc))))
      .filter((n) => n && n !== c);
    for (const b of near(answer[0])) {
      if (on.has(b.row + ',' + b.col)) continue;
      for (const c of near(b)) if (c !== answer[0] && !on.has(c.row + ',' + c.col)) return [answer[0], b, c];
    }
    throw new Error('no wrong chain');
  };
  const partnerOf = (type, source) => {
    const line = fs.readFileSync(path.join(ROOT, 'data/levels', type + '.txt'), 'utf8').split('\n')
      .find((l) => l.split('-')[0].trim().toUpperCase() === source);
    return line.split('-')[1].trim();
  };
  const pixelsNear = (img, x0, y0, x1, y1, want, tol) => {
    let n = 0;
    for (let y = Math.max(0, Math.round(y0)); y < Math.min(img.height, Math.round(y1)); y++)
      for (let x = Math.max(0, Math.round(x0)); x < Math.min(img.width, Math.round(x1)); x++) if (near(img.at(x, y), want, tol)) n++;
    return n;
  };

  test('returning: home progress and coins, a frame inside the wrong-trace motion, meanings on the panel, the day\'s pair and its share', async () => {
    const context = await browser.newContext(PHONE);
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
      const g = await GamePage.open(context);
      // The page's clock: its local date is the day of the pair, and a pause holds a motion still.
      await g.page.clock.install({ time: new Date(2027, 0, 1, 10, 0, 0) });
      await g.goto(url);
      const H = (await g.page.evaluate(() => document.getElementById('game').height));
      await g.tapButton('btnPlay');
      let s = await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      let img = await g.shot('11-home-progress');
      for (const t of ['LEVEL 1 / 344', 'LEVEL 1 / 465', 'LEVEL 1 / 301', 'COINS 0', '2027-01-01'])
        expect(s.texts.includes(t), `the home screen lacks "${t}": ${s.texts.join(' | ')}`);
      const daily = await g.button('btnDaily');
      expectColour(img, daily.x + daily.w * 0.04, H - (daily.y + daily.h / 2), C.kDaily, TOL, 'the daily button');

      // A wrong trace, held two frames into its motion: the traced tiles flash, then settle.
      await g.tapButton('btnAnto');
      s = await g.waitState('the definition dialog', (x) => x.buttons.some((b) => b.path.includes('canvasRequests')));
      await g.tap(s.buttons.find((b) => b.path.endsWith('canvasRequests/Card/btnOK')).cssX,
                  s.buttons.find((b) => b.path.endsWith('canvasRequests/Card/btnOK')).cssY);
      s = await g.waitState('the board', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')));
      const answer = findChain(s.cells, answerOf('antonyms', 1));
      const wrong = wrongChain(s.cells, answer);
      await g.slide(wrong.map((c) => [c.cssX, c.cssY]), () => g.pauseClock());
      await g.page.clock.runFor(34);
      const held = await g.state();
      expect(held.motions === 1, 'no motion running two frames after the wrong release: ' + held.motions);
      fs.mkdirSync(OUT, { recursive: true });
      img = decode(await g.page.screenshot({ path: path.join(OUT, '12-wrong-motion.png') }));
      for (const cell of wrong) {
        const [x, y] = tileCorners(cell, H)[0];
        const p = img.at(x + 4, y);
        expect(p[0] > C.kTileNormal[0] + 90 && p[2] < C.kTileNormal[2], `cell ${cell.row},${cell.col} mid-motion is rgb(${p})`);
      }
      await g.page.clock.resume();
      s = await g.waitState('the motion over', (x) => x.motions === 0);
      img = await g.shot('12b-wrong-settled');
      for (const cell of wrong) expectColour(img, ...tileCorner(cell, 0, H), C.kTileNormal, TOL, `cell ${cell.row},${cell.col} after the motion`);

      // The answer: the panel rises, then shows each word's meaning under the pair.
      await g.slide(answer.map((c) => [c.cssX, c.cssY]));
      s = await g.waitState('the level-complete panel at rest',
                            (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
      img = await g.shot('13-meanings');
      expect(s.texts.includes('BAD: having undesirable or negative qualities\nGOOD: having desirable or positive qualities'),
             'no meanings on the panel: ' + s.texts.join(' | '));
      const next = await g.button('btnNext');
      const k = next.h / 110;  // reference pixels to the canvas's
      const mid = next.y + next.h / 2 + 190 * k;  // the meanings' box, 190 above NEXT
      const muted = pixelsNear(img, next.x - 50 * k, H - (mid + 80 * k), next.x + next.w + 50 * k, H - (mid - 80 * k), C.kCardMuted, 30);
      expect(muted > 300, `only ${muted} pixels of meaning text on the panel`);
      expect(s.texts.includes('COINS 5'), 'the HUD does not show the new balance: ' + s.texts.join(' | '));

      // The day's pair: on the page's date, paid once, with share in place of next.
      await g.tapButton('btnHome');
      await g.waitState('home again', (x) => x.scene === 'HomeScene' && x.texts.includes('LEVEL 2 / 344'));
      await g.tapButton('btnDaily');
      s = await g.waitState('the daily level', (x) => x.scene === 'GameScene' && x.texts.some((t) => t.startsWith('DAILY 2027-01-01')));
      const prompt = s.texts.find((t) => /^Find the SYNONYM of '[A-Z]+'$/.test(t));
      expect(prompt, 'the day\'s pair is not a synonym: ' + s.texts.join(' | '));
      const source = /'([A-Z]+)'/.exec(prompt)[1];
      const dailyChain = findChain(s.cells, partnerOf('synonyms', source));
      expect(dailyChain, 'no chain for the day\'s pair ' + source);
      await g.slide(dailyChain.map((c) => [c.cssX, c.cssY]));
      s = await g.waitState('the daily panel at rest', (x) => x.buttons.some((b) => b.path.endsWith('btnShare')) && x.motions === 0, 8000);
      img = await g.shot('14-daily');
      const share = await g.button('btnShare');
      expectColour(img, share.x + share.w * 0.05, H - (share.y + share.h / 2), C.kDaily, TOL, 'SHARE button');
      expect(!s.buttons.some((b) => b.path.endsWith('btnNext')), 'the daily panel offers NEXT');
      expect(s.texts.some((t) => t.startsWith('STREAK 1  BEST 1')), 'no streak line: ' + s.texts.join(' | '));
      const store = storeOf(await g.page.evaluate((key) => localStorage.getItem(key), STORE_KEY));
      expect(store.DAILY_STREAK === 1 && store.TOTAL_COIN === 25, 'daily keys: ' + JSON.stringify(store));
      await g.tapButton('btnShare');
      const copied = await waitFor('the shared text', async () => {
        const t = await g.page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
        return t || null;
      });
      expect(/^pairtrace daily 2027-01-01\nSYNONYMS in \d+:\d\d, 0 hints\nstreak 1$/.test(copied), 'shared: ' + JSON.stringify(copied));
      expect(!copied.toUpperCase().includes(source), 'the shared text gives the word away');
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
    }
  });

  test('meanings: a failed fetch completes the level without them; the next level asks again and shows them', async () => {
    const context = await browser.newContext(PHONE);
    try {
      let refused = 0;
      await context.route('**/*.meanings', (r) => {
        refused++;
        return r.fulfill({ status: 503, body: 'busy' });
      });
      const g = await GamePage.open(context, url);
      await playFirstLevel(g);
      let s = await g.state();
      expect(refused === 1, `${refused} meanings requests refused`);
      expect(!s.texts.some((t) => t.includes('BAD: ')), 'meanings shown without the file: ' + s.texts.join(' | '));
      expect(s.buttons.some((b) => b.path.endsWith('btnNext')), 'no NEXT on the panel without meanings');
      await context.unroute('**/*.meanings');
      await g.tapButton('btnNext');
      s = await g.waitState('level 2', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 2\//.test(t)));
      const chain = findChain(s.cells, answerOf('antonyms', 2));
      await g.slide(chain.map((c) => [c.cssX, c.cssY]));
      s = await g.waitState('level 2 complete', (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
      const word = answerOf('antonyms', 2).toUpperCase() + ': ';
      expect(s.texts.some((t) => t.includes(word)), `no meaning of ${word}after the retry: ` + s.texts.join(' | '));
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
    }
  });

  test('returning: the browser\'s reduced motion changes states without motion', async () => {
    const context = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
    try {
      const g = await GamePage.open(context, url);
      const H = (await g.page.evaluate(() => document.getElementById('game').height));
      await g.tapButton('btnPlay');
      await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      let s = await g.waitState('the definition dialog', (x) => x.buttons.some((b) => b.path.includes('canvasRequests')));
      const ok = s.buttons.find((b) => b.path.endsWith('canvasRequests/Card/btnOK'));
      await g.tap(ok.cssX, ok.cssY);
      s = await g.waitState('the board', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')));
      const wrong = wrongChain(s.cells, findChain(s.cells, answerOf('antonyms', 1)));
      await g.slide(wrong.map((c) => [c.cssX, c.cssY]));
      s = await g.state();
      expect(s.motions === 0, 'a motion ran with reduced motion: ' + s.motions);
      const img = await g.shot('15-reduced-motion');
      for (const cell of wrong) expectColour(img, ...tileCorner(cell, 0, H), C.kTileNormal, TOL, `cell ${cell.row},${cell.col} at once`);
    } finally {
      await context.close();
    }
  });

  // ---- hosting: any static host, any folder ----

  // A host that knows nothing of the game but .wasm's type, with the game in a folder of
  // its site: every request stays in that folder, and the installed copy covers it.
  test('hosting: under a sub-path of a plain static server, the first level, the service worker, an offline reload', async () => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'pairtrace-site-'));
    fs.mkdirSync(path.join(site, 'games'));
    fs.symlinkSync(dist, path.join(site, 'games', 'pairtrace'));
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>the rest of the site</title>\n');
    const port = await hosts.freePort();
    const base = `http://127.0.0.1:${port}/games/pairtrace/`;
    const host = await hosts.startServer('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], base);
    const context = await browser.newContext(PHONE);
    try {
      const wasm = await hosts.get(base + 'pairtrace.wasm');
      expect(wasm.type === 'application/wasm', 'the static server sends pairtrace.wasm as ' + wasm.type);
      const g = await GamePage.open(context, base);
      const scope = await waitFor('a service worker registration',
                                  () => g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.scope)));
      expect(scope === base, `the service worker's scope is ${scope}, not ${base}`);
      const m = await g.cdp.send('Page.getAppManifest');
      expect(m.url === base + 'manifest.webmanifest', 'the page links the manifest at ' + m.url);
      expect(m.errors.length === 0, 'manifest errors: ' + JSON.stringify(m.errors));
      const manifest = JSON.parse(m.data);
      for (const k of ['id', 'start_url', 'scope']) {
        const at = new URL(manifest[k], m.url).href;
        expect(at === base, `the manifest's ${k} is ${at}, not ${base}`);
      }
      for (const icon of manifest.icons) {
        const at = new URL(icon.src, m.url).href;
        expect(at.startsWith(base) && (await hosts.get(at)).status === 200, 'the manifest icon ' + at + ' is not served');
      }

      await playFirstLevel(g);
      const won = storeOf(await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
      expect(won.CURRENT_LEVEL_0 === 1, 'stored level after the win: ' + JSON.stringify(won));

      await reloadOffline(g, context);
      await g.waitState('the title screen offline', (x) => x.scene === 'StartScene');
      await g.tapButton('btnPlay');
      await g.waitState('the home screen offline', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      await g.waitState('level 2 offline', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 2\//.test(t)), 8000);
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));

      const asked = [...host.stderr.matchAll(/"GET (\S+) HTTP/g)].map((x) => x[1]);
      const outside = asked.filter((p) => !p.startsWith('/games/pairtrace/'));
      expect(asked.some((p) => p.endsWith('/sw.js')), 'the server never saw sw.js asked for:\n' + host.stderr);
      expect(outside.length === 0, 'requests outside the game\'s folder: ' + outside.join(' '));
      return `${asked.length} requests, all under /games/pairtrace/`;
    } finally {
      await context.close();
      await host.stop();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });

  // The README's "open it on a phone": the default reaches this machine only; --lan says
  // where a phone goes and that plain HTTP gets no offline copy, which the page bears out.
  test('web-serve: 127.0.0.1 unless --lan; --lan prints the address to open and the HTTPS warning', async () => {
    const script = path.join(ROOT, 'scripts/web-serve.sh');
    const env = { PAIRTRACE_WEB_BUILD: path.dirname(dist) };
    const lan = hosts.lanAddresses();
    const index = fs.readFileSync(path.join(dist, 'index.html'));

    let port = await hosts.freePort();
    let host = await hosts.startServer(script, ['--no-build', String(port)], `http://127.0.0.1:${port}/`, { env });
    try {
      expect(host.stdout.includes(`http://127.0.0.1:${port}/`), 'the default run does not print its address:\n' + host.stdout);
      for (const a of lan) {
        const r = await hosts.get(`http://${a}:${port}/`).then((x) => 'HTTP ' + x.status, (e) => e.code);
        expect(r === 'ECONNREFUSED', `by default ${a}:${port} should refuse, got ${r}`);
      }
    } finally {
      await host.stop();
    }
    if (lan.length === 0) return { skip: 'this machine has no network address besides loopback: --lan not checked' };

    port = await hosts.freePort();
    host = await hosts.startServer(script, ['--lan', '--no-build', String(port)], `http://127.0.0.1:${port}/`, { env });
    const context = await browser.newContext(PHONE);
    try {
      const out = host.stdout;
      const m = /open (http:\/\/([\d.]+):(\d+)\/)/.exec(out);
      expect(m, '--lan prints no address to open:\n' + out);
      expect(lan.includes(m[2]) && Number(m[3]) === port, `--lan prints ${m[1]}; this machine is ${lan.join(', ')}, port ${port}`);
      const r = await hosts.get(m[1]);
      expect(r.status === 200 && r.body.equals(index), `${m[1]} answers ${r.status}, not the game's page`);
      for (const words of [/plain HTTP/, /HTTPS/, /service workers/, /offline/, /localhost/]) {
        expect(words.test(out), `the warning does not say ${words}:\n${out}`);
      }
      const g = await GamePage.open(context, m[1]);
      await g.waitState('the title screen', (x) => x.scene === 'StartScene');
      const page = await g.page.evaluate(() => ({ secure: window.isSecureContext, worker: 'serviceWorker' in navigator }));
      expect(!page.secure && !page.worker, 'over plain HTTP on the network the page has ' + JSON.stringify(page));
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
      await host.stop();
    }
  });

  require('./progress_tests').register(test, { browser, url });
  // ---- the web ad adapter against a stand-in for the AdSense script ----
  const adsCleanUp = require('./ads_tests').register(test, { browser, dist });

  // ---- without a pointer or sight ----

  require('./access_tests').register(test, { browser, url, answerOf });

  // ---- the scripted driver through ?driver ----

  // Files under tests/ go into the driver's memory at the same absolute paths, so $DIR and
  // the fixture folders mean what they mean to the command line, and so do its messages.
  const testsDir = path.join(ROOT, 'tests');
  const fixtureFiles = [];
  (function walk(dir) {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (fs.statSync(p).size <= 1 << 20) fixtureFiles.push(p);
    }
  })(path.join(testsDir, 'fixtures'));

  async function driverPage(context, query = '') {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url + '?driver' + query);
    const opened = await page.evaluate(() => window.pairtraceDriverReady);
    const files = fixtureFiles.map((f) => [f, fs.readFileSync(f, 'utf8')]);
    const bad = await page.evaluate((list) => list.map(([p, t]) => window.pairtraceDriverWriteFile(p, t)).filter((x) => x), files);
    expect(bad.length === 0, 'cannot write fixtures: ' + bad.join('; '));
    return {
      page,
      errors,
      opened,
      open: (options) => page.evaluate((o) => window.pairtraceDriverOpen(o), options),
      line: (text, lineNo) => page.evaluate(([t, n]) => window.pairtraceDriver(t, n), [text, lineNo]),
      refused: () => page.evaluate(() => window.pairtraceDriverRefused()),
    };
  }

  const scenarioDir = path.join(testsDir, 'scenarios');
  const scenarioFiles = fs.readdirSync(scenarioDir).filter((f) => f.endsWith('.pts')).sort();
  const driverOutputs = new Map();
  for (const f of scenarioFiles) {
    test('driver scenario ' + f, async () => {
      const context = await browser.newContext();
      try {
        const d = await driverPage(context);
        // The same folder name serves the command line's run when the outputs are compared.
        const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'pairtrace-web-scenario-'));
        const made = await d.page.evaluate((p) => window.pairtraceDriverWriteFile(p + '/.made', ''), tmp);
        expect(!made, 'cannot make the scenario folder: ' + made);
        const r = await scenario.run(fs.readFileSync(path.join(scenarioDir, f), 'utf8'), { dir: scenarioDir, tmp, driver: d });
        driverOutputs.set(f, { tmp, outputs: r.outputs });
        expect(d.errors.length === 0, 'page errors: ' + d.errors.join('; '));
        expect(r.failures.length === 0, r.failures.length + ' expectation(s) failed:\n    ' + r.failures.join('\n    '));
        return `${r.outputs.length} lines, ${r.runs} run(s)`;
      } finally {
        await context.close();
      }
    });
  }

  // The scenario reader itself: expectations that do not hold must fail.
  test('driver: wrong expectations fail the scenario reader', async () => {
    const script = ['load GameScene', 'dump', 'fly', 'dump'];
    const cases = [
      ['#? /scene == "GameScene"', 2, true],
      ['#? /scene == "HomeScene"', 2, false],
      ['#? /scene != "GameScene"', 2, false],
      ['#? /nothing present', 2, false],
      ['#? /scene absent', 2, false],
      ['#? /board length 5', 2, true],
      ['#? /board length 4', 2, false],
      ['#? /shown contains "GameFace.canvasRequests"', 2, true],
      ['#? /shown lacks "GameFace.canvasRequests"', 2, false],
      ['#? /error contains "fly"', 3, true],
      ['#? ok', 3, false],
      ['#? refused', 3, true],
      ['#? refused', 4, false],
      ['#? /store/REQUESTS == 2', 4, true],
      ['#? /store/REQUESTS == "2"', 4, false],
      ['#? scene == "GameScene"', 4, false],
    ];
    const context = await browser.newContext();
    try {
      const d = await driverPage(context);
      const wrong = [];
      for (const [expr, after, holds] of cases) {
        const lines = [...script.slice(0, after), expr, ...script.slice(after)];
        const r = await scenario.run(lines.join('\n') + '\n', { dir: scenarioDir, tmp: '/tmp', driver: d });
        if ((r.failures.length === 0) !== holds) wrong.push(`${expr} after line ${after}: ${holds ? 'failed' : 'passed'}`);
      }
      expect(wrong.length === 0, wrong.join('; '));
    } finally {
      await context.close();
    }
  });

  // The page's own ways in: query options, malformed lines and refused options.
  test('driver: query options, malformed lines and unusable options', async () => {
    const context = await browser.newContext();
    try {
      let d = await driverPage(context, '&seed=6&screen=600x1000&dpi=240&ads=test');
      expect(d.opened === '', 'options refused: ' + d.opened);
      let out = await d.line('load GameScene');
      expect(out === '', 'load printed ' + JSON.stringify(out));
      out = await d.line('dump');
      expect(out.endsWith('\n') && out.indexOf('\n') === out.length - 1, 'dump is not one line: ' + JSON.stringify(out));
      const dump = JSON.parse(out);
      expect('adShowing' in dump, 'ads=test was not honoured: ' + out);
      const cli6 = await d.open(['--seed', '6', '--screen', '600x1000', '--dpi', '240', '--ads', 'test']);
      expect(cli6 === '', cli6);
      await d.line('load GameScene');
      expect(JSON.stringify(JSON.parse(await d.line('dump')).board) === JSON.stringify(dump.board),
             'the same options on the page and through open() gave different boards');
      const malformed = [
        ['fly away', 'unknown command fly'],
        ['click', ''],
        ['wait soon', ''],
        ['\u0000\u0001 binary', ''],
        ['x'.repeat(70000), 'longer than'],
      ];
      for (const [line, says] of malformed) {
        const o = await d.line(line, 7);
        const e = JSON.parse(o);
        expect(o.endsWith('\n') && typeof e.error === 'string' && e.line === 7 && e.error.includes(says),
               `${JSON.stringify(line.slice(0, 20))} gave ${o.slice(0, 200)}`);
        expect(await d.refused(), `${JSON.stringify(line.slice(0, 20))} was not refused`);
      }
      expect(JSON.parse(await d.line('dump')).scene === 'GameScene', 'the session did not survive bad lines');
      for (const [query, says] of [['&seed=abc', '--seed'], ['&screen=big', '--screen'], ['&ads=loud', '--ads']]) {
        d = await driverPage(context, query);
        expect(d.opened.includes(says), `${query}: ${JSON.stringify(d.opened)}`);
        const o = JSON.parse(await d.line('dump'));
        expect(typeof o.error === 'string' && o.line === 1, `${query}: a line ran without a session: ${JSON.stringify(o)}`);
      }
    } finally {
      await context.close();
    }
  });

  // Byte for byte what the command line prints, run by run (#restart starts a new process;
  // the lines of other runs are blanked so line numbers stay the file's).
  test('driver: every scenario prints exactly what the command line prints', async () => {
    if (!native) return { skip: 'no command-line build given (--native PATH)' };
    expect(driverOutputs.size === scenarioFiles.length, 'not every scenario ran in the browser');
    let compared = 0;
    for (const f of scenarioFiles) {
      const { tmp, outputs } = driverOutputs.get(f);
      const text = fs.readFileSync(path.join(scenarioDir, f), 'utf8');
      const { lines, options } = scenario.parse(text, scenarioDir, tmp);
      fs.rmSync(tmp, { recursive: true, force: true });
      fs.mkdirSync(tmp);
      const runs = [[]];
      lines.forEach((l, i) => (l.startsWith('#restart') ? runs.push([]) : runs[runs.length - 1].push(i)));
      const byLine = new Map(outputs);
      for (const run of runs) {
        const keep = new Set(run);
        const script = lines.map((l, i) => (keep.has(i) ? l : '')).join('\n') + '\n';
        let cli;
        try {
          cli = execFileSync(native, ['--script', '-', ...options], { input: script, encoding: 'utf8' });
        } catch (e) {
          if (typeof e.stdout !== 'string') throw e;
          cli = e.stdout;  // exit status 1: some line was refused, as scenarios mean to
        }
        const web = run.map((i) => byLine.get(i + 1) || '').join('');
        if (cli !== web) {
          const a = cli.split('\n'), b = web.split('\n');
          const k = a.findIndex((x, i) => x !== b[i]);
          expect(false, `${f}: output differs at output line ${k + 1}:\n  command line: ${a[k]}\n  browser:      ${b[k]}`);
        }
        compared += run.length;
      }
      fs.rmSync(tmp, { recursive: true, force: true });
    }
    return `${scenarioFiles.length} scenarios, ${compared} lines`;
  });

  await runAll(tests, { filter }).then(({ passed, failed }) => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exitCode = failed ? 1 : 0;
  });
  await browser.close();
  await srv.close();
  await adsCleanUp();
}

main().catch((e) => {
  console.log('FAIL setup: ' + (e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
