// Browser tests of the web ad adapter (platform/web/h5_ads.cpp, h5ads_lib.js, h5ads.js):
// rewarded and interstitial breaks of the Ad Placement API and the banner's display unit,
// for each documented outcome, a script that never answers or is refused, and the
// publisher's settings. The AdSense script is answered by tests/web/ads_standin.js; every
// request goes through a guard that lets 127.0.0.1 through, serves the stand-in for the
// script, and refuses (and records) anything else, so nothing leaves the machine.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const server = require('./lib/server');
const { PHONE } = require('./lib/browser');
const { expect, waitFor, GamePage, findChain, answerOf, storeOf } = require('./lib/harness');

// Not anyone's publisher id: no test ever reaches AdSense.
const CLIENT = 'ca-pub-0000000000000000';
const SLOT = '1234567890';
const SCRIPT_URL = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js';
const STANDIN = fs.readFileSync(path.join(__dirname, 'ads_standin.js'), 'utf8');
const STORE_KEY = 'pairtrace.store';
const PUBLISHER = { client: CLIENT, 'banner-slot': SLOT };
// Level 2 of the antonyms: no definition dialog before the board.
const LEVEL_2 = { CURRENT_LEVEL_0: 1, TOTAL_COIN: 0 };

function storeText(keys) {
  return 'pairtrace-store 1\n' + Object.entries(keys).map(([k, v]) => `${k}=${v}\n`).join('') + 'end\n';
}

// `want` appears in `seen` in this order, other entries between allowed.
function expectInOrder(seen, want, what) {
  let i = 0;
  for (const s of seen) if (i < want.length && s === want[i]) i++;
  expect(i === want.length, `${what}: missing or out of order from ${JSON.stringify(want[i])}; saw:\n    ` + seen.join('\n    '));
}

