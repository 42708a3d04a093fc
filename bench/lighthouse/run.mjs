// Lighthouse's audit of a first visit to the browser game: its mobile preset (an emulated
// phone, simulated slow 4G and a 4x slower CPU) on Debian's Chromium, against the built
// dist served from 127.0.0.1 by the tests' server.
//   node bench/lighthouse/run.mjs DIST_DIR [--runs N]      (bench/lighthouse.sh builds first)
// Prints the four category scores and the paints as RESULT lines (medians over the runs),
// and, for a category under 100, the audits that cost it points.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';

const require = createRequire(import.meta.url);
const here = path.dirname(fileURLToPath(import.meta.url));
const server = require(path.join(here, '../../tests/web/lib/server'));
const { chromiumPath } = require(path.join(here, '../../tests/web/lib/browser'));

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Math.max(1, Number(args[runsAt + 1]) || 1) : 3;
const dist = path.resolve(args.find((a, i) => !a.startsWith('--') && args[i - 1] !== '--runs') ||
                          path.join(here, '../../build/web/dist'));

const CATEGORIES = [['performance', 'performance'], ['accessibility', 'accessibility'],
                    ['best-practices', 'best_practices'], ['seo', 'seo']];

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function audit(url) {
  // A fresh profile each run: a first visit, no cache, no service worker.
  const chrome = await chromeLauncher.launch({
    chromePath: chromiumPath(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                           onlyCategories: CATEGORIES.map(([c]) => c) });
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

async function main() {
  const srv = await server.start(dist);
  const lhrs = [];
  try {
    for (let i = 0; i < runs; i++) lhrs.push(await audit(srv.url));
  } finally {
    await srv.close();
  }
  const score = (lhr, c) => (lhr.categories[c].score === null ? NaN : Math.round(lhr.categories[c].score * 100));
  const metric = (lhr, id) => {
    const a = lhr.audits[id];
    return a && typeof a.numericValue === 'number' ? a.numericValue : NaN;
  };
  for (const [c, key] of CATEGORIES) console.log(`RESULT lighthouse_${key} ${median(lhrs.map((l) => score(l, c)))}`);
  console.log(`RESULT lighthouse_lcp_ms ${median(lhrs.map((l) => metric(l, 'largest-contentful-paint'))).toFixed(0)}`);
  console.log(`RESULT lighthouse_fcp_ms ${median(lhrs.map((l) => metric(l, 'first-contentful-paint'))).toFixed(0)}`);
  console.log(`RESULT lighthouse_runs ${runs}`);
  // What the paints were, and what any score under 100 lost its points on (the last run).
  const last = lhrs[lhrs.length - 1];
  const lcp = last.audits['largest-contentful-paint-element'];
  const item = lcp && lcp.details && lcp.details.items && lcp.details.items[0];
  const node = item && (item.node || (item.items && item.items[0] && item.items[0].node));
  console.error(`lighthouse ${last.lighthouseVersion}, ${last.environment.hostUserAgent.match(/Chrome\/[\d.]+/) || ''}; ` +
                `largest contentful paint: ${node ? node.snippet : 'none found'}`);
  for (const [c] of CATEGORIES) {
    const cat = last.categories[c];
    if (cat.score === 1) continue;
    const lost = cat.auditRefs.filter((r) => r.weight > 0 && last.audits[r.id].score !== null && last.audits[r.id].score < 1)
      .map((r) => `${r.id} (${last.audits[r.id].displayValue || last.audits[r.id].score})`);
    console.error(`${c} ${Math.round((cat.score || 0) * 100)}: ${lost.join(', ') || 'no weighted audit failed'}`);
  }
}

main().catch((e) => {
  console.error('lighthouse: ' + (e.stack || e));
  process.exit(1);
});
