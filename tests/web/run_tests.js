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
const { launch, PHONE } = require('./lib/browser');
const scenario = require('./lib/scenario');
const { near } = require('./lib/png');
const { ROOT, palette, blend, expect, expectColour, waitFor, GamePage, findChain, runAll } = require('./lib/harness');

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

// The answer of a level, from the shipped level file: "bad-good" is level 1's.
function answerOf(type, level) {
  const line = fs.readFileSync(path.join(ROOT, 'data/levels', type + '.txt'), 'utf8').split('\n')[level - 1];
  return line.split('-')[1].trim();
}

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

function storeOf(text) {
  const out = {};
  for (const l of String(text || '').split('\n')) {
    const m = /^([^=]+)=(-?\d+)$/.exec(l);
    if (m) out[m[1]] = Number(m[2]);
  }
  return out;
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
      const g = await GamePage.open(context, url);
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
      s = await g.waitState('the level-complete panel', (x) => x.buttons.some((b) => b.path.endsWith('btnNext')), 8000);
      img = await g.shot('06-complete');
      const next = await g.button('btnNext');
      expectColour(img, next.x + next.w * 0.05, canvas.h - (next.y + next.h / 2), C.kAccent, TOL, 'NEXT button');
      const corner = s.cells.find((c) => c.row === 4 && c.col === 0);
      expectColour(img, ...tileCorner(corner, dpr, canvas.h), blend(C.kDim, C.kTileNormal), TOL, 'board behind the panel');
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
      await g.page.evaluate(() => navigator.serviceWorker.ready);
      await waitFor('the service worker to control the page',
                    () => g.page.evaluate(() => !!navigator.serviceWorker.controller), 10000).catch(async () => {
        await g.reload();
      });
      await context.setOffline(true);
      await g.reload();
      s = await g.waitState('the title screen offline', (x) => x.scene === 'StartScene');
      img = await g.shot('09-offline');
      const playOff = await g.button('btnPlay');
      expectColour(img, playOff.x + playOff.w * 0.08, canvas.h - (playOff.y + playOff.h / 2), C.kAccent, TOL, 'PLAY button offline');
      await g.tapButton('btnPlay');
      await g.waitState('the home screen offline', (x) => x.scene === 'HomeScene');
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
    }
  });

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
}

main().catch((e) => {
  console.log('FAIL setup: ' + (e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
