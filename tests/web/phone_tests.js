// Browser tests of the game on an emulated phone (touch, 2.625 device pixels per CSS
// pixel): a level played through, its store kept, damaged and shared between tabs, the loop
// at rest, rotation, the click and the store link, and a new build's offline copy.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const server = require('./lib/server');
const { PHONE, PLAIN_HOST } = require('./lib/browser');
const { near } = require('./lib/png');
const { ROOT, palette, blend, expect, expectColour, waitFor, GamePage, findChain, answerOf, storeOf } = require('./lib/harness');
const { STORE_KEY, TOL, tileCorner, tileCorners, reloadOffline } = require('./lib/play');

const C = palette();

function register(test, { browser, url, dist }) {
  test('phone: title, home, definition, trace, level complete, next level; reload keeps progress; offline start', async () => {
    const context = await browser.newContext(PHONE);
    try {
      // A player who has solved before: the tiles are checked at rest, with no lesson's hand over them.
      await context.addInitScript(() => {
        if (!localStorage.getItem('pairtrace.store')) localStorage.setItem('pairtrace.store', 'pairtrace-store 1\nLESSON_DONE=1\nend\n');
      });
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
  // the lock, says so on screen and in one error line, and writes nothing, while the first
  // saves as ever. Once the first is gone, a reload of the second takes the store. Over
  // plain HTTP there are no Web Locks, and the lock is the page's own in localStorage.
  const plain = new URL(url);
  plain.hostname = PLAIN_HOST;
  for (const [origin, base, secure] of [['Web Lock', url, true], ['plain HTTP, no Web Locks', plain.href, false]])
  test(`store (${origin}): a second tab plays on without saving and says so; the first tab keeps saving`, async () => {
    const url = base;
    const context = await browser.newContext(PHONE);
    try {
      const first = await GamePage.open(context, url);
      await first.waitState('the first tab\'s title screen', (x) => x.scene === 'StartScene');
      const has = await first.page.evaluate(() => ({ secure: window.isSecureContext, locks: !!navigator.locks }));
      expect(has.secure === secure && has.locks === secure, `${origin}: the page has ${JSON.stringify(has)}`);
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

  // Over plain HTTP a tab that gave its lock up at pagehide and comes back from the
  // back-forward cache must not save on the lock it no longer holds: it starts again.
  test('store (plain HTTP): a tab back from the back-forward cache starts again and asks for the lock', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const g = await GamePage.open(context, plain.href);
      await g.waitState('the title screen', (x) => x.scene === 'StartScene');
      const lock = () => g.page.evaluate(() => localStorage.getItem('pairtrace.store.lock'));
      expect(await lock(), 'the page took no lock of its own');
      await g.page.evaluate(() => {
        window.__before = 1;
        window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
      });
      expect(!(await lock()), 'the lock stayed taken after pagehide');
      await g.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })));
      await g.page.waitForFunction(() => !window.__before && document.documentElement.dataset.drawn === '1', null, { timeout: 15000 });
      const s = await g.waitState('the title screen again', (x) => x.scene === 'StartScene');
      expect(await lock(), 'the restarted page holds no lock');
      expect(!s.texts.some((t) => t.includes('NOT BEING SAVED')), 'the restarted page was refused its own lock');
    } finally {
      await context.close();
    }
  });

  // A site sharing the origin's quota fills it: the solve cannot be saved, the screen says
  // so, and the save goes through once space is freed, at the next change or when the page
  // goes away.
  test('store: a full quota shows a notice; the save is tried again at the next change and on leaving', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const g = await GamePage.open(context, null);
      await g.page.goto(url + 'manifest.webmanifest');  // same origin, before the game runs
      const seeded = 'pairtrace-store 1\nLESSON_DONE=1\nend\n';
      await g.page.evaluate(([k, t]) => localStorage.setItem(k, t), [STORE_KEY, seeded]);
      // Fills what is left of the quota, in ever smaller pieces, down to one character.
      const fill = () => g.page.evaluate(() => {
        let n = Number(localStorage.getItem('filler.count') || 0);
        for (let size = 1 << 20; size >= 1; size >>= 1) {
          for (;;) {
            try {
              localStorage.setItem('filler.' + n, 'x'.repeat(size));
              n++;
            } catch (e) {
              break;
            }
          }
        }
        return n;
      });
      const free = () => g.page.evaluate(() => {
        for (const k of Object.keys(localStorage)) if (k.startsWith('filler.')) localStorage.removeItem(k);
      });
      const storeText = () => g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY);
      const failing = (x) => x.texts.some((t) => t.includes('PROGRESS COULD NOT BE SAVED'));
      const solve = async (level) => {
        let s = await g.waitState(`level ${level}'s board`, (x) => x.scene === 'GameScene' && x.cells && x.cells.length === 25 &&
                                  x.texts.includes(`ANTONYMS-LEVEL ${level}/344`) && !x.buttons.some((b) => b.path.endsWith('btnNext')));
        const close = s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnClose'));
        if (close) {
          await g.tap(close.cssX, close.cssY);
          s = await g.waitState('the board without a dialog', (x) => !x.buttons.some((b) => b.path.includes('canvasRequests')));
        }
        const chain = findChain(s.cells, answerOf('antonyms', level));
        expect(chain, `no chain spells the answer of level ${level}`);
        await g.slide(chain.map((c) => [c.cssX, c.cssY]));
        return g.waitState(`level ${level}'s panel at rest`,
                           (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
      };

      await g.goto(url);
      await g.tapButton('btnPlay');
      await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      const pieces = await fill();
      expect(pieces > 0, 'the quota could not be filled');
      let s = await solve(1);
      s = await g.waitState('the failed-save notice', failing);
      expect((await storeText()) === seeded, 'a save went through with the quota full: ' + await storeText());
      expect(s.texts.some((t) => t.includes('WELL DONE')), 'the panel is not there with the notice');

      // Space freed: the next change saves everything and the notice goes.
      await free();
      await g.tapButton('btnNext');
      s = await solve(2);
      s = await g.waitState('the notice gone', (x) => !failing(x));
      let kept = storeOf(await storeText());
      expect(kept.CURRENT_LEVEL_0 === 2 && kept.TOTAL_COIN === 10, 'after freeing space the store holds ' + JSON.stringify(kept));

      // Full again: turning the sound off cannot be saved; freed, the page going away saves it.
      await g.tapButton('btnNext');
      await g.waitState('level 3', (x) => x.texts.includes('ANTONYMS-LEVEL 3/344') && !x.buttons.some((b) => b.path.endsWith('btnNext')));
      await fill();
      await g.tapButton('btnSettings');
      await g.waitState('the settings panel', (x) => x.buttons.some((b) => b.path.includes('canvasSettings')));
      await g.tapButton('canvasSettings/Card/btnSound');
      await g.waitState('the failed-save notice again', failing);
      kept = storeOf(await storeText());
      expect(!('SOUND_OFF' in kept), 'a save went through with the quota full: ' + JSON.stringify(kept));
      await free();
      await g.page.goto(url + 'manifest.webmanifest');
      kept = storeOf(await storeText());
      expect(kept.SOUND_OFF === 1 && kept.CURRENT_LEVEL_0 === 2, 'leaving the page did not save: ' + JSON.stringify(kept));
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
      return `${pieces} pieces filled the quota`;
    } finally {
      await context.close();
    }
  });

  // At rest the page asks for no frames; a timed task wakes it by itself.
  test('loop: no animation frames while nothing changes; a timed task draws without input', async () => {
    const context = await browser.newContext(PHONE);
    try {
      await context.addInitScript(() => {
        // A player who has solved before: the first board's lesson moves until a press.
        if (!localStorage.getItem('pairtrace.store')) localStorage.setItem('pairtrace.store', 'pairtrace-store 1\nLESSON_DONE=1\nend\n');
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
}

module.exports = { register };
