// Browser tests of the scripted driver through ?driver: every scenario run in the page, the
// scenario reader's own checks, the page's options and bad lines, and the page's output
// byte for byte against the command line's.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const scenario = require('./lib/scenario');
const { ROOT, expect } = require('./lib/harness');

function register(test, { browser, url, native }) {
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
      // A file straight under the root folder is written and read like any other.
      const top = await d.page.evaluate(() => window.pairtraceDriverWriteFile('/top.pack', 'title: Top\nkind: antonyms\nhot-cold\n'));
      expect(top === '', 'writing /top.pack: ' + top);
      out = await d.line('pack make /top.pack');
      expect(JSON.parse(out).pack, 'pack make /top.pack printed ' + out);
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
        // Command lines may name the scenario's folder and its fresh folder, as in the page.
        const named = (l) => l.split('$DIR').join(scenarioDir).split('$TMP').join(tmp);
        const script = lines.map((l, i) => (keep.has(i) ? named(l) : '')).join('\n') + '\n';
        let cli;
        let how = 'status 0';
        try {
          cli = execFileSync(native, ['--script', '-', ...options], { input: script, encoding: 'utf8', stdio: 'pipe' });
        } catch (e) {
          if (typeof e.stdout !== 'string') throw e;
          cli = e.stdout;  // exit status 1: some line was refused, as scenarios mean to
          how = `status ${e.status}, signal ${e.signal}, stderr ${JSON.stringify(String(e.stderr).slice(-300))}`;
        }
        const web = run.map((i) => byLine.get(i + 1) || '').join('');
        if (cli !== web) {
          const a = cli.split('\n'), b = web.split('\n');
          const k = a.findIndex((x, i) => x !== b[i]);
          expect(false, `${f}: output differs at output line ${k + 1} (the command line's ${how}):\n  command line: ${a[k]}\n  browser:      ${b[k]}`);
        }
        compared += run.length;
      }
      fs.rmSync(tmp, { recursive: true, force: true });
    }
    return `${scenarioFiles.length} scenarios, ${compared} lines`;
  });
}

module.exports = { register };
