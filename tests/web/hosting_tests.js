// Browser tests of hosting: the game in a folder of a plain static server, installed and
// played offline there, and scripts/web-serve.sh with and without --lan.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const hosts = require('./lib/hosts');
const { PHONE } = require('./lib/browser');
const { ROOT, expect, waitFor, GamePage, storeOf } = require('./lib/harness');
const { STORE_KEY, reloadOffline, playFirstLevel } = require('./lib/play');

function register(test, { browser, dist }) {
  // A host that knows nothing of the game but .wasm's type, with the game in a folder of
  // its site: every request stays in that folder, and the installed copy covers it.
  test('hosting: under a sub-path of a plain static server, the first level, the service worker, an offline reload', async () => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'pairtrace-site-'));
    fs.mkdirSync(path.join(site, 'games'));
    fs.symlinkSync(dist, path.join(site, 'games', 'pairtrace'));
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>the rest of the site</title>\n');
    const port = await hosts.freePort();
    const base = `http://127.0.0.1:${port}/games/pairtrace/`;
    const host = await hosts.startServer('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], base);
    const context = await browser.newContext(PHONE);
    try {
      const wasm = await hosts.get(base + 'pairtrace.wasm');
      expect(wasm.type === 'application/wasm', 'the static server sends pairtrace.wasm as ' + wasm.type);
      const g = await GamePage.open(context, base);
      const scope = await waitFor('a service worker registration',
                                  () => g.page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.scope)));
      expect(scope === base, `the service worker's scope is ${scope}, not ${base}`);
      const m = await g.cdp.send('Page.getAppManifest');
      expect(m.url === base + 'manifest.webmanifest', 'the page links the manifest at ' + m.url);
      expect(m.errors.length === 0, 'manifest errors: ' + JSON.stringify(m.errors));
      const manifest = JSON.parse(m.data);
      for (const k of ['id', 'start_url', 'scope']) {
        const at = new URL(manifest[k], m.url).href;
        expect(at === base, `the manifest's ${k} is ${at}, not ${base}`);
      }
      for (const icon of manifest.icons) {
        const at = new URL(icon.src, m.url).href;
        expect(at.startsWith(base) && (await hosts.get(at)).status === 200, 'the manifest icon ' + at + ' is not served');
      }

      await playFirstLevel(g);
      const won = storeOf(await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
      expect(won.CURRENT_LEVEL_0 === 1, 'stored level after the win: ' + JSON.stringify(won));

      await reloadOffline(g, context);
      await g.waitState('the title screen offline', (x) => x.scene === 'StartScene');
      await g.tapButton('btnPlay');
      await g.waitState('the home screen offline', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      await g.waitState('level 2 offline', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 2\//.test(t)), 8000);
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));

      const asked = [...host.stderr.matchAll(/"GET (\S+) HTTP/g)].map((x) => x[1]);
      const outside = asked.filter((p) => !p.startsWith('/games/pairtrace/'));
      expect(asked.some((p) => p.endsWith('/sw.js')), 'the server never saw sw.js asked for:\n' + host.stderr);
      expect(outside.length === 0, 'requests outside the game\'s folder: ' + outside.join(' '));
      return `${asked.length} requests, all under /games/pairtrace/`;
    } finally {
      await context.close();
      await host.stop();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });

  // The README's "open it on a phone": the default reaches this machine only; --lan says
  // where a phone goes and that plain HTTP gets no offline copy, which the page bears out.
  test('web-serve: 127.0.0.1 unless --lan; --lan prints the address to open and the HTTPS warning', async () => {
    const script = path.join(ROOT, 'scripts/web-serve.sh');
    const env = { PAIRTRACE_WEB_BUILD: path.dirname(dist) };
    const lan = hosts.lanAddresses();
    const index = fs.readFileSync(path.join(dist, 'index.html'));

    let port = await hosts.freePort();
    let host = await hosts.startServer(script, ['--no-build', String(port)], `http://127.0.0.1:${port}/`, { env });
    try {
      expect(host.stdout.includes(`http://127.0.0.1:${port}/`), 'the default run does not print its address:\n' + host.stdout);
      for (const a of lan) {
        const r = await hosts.get(`http://${a}:${port}/`).then((x) => 'HTTP ' + x.status, (e) => e.code);
        expect(r === 'ECONNREFUSED', `by default ${a}:${port} should refuse, got ${r}`);
      }
    } finally {
      await host.stop();
    }
    if (lan.length === 0) return { skip: 'this machine has no network address besides loopback: --lan not checked' };

    port = await hosts.freePort();
    host = await hosts.startServer(script, ['--lan', '--no-build', String(port)], `http://127.0.0.1:${port}/`, { env });
    const context = await browser.newContext(PHONE);
    try {
      const out = host.stdout;
      const m = /open (http:\/\/([\d.]+):(\d+)\/)/.exec(out);
      expect(m, '--lan prints no address to open:\n' + out);
      expect(lan.includes(m[2]) && Number(m[3]) === port, `--lan prints ${m[1]}; this machine is ${lan.join(', ')}, port ${port}`);
      const r = await hosts.get(m[1]);
      expect(r.status === 200 && r.body.equals(index), `${m[1]} answers ${r.status}, not the game's page`);
      for (const words of [/plain HTTP/, /HTTPS/, /service workers/, /offline/, /localhost/]) {
        expect(words.test(out), `the warning does not say ${words}:\n${out}`);
      }
      const g = await GamePage.open(context, m[1]);
      await g.waitState('the title screen', (x) => x.scene === 'StartScene');
      const page = await g.page.evaluate(() => ({ secure: window.isSecureContext, worker: 'serviceWorker' in navigator }));
      expect(!page.secure && !page.worker, 'over plain HTTP on the network the page has ' + JSON.stringify(page));
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
      await host.stop();
    }
  });
}

module.exports = { register };
