// Browser tests of the web build: the game on an emulated phone (touch, 2.625 device
// pixels per CSS pixel), its store, its offline copy, and the driver scenarios through
// ?driver. Usage: node run_tests.js DIST_DIR [--filter TEXT] [--native PAIRTRACE_BINARY]
// Prints one line per test and closes with "N passed, M failed". Each *_tests.js file
// registers the tests of one part of the game, in the order they run.
'use strict';
const fs = require('fs');
const path = require('path');
const server = require('./lib/server');
const { launch } = require('./lib/browser');
const { ROOT, answerOf, runAll } = require('./lib/harness');

const args = process.argv.slice(2);
const opt = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const positional = args.filter((a, i) => !a.startsWith('--') && (i === 0 || !args[i - 1].startsWith('--')));
const dist = path.resolve(positional[0] || path.join(ROOT, 'build/web/dist'));
const filter = opt('--filter');
const native = opt('--native');

async function main() {
  if (!fs.existsSync(path.join(dist, 'index.html'))) throw new Error(`no build in ${dist}; run scripts/web-build.sh`);
  const srv = await server.start(dist);
  const browser = await launch();
  const url = srv.url;
  const tests = [];
  const test = (name, fn) => tests.push({ name, fn });

  require('./size_tests').register(test, { dist });
  require('./phone_tests').register(test, { browser, url, dist });
  require('./returning_tests').register(test, { browser, url });
  require('./hosting_tests').register(test, { browser, dist });
  require('./progress_tests').register(test, { browser, url });
  // The web ad adapter against a stand-in for the AdSense script.
  const adsCleanUp = require('./ads_tests').register(test, { browser, dist });
  require('./access_tests').register(test, { browser, url, answerOf });
  require('./layout_tests').register(test, { browser, url });
  require('./a11y_tests').register(test, { browser, url });
  require('./pack_tests').register(test, { browser, url });
  require('./driver_tests').register(test, { browser, url, native });

  await runAll(tests, { filter }).then(({ passed, failed }) => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exitCode = failed ? 1 : 0;
  });
  await browser.close();
  await srv.close();
  await adsCleanUp();
}

main().catch((e) => {
  console.log('FAIL setup: ' + (e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
