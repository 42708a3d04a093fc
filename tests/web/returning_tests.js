// Browser tests of coming back to the game: progress on the home screen, a frame inside
// the wrong-trace motion, the meanings on the panel (and when their fetch fails), the day's
// pair and its share, and the browser's reduced motion.
'use strict';
const fs = require('fs');
const path = require('path');
const { PHONE } = require('./lib/browser');
const { near, decode } = require('./lib/png');
const { ROOT, OUT, palette, expect, expectColour, waitFor, GamePage, findChain, answerOf, storeOf } = require('./lib/harness');
const { STORE_KEY, TOL, tileCorner, tileCorners, playFirstLevel } = require('./lib/play');

const C = palette();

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

function register(test, { browser, url }) {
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
      for (const t of ['LEVEL 1 / 344', 'LEVEL 1 / 465', 'LEVEL 1 / 301', 'COINS 0', 'Fri 1 Jan'])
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
      s = await g.waitState('the daily level', (x) => x.scene === 'GameScene' && x.texts.some((t) => t.startsWith('DAILY PAIR')));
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
      expect(/^pairtrace daily Fri 1 Jan 2027\nSYNONYMS in \d+:\d\d, 0 hints\nstreak 1\nhttps?:\/\/\S+\/$/.test(copied), 'shared: ' + JSON.stringify(copied));
      expect(!copied.split('\n').slice(0, 3).join(' ').toUpperCase().includes(source), 'the shared text gives the word away');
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
}

module.exports = { register };
