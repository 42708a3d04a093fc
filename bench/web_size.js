// What a first visit to the browser game downloads, raw, gzip- and Brotli-compressed; how
// long it takes from navigation to the first drawn frame, beside a page whose one inline
// script draws on a canvas (bench/fixtures/inline_canvas), visited in turn; and how soon a
// finger's move on the board is drawn, on a phone-like headless Chromium against a server
// on 127.0.0.1.
//   node bench/web_size.js [DIST_DIR] [--runs N]      (bench/web_size.sh builds first)
// Bytes are what the server sent with status 200, the service worker's fill included
// (revalidations answered 304 cost no body). The gzip figure compresses each of those
// files at level 9 and the Brotli one at quality 11, as a host serving compressed files
// would. A move is timed from its event to the end of the frame that draws it
// (performance.measure in the page, with window.pairtraceTrace set), over level 1 traced
// by a finger, a sample every 8 CSS pixels.
// Then the puzzle screen at rest, with the accessible mirror and the focus ring in place:
// main-thread CPU and frames.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..');
const WEB_TESTS = path.join(ROOT, 'tests/web');
const server = require(path.join(WEB_TESTS, 'lib/server'));
const { launch, PHONE } = require(path.join(WEB_TESTS, 'lib/browser'));
const { GamePage, findChain, answerOf } = require(path.join(WEB_TESTS, 'lib/harness'));
const { wakeCounter } = require(path.join(WEB_TESTS, 'lib/mirror'));
const guard = require(path.join(WEB_TESTS, 'size_guard'));
// The floor beside our first frame: a page with one inline script drawing on a canvas.
const INLINE_PAGE = path.join(__dirname, 'fixtures/inline_canvas');

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Math.max(1, Number(args[runsAt + 1]) || 1) : 9;
const dist = path.resolve(args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--runs') ||
                          path.join(ROOT, 'build/web/dist'));
const GOAL_GZIP = 64 * 1024;
const GOAL_BROTLI = 52 * 1024;

// A file's size as a host serving compressed files sends it: gzip -9 and Brotli 11.
function compressedSizes(bytes) {
  const c = guard.compressedSizes(bytes);
  return [c.gzip, c.brotli];
}

// Navigation to the page's 'pairtrace-first-frame' mark, in a fresh profile.
async function firstFrameOf(browser, url, log) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    if (log) log.length = 0;
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('pairtrace-first-frame').length > 0, null,
                               { timeout: 20000 });
    return { at: await page.evaluate(() => performance.getEntriesByName('pairtrace-first-frame')[0].startTime), page, context };
  } catch (e) {
    await context.close();
    throw e;
  }
}

function percentile(xs, p) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)] : NaN;
}

