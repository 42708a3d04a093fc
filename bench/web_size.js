// What a first visit to the browser game downloads, raw and gzip-compressed, and how long
// it takes from navigation to the first drawn frame, on a phone-like headless Chromium
// against a server on 127.0.0.1.
//   node bench/web_size.js [DIST_DIR] [--runs N]      (bench/web_size.sh builds first)
// Bytes are what the server sent with status 200, the service worker's fill included
// (revalidations answered 304 cost no body). The gzip figure compresses each of those
// files at level 9, as a host serving compressed files would. Then the puzzle screen at
// rest, with the accessible mirror and the focus ring in place: main-thread CPU and frames.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..');
const WEB_TESTS = path.join(ROOT, 'tests/web');
const server = require(path.join(WEB_TESTS, 'lib/server'));
const { launch, PHONE } = require(path.join(WEB_TESTS, 'lib/browser'));
const { wakeCounter } = require(path.join(WEB_TESTS, 'lib/mirror'));

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Math.max(1, Number(args[runsAt + 1]) || 1) : 5;
const dist = path.resolve(args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--runs') ||
                          path.join(ROOT, 'build/web/dist'));
const GOAL_GZIP = 150 * 1024;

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
  let idle = null;
  try {
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext(PHONE);  // a fresh profile: nothing cached
      const page = await context.newPage();
      srv.log.length = 0;
      await page.goto(srv.url);
      await page.waitForFunction(() => performance.getEntriesByName('pairtrace-first-frame').length > 0, null,
                                 { timeout: 20000 });
      firstFrame.push(await page.evaluate(() => performance.getEntriesByName('pairtrace-first-frame')[0].startTime));
      if (!downloads) {
        // Let the service worker finish filling its cache: that is part of a first visit too.
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(async () => (await caches.keys()).some((k) => k.startsWith('pairtrace-')), null,
                                   { timeout: 20000 });
        await page.waitForTimeout(500);
        downloads = srv.log.filter((r) => r.status === 200);
      }
      await context.close();
    }
    idle = await measureIdle(browser, srv.url);
  } finally {
    await browser.close();
    await srv.close();
  }

  let raw = 0;
  let gz = 0;
  const rows = [];
  for (const r of downloads) {
    const rel = r.path.endsWith('/') ? r.path + 'index.html' : r.path;
    const bytes = fs.readFileSync(path.join(dist, decodeURIComponent(rel)));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += r.bytes;
    gz += g;
    rows.push([r.path, r.bytes, g]);
  }
  const pad = (s, n) => String(s).padStart(n);
  console.log('first visit downloads (HTTP 200 bodies):');
  for (const [p, b, g] of rows) console.log(`  ${p.padEnd(26)} ${pad(b, 9)} B raw ${pad(g, 9)} B gzip`);
  console.log(`total: ${raw} B raw (${(raw / 1024).toFixed(1)} KiB), ${gz} B gzip (${(gz / 1024).toFixed(1)} KiB); ` +
              `goal under ${GOAL_GZIP / 1024} KiB gzip: ${gz < GOAL_GZIP ? 'met' : 'NOT met'}`);
  console.log(`first frame after navigation: median ${median(firstFrame).toFixed(1)} ms over ${runs} fresh visits ` +
              `(min ${Math.min(...firstFrame).toFixed(1)}, max ${Math.max(...firstFrame).toFixed(1)}); localhost, ` +
              `headless Chromium, phone emulation`);
  // Machine-readable lines for bench/run_all.sh's table.
  console.log(`RESULT web_download_raw_kb ${(raw / 1024).toFixed(1)}`);
  console.log(`RESULT web_download_gzip_kb ${(gz / 1024).toFixed(1)}`);
  console.log(`RESULT web_first_frame_ms ${median(firstFrame).toFixed(1)}`);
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
