// What a first visit to the browser game downloads, raw and gzip-compressed, and how long
// it takes from navigation to the first drawn frame, on a phone-like headless Chromium
// against a server on 127.0.0.1.
//   node bench/web_size.js [DIST_DIR] [--runs N]      (bench/web_size.sh builds first)
// Bytes are what the server sent with status 200, the service worker's fill included
// (revalidations answered 304 cost no body). The gzip figure compresses each of those
// files at level 9, as a host serving compressed files would.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const ROOT = path.resolve(__dirname, '..');
const WEB_TESTS = path.join(ROOT, 'tests/web');
const server = require(path.join(WEB_TESTS, 'lib/server'));
const { launch, PHONE } = require(path.join(WEB_TESTS, 'lib/browser'));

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

async function main() {
  const srv = await server.start(dist);
  const browser = await launch();
  const firstFrame = [];
  let downloads = null;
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
}

main().catch((e) => {
  console.error('web_size: ' + (e.stack || e));
  process.exit(1);
});