// Level 1 of antonyms traced by a finger, every move timed to the frame that draws it.
async function tracedLevel(browser, url) {
  const context = await browser.newContext(PHONE);
  try {
    await context.addInitScript(() => { window.pairtraceTrace = true; });
    const g = await GamePage.open(context, url);
    const s = await g.toFirstBoard();
    const chain = findChain(s.cells, answerOf('antonyms', 1));
    if (!chain) throw new Error('no chain spells level 1\'s answer on the board');
    await g.page.evaluate(() => performance.clearMeasures());
    // Along the answer to its last cell but one and back to its first, twice, then all the
    // way: every cell entered or left again is a move that redraws the board.
    const at = chain.map((c) => [c.cssX, c.cssY]);
    const out = at.slice(0, Math.max(1, at.length - 1));
    const back = out.slice(0, -1).reverse();
    const points = [...out, ...back, ...out.slice(1), ...back, ...at.slice(1)];
    await g.slide(points);
    await g.waitState('the level-complete panel', (x) => x.buttons.some((b) => b.path.endsWith('btnNext')), 8000);
    return await g.page.evaluate(() => ['pairtrace-move', 'pairtrace-move-handled'].map(
      (name) => performance.getEntriesByName(name).map((m) => m.duration)));
  } finally {
    await context.close();
  }
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

const IDLE_SPAN_S = 5;

// The puzzle screen left alone, reached through the accessible mirror as a screen reader
// would: the main thread's busy time (Chromium's TaskDuration) over the span, frames the
// game drew, and animation frames or timers the page asked for.
async function measureIdle(browser, url) {
  const context = await browser.newContext(PHONE);
  try {
    await context.addInitScript(wakeCounter);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.goto(url);
    const press = async (name) => {
      const b = page.getByRole('button', { name, exact: typeof name === 'string' }).first();
      await b.waitFor({ state: 'attached', timeout: 15000 });
      await b.press('Enter');
    };
    await press('PLAY');
    await press(/^ANTONYMS/);
    await press('Close');
    await page.getByRole('grid').waitFor({ state: 'attached', timeout: 15000 });
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    // The level's start-up tasks (the banner's check, the ads' loads) fall due first.
    await page.waitForFunction(() => window.pairtraceState().tasks === 0, null, { timeout: 20000 });
    await page.waitForTimeout(1000);
    const sample = async () => {
      const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
      const p = await page.evaluate(() => [window.pairtraceState().frames, window.__wakes]);
      return { busy: m.TaskDuration, frames: p[0], wakes: p[1], at: Date.now() };
    };
    const span = async (read) => {
      const a = await read();
      await page.waitForTimeout(IDLE_SPAN_S * 1000);
      const b = await read();
      return { cpu: ((b.busy - a.busy) * 1000 * 100) / (b.at - a.at), frames: b.frames - a.frames, wakes: b.wakes - a.wakes };
    };
    const idle = await span(sample);
    // The floor of the measure: the same page with the game's loop and mirror gone.
    await page.goto('about:blank');
    await page.setContent('<p>nothing</p>');
    idle.floor = (await span(async () => {
      const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
      await page.evaluate(() => 0);
      return { busy: m.TaskDuration, frames: 0, wakes: 0, at: Date.now() };
    })).cpu;
    return idle;
  } finally {
    await context.close();
  }
}

async function main() {
  const srv = await server.start(dist);
  const browser = await launch();
  const firstFrame = [];
  let downloads = null;
  let moves = [];
  let handled = [];
  let idle = null;
  const inline = await server.start(INLINE_PAGE);
  const inlineFrame = [];
  try {
    // Ours and the inline page in turn, each visit in a fresh profile: nothing cached.
    for (let i = 0; i < runs; i++) {
      const ours = await firstFrameOf(browser, srv.url, srv.log);
      firstFrame.push(ours.at);
      if (!downloads) {
        // Let the service worker finish filling its cache: that is part of a first visit too.
        const page = ours.page;
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('pairtrace-')), null,
                                   { timeout: 20000 });
        await page.waitForTimeout(500);
        downloads = srv.log.filter((r) => r.status === 200);
      }
      await ours.context.close();
      const floor = await firstFrameOf(browser, inline.url, null);
      inlineFrame.push(floor.at);
      await floor.context.close();
    }
    [moves, handled] = await tracedLevel(browser, srv.url);
    idle = await measureIdle(browser, srv.url);
  } finally {
    await browser.close();
    await srv.close();
    await inline.close();
  }

  let raw = 0;
  let gz = 0;
  let br = 0;
  const rows = [];
  for (const r of downloads) {
    const rel = r.path.endsWith('/') ? r.path + 'index.html' : r.path;
    const bytes = fs.readFileSync(path.join(dist, decodeURIComponent(rel)));
    const [g, b] = compressedSizes(bytes);
    raw += r.bytes;
    gz += g;
    br += b;
    rows.push([r.path, r.bytes, g, b]);
  }
  // Kept by the service worker only as they pass (sw.js's LATER): each type's meanings when a
  // level of it first opens, the home-screen icons when the browser offers to install.
  const later = { raw: 0, gz: 0, br: 0, files: [] };
  const expected = guard.firstVisit(dist);
  for (const f of expected.later) {
    const bytes = fs.readFileSync(path.join(dist, f));
    const [g, b] = compressedSizes(bytes);
    later.raw += bytes.length;
    later.gz += g;
    later.br += b;
    later.files.push(f);
  }
  // The size guard counts the same files without a browser: say where the two part.
  const fetched = new Set(rows.map((r) => (r[0].endsWith('/') ? 'index.html' : r[0].replace(/^\//, ''))));
  const counted = new Set(expected.files.map((f) => f.name));
  const onlyFetched = [...fetched].filter((f) => !counted.has(f));
  const onlyCounted = [...counted].filter((f) => !fetched.has(f));
  const pad = (s, n) => String(s).padStart(n);
  const kib = (n) => (n / 1024).toFixed(1);
  console.log('first visit downloads (HTTP 200 bodies):');
  for (const [p, b, g, z] of rows) console.log(`  ${p.padEnd(26)} ${pad(b, 9)} B raw ${pad(g, 9)} B gzip ${pad(z, 9)} B brotli`);
  console.log(`total: ${raw} B raw (${kib(raw)} KiB), ${gz} B gzip (${kib(gz)} KiB), ${br} B brotli (${kib(br)} KiB); ` +
              `goals: at most ${GOAL_GZIP / 1024} KiB gzip ${gz <= GOAL_GZIP ? 'met' : 'NOT met'}, ` +
              `at most ${GOAL_BROTLI / 1024} KiB brotli ${br <= GOAL_BROTLI ? 'met' : 'NOT met'}`);
  console.log(`size guard (tests/web/size_guard.js): ${expected.total.gzip} B gzip, ${expected.total.brotli} B brotli` +
              (onlyFetched.length || onlyCounted.length
                ? `; fetched but not counted: ${onlyFetched.join(' ') || '-'}; counted but not fetched: ${onlyCounted.join(' ') || '-'}`
                : '; the same files as fetched'));
  console.log(`later, kept as they pass: ${later.files.join(', ')}: ${later.raw} B raw, ` +
              `${later.gz} B gzip (${kib(later.gz)} KiB), ${later.br} B brotli (${kib(later.br)} KiB) for all of them`);
  console.log(`first frame after navigation: median ${median(firstFrame).toFixed(1)} ms over ${runs} fresh visits ` +
              `(min ${Math.min(...firstFrame).toFixed(1)}, max ${Math.max(...firstFrame).toFixed(1)}); localhost, ` +
              `headless Chromium, phone emulation`);
  const ratio = median(firstFrame) / median(inlineFrame);
  console.log(`the inline-canvas page in the same run: median ${median(inlineFrame).toFixed(1)} ms (min ` +
              `${Math.min(...inlineFrame).toFixed(1)}, max ${Math.max(...inlineFrame).toFixed(1)}); ours is ${ratio.toFixed(2)}x`);
  console.log(`a move on the board to the end of the frame that draws it: p95 ${percentile(moves, 95).toFixed(1)} ms, ` +
              `median ${median(moves).toFixed(1)} ms, max ${Math.max(...moves).toFixed(1)} ms over ${moves.length} ` +
              'drawn moves of a traced level');
  console.log(`  of which after the page was handed the event: p95 ${percentile(handled, 95).toFixed(1)} ms, ` +
              `median ${median(handled).toFixed(1)} ms (the rest is the browser's, before any script runs)`);
  // Machine-readable lines for bench/run_all.sh's table.
  console.log(`RESULT web_download_raw_kb ${kib(raw)}`);
  console.log(`RESULT web_download_gzip_kb ${kib(gz)}`);
  console.log(`RESULT web_download_brotli_kb ${kib(br)}`);
  console.log(`RESULT web_later_gzip_kb ${kib(later.gz)}`);
  console.log(`RESULT web_later_brotli_kb ${kib(later.br)}`);
  console.log(`RESULT web_first_frame_ms ${median(firstFrame).toFixed(1)}`);
  console.log(`RESULT web_first_frame_runs ${runs}`);
  console.log(`RESULT web_inline_first_frame_ms ${median(inlineFrame).toFixed(1)}`);
  console.log(`RESULT web_first_frame_ratio ${ratio.toFixed(2)}`);
  console.log(`RESULT web_move_frame_p95_ms ${percentile(moves, 95).toFixed(1)}`);
  console.log(`RESULT web_move_frames ${moves.length}`);
  console.log(`RESULT web_move_handled_p95_ms ${percentile(handled, 95).toFixed(1)}`);
  console.log(`idle puzzle screen (test ads, the accessible mirror built, the focus ring on HINT, the cursor ` +
              `on the board) over ${IDLE_SPAN_S} s: main thread busy ${idle.cpu.toFixed(2)} %, ${idle.frames} frames ` +
              `drawn, ${idle.wakes} animation frames or timers asked for (a static page measures ${idle.floor.toFixed(2)} % ` +
              `the same way)`);
  console.log(`RESULT web_idle_cpu_pct ${idle.cpu.toFixed(2)}`);
  console.log(`RESULT web_idle_frames ${idle.frames}`);
}

main().catch((e) => {
  console.error('web_size: ' + (e.stack || e));
  process.exit(1);
});
