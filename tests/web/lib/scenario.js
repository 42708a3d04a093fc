// Driver scenarios (tests/scenarios/*.pts) read the way tests/scenario_runner.cpp reads them:
//   #! OPTIONS          options for the run ($DIR: the file's folder, $TMP: a fresh folder;
//                       command lines may name them too)
//   #? PATH OP VALUE    PATH is a JSON pointer into the last dump or error line;
//                       OP: == != contains lacks absent present length
//   #? refused / #? ok  the last command line was refused / ran
//   #restart            ends the run and starts a new one with the same options
// The runner is given a driver: open(options) -> '' or why not, line(text, lineNo) -> output,
// refused() -> whether that line was refused.
'use strict';

function words(s) {
  return s.split(/[ \t\r\n\f\v]+/).filter((w) => w.length > 0);
}

// RFC 6901, as nlohmann::json_pointer reads it. Throws on a malformed pointer.
function parsePointer(path) {
  if (path === '') return [];
  if (path[0] !== '/') throw new Error('bad path ' + path);
  return path.slice(1).split('/').map((t) => {
    if (/~[^01]|~$/.test(t)) throw new Error('bad path ' + path);
    return t.replace(/~1/g, '/').replace(/~0/g, '~');
  });
}

function lookup(doc, tokens) {
  let cur = doc;
  for (const t of tokens) {
    if (Array.isArray(cur)) {
      if (!/^(0|[1-9][0-9]*)$/.test(t) || Number(t) >= cur.length) return { has: false };
      cur = cur[Number(t)];
    } else if (cur !== null && typeof cur === 'object') {
      if (!Object.prototype.hasOwnProperty.call(cur, t)) return { has: false };
      cur = cur[t];
    } else {
      return { has: false };
    }
  }
  return { has: true, value: cur };
}

// JSON equality: object keys in any order, arrays in order.
function equal(a, b) {
  if (a === b) return true;
  if (typeof a !== typeof b || a === null || b === null || typeof a !== 'object') return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a)) return a.length === b.length && a.every((x, i) => equal(x, b[i]));
  const ka = Object.keys(a);
  const kb = Object.keys(b);
  return ka.length === kb.length && ka.every((k) => Object.prototype.hasOwnProperty.call(b, k) && equal(a[k], b[k]));
}

// One `#?` expression against the last output. Returns '' when it holds, else why not.
function check(last, expr) {
  const m = /^\s*(\S*)\s*(\S*)(.*)$/s.exec(expr);
  const path = m[1];
  const op = m[2];
  const rest = m[3].replace(/^ +/, '');
  let tokens;
  try {
    tokens = parsePointer(path);
  } catch (e) {
    return 'bad path ' + path;
  }
  const found = lookup(last, tokens);
  if (op === 'absent') return found.has ? path + ' is ' + JSON.stringify(found.value) : '';
  if (!found.has) return path + ' is absent in ' + JSON.stringify(last);
  const actual = found.value;
  if (op === 'present') return '';
  let want;
  try {
    want = JSON.parse(rest);
  } catch (e) {
    return 'bad JSON value: ' + rest;
  }
  let ok;
  if (op === '==') {
    ok = equal(actual, want);
  } else if (op === '!=') {
    ok = !equal(actual, want);
  } else if (op === 'contains' || op === 'lacks') {
    let hit = false;
    if (Array.isArray(actual)) hit = actual.some((el) => equal(el, want));
    else if (typeof actual === 'string' && typeof want === 'string') hit = actual.includes(want);
    ok = op === 'contains' ? hit : !hit;
  } else if (op === 'length') {
    const size = typeof actual === 'string' ? Buffer.byteLength(actual, 'utf8')
      : Array.isArray(actual) ? actual.length
        : actual !== null && typeof actual === 'object' ? Object.keys(actual).length : -1;
    ok = size >= 0 && Number.isInteger(want) && size === want;
  } else {
    return 'unknown operator ' + op;
  }
  return ok ? '' : path + ' is ' + JSON.stringify(actual) + ', expected ' + op + ' ' + JSON.stringify(want);
}

// Splits a scenario into its options (with $DIR and $TMP replaced) and its lines.
function parse(text, dir, tmp) {
  const lines = text.split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  const options = [];
  for (const l of lines) {
    if (l.startsWith('#!')) options.push(...words(l.slice(2).split('$DIR').join(dir).split('$TMP').join(tmp)));
  }
  return { lines, options };
}

// Runs one scenario. Returns { failures: [..], outputs: [[lineNo, output]...], runs }.
async function run(text, { dir, tmp, driver }) {
  const { lines, options } = parse(text, dir, tmp);
  const failures = [];
  const outputs = [];
  const why = await driver.open(options);
  if (why) return { failures: ['bad options: ' + why], outputs, runs: 0 };
  let runs = 1;
  let last = {};
  let lastOk = true;
  let commandLine = 0;
  for (let i = 0; i < lines.length; i++) {
    const l = lines[i];
    const lineNo = i + 1;
    if (l.startsWith('#!')) continue;
    if (l.startsWith('#restart')) {
      const again = await driver.open(options);
      if (again) failures.push(`line ${lineNo}: cannot restart: ${again}`);
      runs++;
      last = {};
      continue;
    }
    if (l.startsWith('#?')) {
      const expr = l.slice(2);
      const w = words(expr);
      if (w.length === 1 && (w[0] === 'ok' || w[0] === 'refused')) {
        if ((w[0] === 'ok') !== lastOk) failures.push(`line ${lineNo}: line ${commandLine} was ${lastOk ? 'run' : 'refused'}`);
        continue;
      }
      const bad = check(last, expr);
      if (bad) failures.push(`line ${lineNo}: ${bad}`);
      continue;
    }
    // Command lines may name the file's folder and the fresh folder too.
    const out = await driver.line(l.split('$DIR').join(dir).split('$TMP').join(tmp), lineNo);
    outputs.push([lineNo, out]);
    const first = l.search(/[^ \t]/);
    if (first < 0 || l[first] === '#') continue;
    commandLine = lineNo;
    lastOk = !(await driver.refused());
    if (out) {
      if (!out.endsWith('\n')) failures.push(`line ${lineNo}: output does not end in a line feed: ${JSON.stringify(out)}`);
      const body = out.endsWith('\n') ? out.slice(0, -1) : out;
      const lastLine = body.slice(body.lastIndexOf('\n') + 1);
      try {
        last = JSON.parse(lastLine);
      } catch (e) {
        failures.push(`line ${lineNo}: output is not JSON: ${lastLine}`);
      }
    }
  }
  return { failures, outputs, runs };
}

module.exports = { check, parse, run, parsePointer, equal };