function register(test, { browser, dist }) {
  // Copies of the build whose page carries the publisher's settings, as a host would edit it.
  const sites = new Map();
  async function site(settings) {
    const key = JSON.stringify(settings);
    if (!sites.has(key)) {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pairtrace-web-ads-'));
      fs.cpSync(dist, dir, { recursive: true });
      const metas = Object.entries(settings).map(([k, v]) => `<meta name="pairtrace-ad-${k}" content="${v}">`).join('\n');
      const index = path.join(dir, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</head>', metas + '\n</head>'));
      sites.set(key, { dir, srv: await server.start(dir) });
    }
    return sites.get(key).srv.url;
  }

  // The game on a phone: the page's ad settings, the store to start from, the stand-in's
  // behaviour, what answers the AdSense script ('standin', 'refused' or 'silent'), and
  // whether the game's own h5ads.js is out of reach (as for an installed copy offline).
  async function open({ settings = PUBLISHER, store = LEVEL_2, standIn = {}, script = 'standin', noAdapter = false } = {}) {
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    const requests = { local: [], script: [], foreign: [] };
    await context.route('**/*', (route) => {
      const u = new URL(route.request().url());
      if (u.hostname === '127.0.0.1') {
        requests.local.push(u.pathname);
        if (noAdapter && u.pathname === '/h5ads.js') return route.abort('internetdisconnected');
        return route.continue();
      }
      if (u.origin + u.pathname === SCRIPT_URL) {
        requests.script.push(u.search);
        if (script === 'standin') return route.fulfill({ status: 200, contentType: 'text/javascript', body: STANDIN });
        if (script === 'refused') return route.abort('connectionrefused');
        return undefined;  // never answered
      }
      requests.foreign.push(u.href);
      return route.abort('blockedbyclient');
    });
    await context.addInitScript(({ key, text, standIn }) => {
      window.adStandIn = standIn;
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem(key, text);
        sessionStorage.setItem('seeded', '1');
      }
      // Click sounds: the Web Audio oscillators made.
      window.__tones = 0;
      const proto = window.AudioContext.prototype;
      const make = proto.createOscillator;
      proto.createOscillator = function () {
        window.__tones++;
        return make.call(this);
      };
    }, { key: STORE_KEY, text: storeText(store), standIn });
    const g = await GamePage.open(context, await site(settings));
    const run = {
      context,
      g,
      requests,
      log: () => g.consoleLines.filter((l) => l.includes('pairtrace: ')).map((l) => l.slice(l.indexOf('pairtrace: ') + 11)),
      has: (line) => run.log().includes(line),
      count: (line) => run.log().filter((l) => l === line).length,
      waitLog: (line, ms = 10000) => waitFor(`the log line "${line}"`, () => run.has(line), ms),
      calls: () => g.page.evaluate(() => (window.adStandIn && window.adStandIn.calls) || []),
      coins: async () => storeOf(await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY)).TOTAL_COIN || 0,
      tones: () => g.page.evaluate(() => window.__tones),
      adUp: () => g.page.evaluate(() => !!document.getElementById('standin-ad')),
      dialog: (s) => s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnClose')),
      // Pointer events straight at the canvas, as if nothing covered it.
      tapUnder: (b) => g.page.evaluate(([x, y]) => {
        const c = document.getElementById('game');
        for (const type of ['pointerdown', 'pointerup']) {
          c.dispatchEvent(new PointerEvent(type, { pointerId: 7, isPrimary: true, pointerType: 'touch', clientX: x, clientY: y,
                                                   bubbles: true, cancelable: true }));
        }
      }, [b.cssX, b.cssY]),
      async toBoard() {
        await g.tapButton('btnPlay');
        await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
        await g.tapButton('btnAnto');
        return g.waitState('the board', (x) => x.scene === 'GameScene' && x.cells.length === 25 &&
                                               !x.buttons.some((b) => b.path.includes('canvasRequests')));
      },
      // HINT with no coins: the offer of a video, and its OK.
      async askForCoins() {
        await g.tapButton('btnHint');
        const s = await g.waitState('the coin offer', (x) => x.texts.includes('NOT ENOUGH COIN!'));
        const ok = s.buttons.find((b) => b.path.includes('canvasRequests') && b.path.endsWith('/btnOK'));
        await g.tap(ok.cssX, ok.cssY);
      },
      async solve(level) {
        const s = await g.state();
        const chain = findChain(s.cells, answerOf('antonyms', level));
        expect(chain, 'no chain spells the answer');
        await g.slide(chain.map((c) => [c.cssX, c.cssY]));
        return g.waitState('the level-complete panel', (x) => x.buttons.some((b) => b.path.endsWith('btnNext')), 8000);
      },
      async close() {
        await context.close();
        expect(requests.foreign.length === 0, 'requests left for the network: ' + requests.foreign.join(' '));
        expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
      },
    };
    return run;
  }

  // A rewarded break for each documented outcome: the offer (beforeReward), the ad
  // (beforeAd .. afterAd) and adBreakDone; the coins paid on adViewed alone.
  const REWARD = 'adBreak reward more-coins';
  const rewardCases = [
    { name: 'watched to the end', standIn: { reward: 'viewed', adMs: 1500 }, shows: true, coins: 200,
      calls: [REWARD, 'beforeReward', 'showAdFn', 'beforeAd', 'adViewed', 'afterAd', 'adBreakDone viewed'],
      log: ['HandleRewardedAdLoaded event received', 'HandleRewardedAdOpening event received',
            'HandleRewardedAdRewarded event received for 200 coins', 'HandleRewardedAdClosed event received',
            'ads: reward break done: viewed'] },
    { name: 'dismissed', standIn: { reward: 'dismissed' }, shows: true, dismiss: true, coins: 0,
      calls: [REWARD, 'beforeReward', 'showAdFn', 'beforeAd', 'adDismissed', 'afterAd', 'adBreakDone dismissed'],
      log: ['HandleRewardedAdLoaded event received', 'HandleRewardedAdOpening event received',
            'HandleRewardedAdClosed event received', 'ads: reward break done: dismissed'],
      lacks: 'HandleRewardedAdRewarded' },
    { name: 'no fill (frequencyCapped)', standIn: { reward: 'frequencyCapped' }, coins: 0,
      calls: [REWARD, 'adBreakDone frequencyCapped'],
      log: ['HandleRewardedAdFailedToLoad event received with message: frequencyCapped', 'No RewardAds available.'] },
    { name: 'no fill (noAdPreloaded)', standIn: { reward: 'noAdPreloaded' }, coins: 0,
      calls: [REWARD, 'adBreakDone noAdPreloaded'],
      log: ['HandleRewardedAdFailedToLoad event received with message: noAdPreloaded', 'No RewardAds available.'] },
    // The API never says it is ready: after the wait the break is asked all the same.
    { name: 'the API never ready (notReady)', standIn: { initMs: -1 }, coins: 0, slow: true,
      calls: ['adConfig', REWARD, 'adBreakDone notReady'],
      log: ['HandleRewardedAdFailedToLoad event received with message: notReady', 'No RewardAds available.'] },
  ];
  for (const c of rewardCases) {
    test('web ads: rewarded break, ' + c.name, async () => {
      const run = await open({ standIn: c.standIn });
      const { g } = run;
      try {
        await run.toBoard();
        const first = c.shows ? 'HandleRewardedAdLoaded event received' : c.log[0];
        await run.waitLog(first, c.slow ? 20000 : 10000);
        await run.askForCoins();
        if (c.shows) {
          await waitFor('the stand-in ad', run.adUp, 5000);
          const s = await g.waitState('the game knowing its ad is up', (x) => x.ad === 'first-rewarded', 3000);
          const tones = await run.tones();
          // A tap that reaches the canvas under the ad, and Escape (the dialog's way out),
          // must do nothing: the dialog stays.
          await run.tapUnder(run.dialog(s));
          await g.page.keyboard.press('Escape');
          await g.page.waitForTimeout(200);
          expect((await run.tones()) === tones, 'a click sounded while the ad was up');
          expect(run.dialog(await g.state()), 'input under the ad closed the dialog');
          if (c.dismiss) await g.page.click('#standin-ad-close');
          await waitFor('the ad to close', async () => !(await run.adUp()), 8000);
        }
        await waitFor('the break to end', async () => (await run.calls()).some((x) => x.startsWith('adBreakDone')), 15000);
        const last = c.log[c.log.length - 1];
        await run.waitLog(last);
        const calls = await run.calls();
        expectInOrder(calls.slice(calls.lastIndexOf(c.calls[0])), c.calls, 'the stand-in\'s calls');
        expectInOrder(run.log(), c.log, 'the game\'s log');
        if (c.lacks) expect(!run.log().some((l) => l.startsWith(c.lacks)), `the log has ${c.lacks}`);
        let s = await g.waitState('no ad up', (x) => x.ad === '', 3000);
        const coins = await run.coins();
        expect(coins === c.coins, `coins are ${coins}, expected ${c.coins}`);
        if (c.shows) {
          // Input and sound are back: a real tap works and clicks.
          const tones = await run.tones();
          const close = run.dialog(s);
          if (c.coins) expect(!close, 'the coin offer stayed up after the reward');
          if (close) await g.tap(close.cssX, close.cssY);
          else await g.tapButton('btnSettings');
          s = await g.waitState('the tap to act', (x) => close ? !run.dialog(x) : x.buttons.some((b) => b.path.includes('canvasSettings')));
          await waitFor('a click after the ad', async () => (await run.tones()) > tones, 3000);
        }
        return `${coins} coins`;
      } finally {
        await run.close();
      }
    });
  }

  // The interstitial after every third level, through a 'next' break; a break that shows
  // no ad leaves the game as it was. Either way the reward offer held meanwhile ends
  // "ignored" and the next level asks for a new one.
  const interCases = [
    { name: 'shown', standIn: { next: 'viewed', adMs: 1500 }, shows: true,
      calls: ['adBreak next level-done', 'beforeAd', 'afterAd', 'adBreakDone viewed'] },
    { name: 'frequencyCapped', standIn: { next: 'frequencyCapped' },
      calls: ['adBreak next level-done', 'adBreakDone frequencyCapped'] },
  ];
  for (const c of interCases) {
    test('web ads: interstitial after the third level, ' + c.name, async () => {
      const run = await open({ store: { ...LEVEL_2, COUNT_DONE: 2 }, standIn: c.standIn });
      const { g } = run;
      try {
        await run.toBoard();
        await run.waitLog('HandleRewardedAdLoaded event received');
        let s = await run.solve(2);
        const status = c.calls[c.calls.length - 1].split(' ')[1];
        if (c.shows) {
          await waitFor('the stand-in ad', run.adUp, 5000);
          await g.waitState('the game knowing its ad is up', (x) => x.ad === 'first-interstitial', 3000);
          // Nothing of the game under the ad can be reached or read.
          const mirror = () => g.page.evaluate(() => {
            const m = document.getElementById('pt-mirror');
            return [m.inert, m.getAttribute('aria-hidden')];
          });
          const covered = await mirror();
          expect(covered[0] === true && covered[1] === 'true', 'the mirror under the ad is ' + JSON.stringify(covered));
          // NEXT under the ad does nothing.
          await run.tapUnder(s.buttons.find((b) => b.path.endsWith('btnNext')));
          await g.page.waitForTimeout(200);
          expect((await g.state()).buttons.some((b) => b.path.endsWith('btnNext')), 'a tap under the ad went to the game');
          await waitFor('the ad to close', async () => !(await run.adUp()), 8000);
          const back = await mirror();
          expect(back[0] === false && back[1] === null, 'the mirror after the ad is ' + JSON.stringify(back));
        }
        await run.waitLog('ads: interstitial break done: ' + status);
        const calls = await run.calls();
        expectInOrder(calls.slice(calls.indexOf(c.calls[0])), c.calls, 'the stand-in\'s calls');
        expectInOrder(calls, [REWARD, 'beforeReward', 'adBreak next level-done', 'adBreakDone ignored'], 'the reward offer');
        expect(run.has('ads: reward break done: ignored'), 'the game did not log the ignored offer');
        s = await g.waitState('no ad up', (x) => x.ad === '', 3000);
        const store = storeOf(await g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY));
        expect(store.COUNT_DONE === 3 && store.TOTAL_COIN === 5 && store.CURRENT_LEVEL_0 === 2,
               'store after the level: ' + JSON.stringify(store));
        const offers = run.count('HandleRewardedAdLoaded event received');
        await g.tapButton('btnNext');
        await g.waitState('level 3', (x) => x.scene === 'GameScene' && x.texts.some((t) => /LEVEL 3\//.test(t)));
        await waitFor('a new reward offer', () => run.count('HandleRewardedAdLoaded event received') > offers);
      } finally {
        await run.close();
      }
    });
  }

  // The banner: a display unit shown when the board leaves room for it, hidden at the
  // level's end; an unfilled unit never shows.
  for (const fill of ['filled', 'unfilled']) {
    test('web ads: banner display unit, ' + fill, async () => {
      const run = await open({ standIn: { banner: fill } });
      const { g } = run;
      const visible = () => g.page.evaluate(() => {
        const b = document.querySelector('.pairtrace-banner');
        return b ? getComputedStyle(b).visibility : 'none';
      });
      try {
        await run.toBoard();
        await run.waitLog('Banner ok.');
        const ins = await g.page.evaluate(() => {
          const i = document.querySelector('.pairtrace-banner ins.adsbygoogle');
          return i && [i.getAttribute('data-ad-client'), i.getAttribute('data-ad-slot'), i.getAttribute('data-adtest')];
        });
        expect(JSON.stringify(ins) === JSON.stringify([CLIENT, SLOT, null]), 'the display unit is ' + JSON.stringify(ins));
        if (fill === 'filled') {
          expect(run.has('HandleAdLoaded event received'), 'no banner load in the log');
          await g.waitState('the banner on screen', (x) => x.banner === true, 3000);
          expect((await visible()) === 'visible', 'the banner is ' + (await visible()));
          await run.solve(2);
          await g.waitState('the banner gone', (x) => x.banner === false, 3000);
          expect((await visible()) === 'hidden', 'after the level the banner is ' + (await visible()));
        } else {
          await run.waitLog('HandleFailedToReceiveAd event received with message: unfilled');
          await g.page.waitForTimeout(300);
          expect((await g.state()).banner === false && (await visible()) === 'hidden', 'an unfilled banner is on screen');
        }
      } finally {
        await run.close();
      }
    });
  }

  // The scripts cannot be had: every load fails with the reason, and the game plays on.
  const scriptCases = [
    { name: 'the AdSense script never answers', script: 'silent', why: 'the ad script did not load within 8 s' },
    { name: 'the AdSense script is refused', script: 'refused', why: 'the ad script could not be loaded', warning: true },
    { name: 'h5ads.js cannot be fetched', noAdapter: true, why: 'the ad adapter (h5ads.js) could not be loaded',
      warning: true, scripts: 0 },
  ];
  for (const c of scriptCases) {
    test('web ads: ' + c.name, async () => {
      const run = await open({ script: c.script, noAdapter: c.noAdapter });
      const { g } = run;
      try {
        await run.toBoard();
        await run.waitLog('HandleRewardedAdFailedToLoad event received with message: ' + c.why, 15000);
        await run.waitLog('HandleFailedToReceiveAd event received with message: ' + c.why);
        if (c.warning) expect(g.consoleLines.includes('warning: pairtrace: ads: ' + c.why), 'no warning for the refused script');
        await run.askForCoins();
        await run.waitLog('No RewardAds available.');
        const s = await g.state();
        expect(s.ad === '' && !(await run.adUp()), 'an ad is up');
        expect((await run.coins()) === 0, 'coins changed');
        const close = run.dialog(s);
        await g.tap(close.cssX, close.cssY);
        await g.waitState('the board again', (x) => !run.dialog(x));
        const scripts = c.scripts === undefined ? 1 : c.scripts;
        expect(run.requests.script.length === scripts, 'AdSense script requests: ' + run.requests.script.length);
      } finally {
        await run.close();
      }
    });
  }

  // The publisher's settings: without an id the adapter is never fetched and the test
  // networks play as before; a malformed id is reported and shows no ads at all.
  const settingCases = [
    { name: 'no publisher id: the test networks, nothing fetched', settings: {}, adapter: false, testAds: true },
    { name: 'a malformed publisher id: reported, no ads', settings: { client: 'pub-123' }, adapter: false,
      error: 'ads: "pub-123" is not a publisher id (ca-pub- and 16 digits); no ads are shown' },
    { name: 'a malformed banner slot: reported, no banner', settings: { client: CLIENT, 'banner-slot': 'x1' }, adapter: true,
      error: 'ads: "x1" is not an ad slot id (digits); no banner is shown',
      line: 'HandleFailedToReceiveAd event received with message: no banner slot is configured' },
  ];
  for (const c of settingCases) {
    test('web ads: settings, ' + c.name, async () => {
      const run = await open({ settings: c.settings });
      const { g } = run;
      try {
        await run.toBoard();
        if (c.error) expect(g.consoleLines.includes('error: pairtrace: ' + c.error), 'no error line; log:\n' + run.log().join('\n'));
        if (c.line) await run.waitLog(c.line);
        const fetched = run.requests.local.includes('/h5ads.js');
        expect(fetched === c.adapter, `h5ads.js ${fetched ? 'was' : 'was not'} fetched`);
        expect(run.requests.script.length === (c.adapter ? 1 : 0), 'AdSense script requests: ' + run.requests.script.length);
        if (!c.adapter) {
          if (c.testAds) await run.waitLog('HandleRewardedAdLoaded event received');
          await run.askForCoins();
          if (c.testAds) {
            await g.waitState('a test ad', (x) => x.ad !== '', 5000);
          } else {
            await run.waitLog('No RewardAds available.');
            expect((await g.state()).ad === '', 'an ad showed');
          }
        }
      } finally {
        await run.close();
      }
    });
  }

  // Every request of a whole session with ads (reward, banner, test mode) stays on this
  // machine: the page's own files from 127.0.0.1, and the AdSense script from the stand-in.
  test('web ads: no request leaves the machine', async () => {
    const run = await open({ settings: { ...PUBLISHER, test: 'on' }, standIn: { adMs: 300 } });
    const { g } = run;
    try {
      await run.toBoard();
      await run.waitLog('Banner ok.');
      await run.askForCoins();
      await run.waitLog('HandleRewardedAdRewarded event received for 200 coins');
      const tag = await g.page.evaluate((u) => {
        const s = [...document.scripts].find((x) => x.src.startsWith(u));
        return s && [s.src, s.getAttribute('data-adbreak-test'), s.crossOrigin];
      }, SCRIPT_URL);
      expect(JSON.stringify(tag) === JSON.stringify([SCRIPT_URL + '?client=' + CLIENT, 'on', 'anonymous']),
             'the script tag is ' + JSON.stringify(tag));
      const adtest = await g.page.evaluate(() => document.querySelector('ins.adsbygoogle').getAttribute('data-adtest'));
      expect(adtest === 'on', 'the display unit is not in test mode');
      await run.context.close();
      const { local, script, foreign } = run.requests;
      expect(foreign.length === 0, 'requests for the network: ' + foreign.join(' '));
      expect(script.length === 1 && script[0] === '?client=' + CLIENT, 'script requests: ' + script.join(' '));
      return `${local.length} requests to 127.0.0.1, ${script.length} answered by the stand-in, ${foreign.length} elsewhere`;
    } finally {
      await run.close();
    }
  });

  return async function cleanUp() {
    for (const { dir, srv } of sites.values()) {
      await srv.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  };
}

module.exports = { register };
