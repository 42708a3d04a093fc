// The first visit's bytes against their budget: what a fresh visit downloads before the game
// is ready, each file compressed as a host serving compressed files sends it (gzip -9,
// Brotli 11). Byte counts, not timings: the same build gives the same figures anywhere.
//   node tests/web/size_guard.js [DIST_DIR]     exit status 1 over the budget
// The files are the page, the worker, the worker's install list (FILES in sw.js) and
// everything the page names in a src or href; the files the worker keeps only as they
// pass (LATER in sw.js) are reported apart and not counted.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// The goal is 64 KiB gzip and 52 KiB Brotli, not reached yet. Until a build reaches it the
// guard holds the size reached (123.0 KiB gzip, 103.6 KiB Brotli, with the pack screens
// in the program) with 2 KiB to spare, rounded up, and is lowered with every cut: a ratchet.
const GOAL = { gzip: 64 * 1024, brotli: 52 * 1024 };
const BUDGET = { gzip: 125 * 1024, brotli: 106 * 1024 };

function compressedSizes(bytes) {
  return {
    gzip: zlib.gzipSync(bytes, { level: 9 }).length,
    brotli: zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length,
  };
}

// A JSON array the build wrote into sw.js as `const NAME = [...]` (minified: `NAME=[...]`).
function workerList(sw, name) {
  const m = new RegExp('\\b' + name + '\\s*=\\s*(\\[[^\\]]*\\])').exec(sw);
  if (!m) throw new Error(`sw.js has no ${name} list`);
  return JSON.parse(m[1]);
}

// Same-folder files the page names: scripts, preloads, the manifest, icons.
function pageReferences(html) {
  const out = [];
  for (const m of html.matchAll(/\b(?:src|href)\s*=\s*"([^"]+)"/g)) {
    const ref = m[1];
    if (!/^[a-z]+:|^\/\/|^#/i.test(ref)) out.push(ref.replace(/^\.\//, '').split(/[?#]/)[0]);
  }
  return out;
}

function firstVisit(dist) {
  const sw = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8');
  const html = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
  const names = new Set(['index.html', 'sw.js']);
  for (const f of [...workerList(sw, 'FILES'), ...pageReferences(html)]) names.add(f === './' || f === '' ? 'index.html' : f);
  const files = [...names].sort().map((name) => {
    const bytes = fs.readFileSync(path.join(dist, name));
    return { name, raw: bytes.length, ...compressedSizes(bytes) };
  });
  const total = files.reduce((t, f) => ({ raw: t.raw + f.raw, gzip: t.gzip + f.gzip, brotli: t.brotli + f.brotli }),
                             { raw: 0, gzip: 0, brotli: 0 });
  const later = workerList(sw, 'LATER').filter((f) => !names.has(f));
  return { files, total, later };
}

// The verdict: a list of what is over the budget (empty when within it).
function overBudget(total, budget = BUDGET) {
  const over = [];
  for (const k of ['gzip', 'brotli']) {
    if (total[k] > budget[k]) over.push(`${k} ${total[k]} B is over the budget of ${budget[k]} B`);
  }
  return over;
}

function main() {
  const dist = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/dist'));
  const { files, total, later } = firstVisit(dist);
  const kib = (n) => (n / 1024).toFixed(1);
  for (const f of files) {
    console.log(`  ${f.name.padEnd(22)} ${String(f.raw).padStart(8)} B raw ${String(f.gzip).padStart(8)} B gzip ` +
                `${String(f.brotli).padStart(8)} B brotli`);
  }
  console.log(`first visit: ${total.raw} B raw, ${total.gzip} B gzip (${kib(total.gzip)} KiB), ` +
              `${total.brotli} B brotli (${kib(total.brotli)} KiB); budget ${kib(BUDGET.gzip)} / ${kib(BUDGET.brotli)} KiB, ` +
              `goal ${kib(GOAL.gzip)} / ${kib(GOAL.brotli)} KiB${overBudget(total, GOAL).length ? ' (not reached yet)' : ' (reached)'}`);
  console.log(`not counted, kept as they pass: ${later.join(', ')}`);
  const over = overBudget(total);
  for (const o of over) console.log('size guard: ' + o);
  process.exitCode = over.length ? 1 : 0;
}

if (require.main === module) main();

module.exports = { GOAL, BUDGET, compressedSizes, firstVisit, overBudget, pageReferences, workerList };
