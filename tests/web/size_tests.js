// The first visit's size: the built game within its budget (tests/web/size_guard.js), and
// the guard counting what a visit really downloads.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { expect } = require('./lib/harness');
const guard = require('./size_guard');

function register(test, { dist }) {
  test('size: the first visit stays within its budget', async () => {
    const { files, total } = guard.firstVisit(dist);
    const over = guard.overBudget(total);
    expect(over.length === 0, over.join('; ') + '\n' + files.map((f) => `${f.name} ${f.gzip} B gzip`).join('\n'));
    for (const f of ['index.html', 'sw.js', 'boot.js', 'pairtrace.js', 'pairtrace.wasm']) {
      expect(files.some((x) => x.name === f), `the first visit does not count ${f}`);
    }
    return `${(total.gzip / 1024).toFixed(1)} KiB gzip, ${(total.brotli / 1024).toFixed(1)} KiB brotli`;
  });

  // A copy of the build with a script the page names and a file the worker installs: both
  // count; a file the worker keeps only as it passes does not.
  test('size: the guard counts what the page names and the worker installs, not what it keeps later', async () => {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'pairtrace-size-'));
    try {
      fs.cpSync(dist, copy, { recursive: true });
      const before = guard.firstVisit(copy).total;
      const noise = (n) => crypto.randomBytes(n);  // incompressible: gzip adds to it, never takes
      fs.writeFileSync(path.join(copy, 'extra.js'), noise(30000));
      fs.writeFileSync(path.join(copy, 'installed.bin'), noise(20000));
      fs.writeFileSync(path.join(copy, 'later.bin'), noise(40000));
      const html = fs.readFileSync(path.join(copy, 'index.html'), 'utf8');
      fs.writeFileSync(path.join(copy, 'index.html'), html.replace('</body>', '<script src="./extra.js?v=2"></script>\n</body>'));
      const sw = fs.readFileSync(path.join(copy, 'sw.js'), 'utf8');
      const files = guard.workerList(sw, 'FILES');
      const later = guard.workerList(sw, 'LATER');
      const edited = sw.replace(JSON.stringify(files), JSON.stringify([...files, 'installed.bin']))
        .replace(JSON.stringify(later), JSON.stringify([...later, 'later.bin']));
      expect(edited !== sw && guard.workerList(edited, 'LATER').includes('later.bin'),
             'the worker\'s lists are not where the guard reads them');
      fs.writeFileSync(path.join(copy, 'sw.js'), edited);
      const after = guard.firstVisit(copy);
      const names = after.files.map((f) => f.name);
      expect(names.includes('extra.js') && names.includes('installed.bin') && !names.includes('later.bin'),
             'counted: ' + names.join(' '));
      expect(after.later.includes('later.bin'), 'not reported as kept later: ' + after.later.join(' '));
      const grew = after.total.gzip - before.gzip;
      expect(grew >= 50000 && grew < 51000, `the first visit grew by ${grew} B gzip for 50000 B of noise`);
      expect(guard.overBudget(after.total, { gzip: before.gzip + 1000, brotli: 1e9 }).length === 1,
             'a first visit over its gzip budget passes the guard');
    } finally {
      fs.rmSync(copy, { recursive: true, force: true });
    }
  });
}

module.exports = { register };
