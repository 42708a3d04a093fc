// Browser tests of the page as assistive technology meets it: axe-core over every screen,
// the mirror's landmark, headings and dialogs, the switches, the check and clear buttons'
// labelled ring, and a blind play-through by the accessible tree and the keyboard alone.
'use strict';
const fs = require('fs');
const path = require('path');
const { PHONE } = require('./lib/browser');
const { near } = require('./lib/png');
const { ROOT, expect, waitFor, GamePage, findChain, answerOf } = require('./lib/harness');
const { recorder, Mirror, parseCell, expectList } = require('./lib/mirror');
const { STORE_KEY } = require('./lib/play');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const LESSON_DONE = 'pairtrace-store 1\nLESSON_DONE=1\nend\n';
const LANDSCAPE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The page's store before its scripts run, once per tab (a reload keeps what it saved).
function seedStore([key, text]) {
  if (!sessionStorage.getItem('seeded')) {
    localStorage.setItem(key, text);
    sessionStorage.setItem('seeded', '1');
  }
}

// axe-core over the whole page, every rule it runs by default (best practices included).
async function axeClean(page, where) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(AXE);
  const r = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const found = r.violations.map((v) => `${v.id} (${v.impact}): ${v.help} at ` +
                                        v.nodes.slice(0, 3).map((n) => n.html.slice(0, 100)).join(' | '));
  expect(found.length === 0, `axe-core on ${where}:\n      ` + found.join('\n      '));
  return r;
}

// The mirror's outline: its landmark, headings, dialogs and what lies outside them.
function outline(page) {
  return page.evaluate(() => {
    const main = document.querySelector('main');
    const mirror = document.getElementById('pt-mirror');
    const text = (e) => e.textContent;
    const dialogs = [...document.querySelectorAll('[role=dialog]')].map((d) => {
      const label = document.getElementById(d.getAttribute('aria-labelledby') || '');
      return {
        modal: d.getAttribute('aria-modal'),
        name: label && d.contains(label) ? text(label) : null,
        heading: label ? label.tagName : null,
        buttons: [...d.querySelectorAll('button')].map(text),
      };
    });
    const outsideDialogs = [...mirror.querySelectorAll('button, [role=grid]')].filter((e) => !e.closest('[role=dialog]'));
    return {
      mirrorIsMain: main === mirror,
      h1: [...document.querySelectorAll('h1')].map(text),
      headings: [...mirror.querySelectorAll('h1, h2, h3')].map((h) => h.tagName + ' ' + text(h)),
      texts: [...mirror.querySelectorAll('p, h1, h2, h3')].map(text),
      dialogs,
      outsideDialogs: outsideDialogs.map((e) => e.getAttribute('role') || text(e)),
      switches: [...mirror.querySelectorAll('[role=switch]')].map((s) => [text(s), s.getAttribute('aria-checked')]),
    };
  });
}

// One screen: axe-core finds nothing, the page has one h1 (the screen's title), and an open
// panel is a modal dialog named by its heading, holding every control there is.
async function checkScreen(page, where, { h1, dialog }) {
  await page.waitForTimeout(150);  // the frame after the last change, and its mirror
  const o = await outline(page);
  expect(o.mirrorIsMain, `${where}: the mirror is not the page's main landmark`);
  expectList(o.h1, [h1], `${where}: the page's h1`);
  if (dialog) {
    expect(o.dialogs.length === 1, `${where}: ${o.dialogs.length} dialogs: ${JSON.stringify(o.dialogs)}`);
    const d = o.dialogs[0];
    expect(d.modal === 'true' && d.name === dialog && /^H[23]$/.test(d.heading),
           `${where}: the dialog is ${JSON.stringify(d)}, not a modal one named by its heading "${dialog}"`);
    expectList(o.outsideDialogs, [], `${where}: controls outside the dialog`);
  } else {
    expectList(o.dialogs, [], `${where}: dialogs`);
  }
  await axeClean(page, where);
  return o;
}

// The accessible name of what has the focus, and where it is.
function focusInfo(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    if (!a || a === document.body) return { name: 'body' };
    return { name: a.getAttribute('aria-label') || a.textContent, role: a.getAttribute('role') || a.tagName.toLowerCase(),
             inDialog: !!a.closest('[role=dialog]'), cell: !!a.closest('[role=gridcell]') };
  });
}

// Tab until the focus is on `name` (a string or a pattern), as a keyboard player would.
async function tabTo(page, name, limit = 40) {
  const match = (n) => (typeof name === 'string' ? n === name : name.test(n));
  const seen = [];
  for (let i = 0; i < limit; i++) {
    const f = await focusInfo(page);
    if (match(f.name)) return f;
    seen.push(f.name);
    await page.keyboard.press('Tab');
    await page.waitForTimeout(30);
  }
  throw new Error(`Tab never reached ${name}; stops: ${JSON.stringify(seen)}`);
}

// The partner of `source` in a type's list ("bad-good": GOOD for BAD), every form of it.
function partnersOf(type, source) {
  const out = [];
  for (const line of fs.readFileSync(path.join(ROOT, 'data/levels', type + '.txt'), 'utf8').split('\n')) {
    const words = line.split('-').map((w) => w.trim().toUpperCase());
    if (words[0] === source) out.push(...words.slice(1));
  }
  return out;
}

// The board as the grid tells it, read from the accessibility tree.
async function gridCells(page) {
  const names = await page.getByRole('gridcell').evaluateAll((els) => els.map((e) => [e.textContent,
    e.querySelector('button').getAttribute('aria-pressed') === 'true']));
  return names.map(([n, pressed]) => Object.assign(parseCell(n), { pressed }));
}

// The cursor's cell from the focused cell's name.
async function cursorCell(page) {
  const f = await focusInfo(page);
  expect(f.cell, 'the focus is not on the board: ' + JSON.stringify(f));
  return parseCell(f.name);
}

// Arrows from the cursor's cell to `to`; the focus follows.
async function walkTo(page, to) {
  for (;;) {
    const at = await cursorCell(page);
    if (at.row === to.row && at.col === to.col) return;
    const key = at.row < to.row ? 'ArrowDown' : at.row > to.row ? 'ArrowUp' : at.col < to.col ? 'ArrowRight' : 'ArrowLeft';
    await page.keyboard.press(key);
    await waitFor(`the focus to leave ${at.row},${at.col}`, async () => {
      const now = await cursorCell(page).catch(() => at);
      return now.row !== at.row || now.col !== at.col;
    }, 3000);
  }
}

async function tracedCount(page) {
  return (await gridCells(page)).filter((c) => c.pressed).length;
}

// A word traced from the keyboard: arrows to each cell, Space adds it, Enter checks.
async function traceByKeys(page, chain) {
  for (const [i, c] of chain.entries()) {
    await walkTo(page, c);
    await page.keyboard.press(' ');
    await waitFor(`${i + 1} cells traced`, async () => (await tracedCount(page)) === i + 1, 3000);
  }
}

function register(test, { browser, url }) {
  const session = (fn, { query = '?seed=1', store, device = PHONE } = {}) => async () => {
    const context = await browser.newContext(device);
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
      await context.addInitScript(recorder);
      if (store) await context.addInitScript(seedStore, [STORE_KEY, store]);
      const g = await GamePage.open(context, url + query);
      const note = await fn({ g, m: new Mirror(g.page), page: g.page });
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
      return note;
    } finally {
      await context.close();
    }
  };

  // Every screen a first visit meets, with the test ads on as a player's page has them.
  test('a11y: axe-core finds nothing on any screen; each has its h1, each panel is a modal dialog named by its heading', session(async ({ g, m, page }) => {
    let o = await checkScreen(page, 'the title', { h1: 'PAIRTRACE' });
    expect(o.texts.includes('GOOD') && !o.texts.includes('G'), 'the title\'s tiles are not read as one word: ' + JSON.stringify(o.texts));
    await m.activate('PLAY');
    await m.waitButton(/^ANTONYMS/);
    await checkScreen(page, 'the choice of game', { h1: 'CHOOSE A GAME' });
    await m.activate('MENU');
    await m.waitButton('Sound: on');
    o = await checkScreen(page, 'the settings from home', { h1: 'CHOOSE A GAME', dialog: 'SETTINGS' });
    expect(o.headings.includes('H3 STATISTICS'), 'no statistics heading: ' + JSON.stringify(o.headings));
    await m.activate('Close');
    await m.activate(/^ANTONYMS/);
    await m.waitButton('OK');
    const title = (await outline(page)).dialogs[0];
    await checkScreen(page, 'the first level\'s definition', { h1: (await outline(page)).h1[0], dialog: title && title.name });
    await m.activate('Close');
    await page.getByRole('grid').waitFor({ state: 'attached' });
    const h1 = (await outline(page)).h1[0];
    expect(/^ANTONYMS/.test(h1), 'the puzzle screen\'s h1 is ' + h1);
    o = await checkScreen(page, 'the lesson', { h1 });
    expect(o.texts.some((t) => t.startsWith('Slide from the first letter')), 'no lesson line: ' + JSON.stringify(o.texts));

    // A wrong word, its letters kept in sight a moment, then the answer and the panel.
    const chain = findChain(await m.cells(), answerOf('antonyms', 1));
    const stray = (await m.cells()).find((c) => !chain.some((a) => a.row === c.row && a.col === c.col));
    await m.cell(stray).dispatchEvent('click');
    await m.activate('Check the word');
    await checkScreen(page, 'a wrong trace', { h1 });
    for (const c of chain) await m.cell(c).dispatchEvent('click');
    await m.activate('Check the word');
    await m.waitButton('NEXT');
    await checkScreen(page, 'the level-complete panel', { h1, dialog: 'WELL DONE!' });
    await m.activate('NEXT');
    await page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    const h1b = (await outline(page)).h1[0];
    await checkScreen(page, 'the second level', { h1: h1b });
    await m.activate('MENU');
    await m.waitButton('HOW TO PLAY');
    o = await checkScreen(page, 'the settings over the board', { h1: h1b, dialog: 'SETTINGS' });
    expectList(o.switches, [['Sound: on', 'true'], ['Vibration: on', 'true'], ['Motion: on', 'true']], 'the switches');
    await m.activate('HOW TO PLAY');
    await m.waitButton('OK');
    const howTo = (await outline(page)).dialogs[0];
    await checkScreen(page, 'HOW TO PLAY', { h1: h1b, dialog: howTo && howTo.name });
    await m.activate('OK');
    await page.getByRole('grid').waitFor({ state: 'attached' });
    await m.activate('HINT');
    await m.waitButton('OK');
    const hint = (await outline(page)).dialogs[0];
    await checkScreen(page, 'the hint offer', { h1: h1b, dialog: hint && hint.name });
    await m.activate('Close');

    // The day's pair and its panel.
    await m.activate('MENU');
    await m.activate('HOME');
    await m.activate(/^DAILY PAIR/);
    await page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    const dailyH1 = (await outline(page)).h1[0];
    expect(/^DAILY/.test(dailyH1), 'the daily\'s h1 is ' + dailyH1);
    await checkScreen(page, 'the daily pair', { h1: dailyH1 });
    return `${(await page.evaluate(() => window.axe.version))}`;
  }));

  // The test interstitial after the third level: the ad is the dialog, the game under it
  // is not there but for the screen's title.
  test('a11y: a full-screen ad is a modal dialog over nothing else; axe-core finds nothing there', session(async ({ m, page }) => {
    await m.activate('PLAY');
    await m.activate(/^ANTONYMS/);
    await page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    const chain = findChain(await m.cells(), answerOf('antonyms', 3));
    for (const c of chain) await m.cell(c).dispatchEvent('click');
    await m.activate('Check the word');
    await m.waitButton('Close ad', 15000);
    const o = await outline(page);
    expect(o.dialogs.length === 1 && o.dialogs[0].buttons.includes('Close ad'), 'the ad is not a dialog: ' + JSON.stringify(o.dialogs));
    await checkScreen(page, 'the test interstitial', { h1: o.h1[0], dialog: o.dialogs[0].name });
    await m.activate('Close ad');
    await m.waitButton('NEXT');
  }, { store: 'pairtrace-store 1\nLESSON_DONE=1\nCURRENT_LEVEL_0=2\nCOUNT_DONE=2\nend\n' }));

  test('a11y: the board and the settings on a phone held sideways: axe-core finds nothing', session(async ({ m, page }) => {
    await m.activate('PLAY');
    await m.activate(/^ANTONYMS/);
    await m.activate('Close');
    await page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    const h1 = (await outline(page)).h1[0];
    await checkScreen(page, 'the board sideways', { h1 });
    await m.activate('MENU');
    await checkScreen(page, 'the settings sideways', { h1, dialog: 'SETTINGS' });
  }, { query: '?ads=off&seed=1', store: LESSON_DONE, device: LANDSCAPE }));

  // A switch says its state, and follows it.
  test('a11y: the settings\' toggles are switches whose aria-checked follows the setting, kept across a reload', session(async ({ g, m, page }) => {
    await m.activate('PLAY');
    await m.activate('MENU');
    const sw = (name) => page.getByRole('switch', { name, exact: true });
    await sw('Sound: on').waitFor({ state: 'attached' });
    expect((await sw('Sound: on').getAttribute('aria-checked')) === 'true', 'sound on is not checked');
    await m.press('Sound: on');
    await sw('Sound: off').waitFor({ state: 'attached' });
    expect((await sw('Sound: off').getAttribute('aria-checked')) === 'false', 'sound off is still checked');
    expect((await focusInfo(page)).name === 'Sound: off', 'the switch lost the focus when it changed: ' + JSON.stringify(await focusInfo(page)));
    await m.press('Motion: on');
    await sw('Motion: reduced').waitFor({ state: 'attached' });
    expect((await sw('Motion: reduced').getAttribute('aria-checked')) === 'false', 'reduced motion is checked as on');
    await g.reload();
    await m.activate('PLAY');
    await m.activate('MENU');
    await sw('Sound: off').waitFor({ state: 'attached' });
    const states = await page.getByRole('switch').evaluateAll((els) => els.map((e) => [e.textContent, e.getAttribute('aria-checked')]));
    expectList(states, [['Sound: off', 'false'], ['Vibration: on', 'true'], ['Motion: reduced', 'false']], 'the switches after a reload');
  }, { query: '?ads=off&seed=1' }));

  // The two buttons with no drawn twin: focused by the keyboard, each shows its name in the
  // ring where it sits, over its half of the prompt line; unfocused, nothing of them shows.
  test('a11y: "Check the word" and "Clear the trace" show a labelled ring where they sit when focused', session(async ({ g, m, page }) => {
    await m.toBoard();
    const box = (name) => page.getByRole('button', { name, exact: true }).evaluate((e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    const dpr = await g.dpr();
    // Light pixels (the label) inside the box, and the ring's yellow along its top edge.
    const look = async (b, shot) => {
      const img = await g.shot(shot);
      let light = 0, ring = 0;
      for (let y = Math.round((b.y + 8) * dpr); y < (b.y + b.h - 8) * dpr; y += 2)
        for (let x = Math.round((b.x + 8) * dpr); x < (b.x + b.w - 8) * dpr; x += 2) if (near(img.at(x, y), [240, 242, 250], 40)) light++;
      for (let x = Math.round((b.x + 10) * dpr); x < (b.x + b.w - 10) * dpr; x += 3) if (near(img.at(x, (b.y + 2) * dpr), [255, 211, 64], 30)) ring++;
      return { light, ring };
    };
    const check = await box('Check the word');
    const clear = await box('Clear the trace');
    const prompt = await page.locator('#pt-mirror p', { hasText: /^Find the / }).evaluate((e) => e.getBoundingClientRect().top);
    expect(Math.abs(check.y - prompt) < 2 && Math.abs(clear.x - (check.x + check.w)) < 2,
           `the buttons do not sit over the prompt's halves: ${JSON.stringify([check, clear, prompt])}`);
    const before = await look(check, 'a11y-check-unfocused');
    await m.unfocus();
    await tabTo(page, 'Check the word');
    const focused = await look(check, 'a11y-check-focused');
    await page.keyboard.press('Tab');
    expect((await focusInfo(page)).name === 'Clear the trace', 'Tab after Check is not Clear');
    const clearFocused = await look(clear, 'a11y-clear-focused');
    const checkAfter = await look(check, 'a11y-check-after');
    expect(before.ring === 0, `a ring over the prompt with nothing focused (${before.ring} pixels)`);
    expect(focused.ring > 10 && clearFocused.ring > 10, `no ring drawn: ${focused.ring}, ${clearFocused.ring}`);
    expect(focused.light > before.light + 40 && clearFocused.light > 40, `no label in the ring: ${JSON.stringify([before, focused, clearFocused])}`);
    expect(checkAfter.ring === 0, 'the ring stayed on Check after the focus moved on');
    const text = await page.getByRole('button', { name: 'Clear the trace', exact: true }).evaluate((e) => getComputedStyle(e).fontSize);
    expect(parseFloat(text) >= 12, 'the ring\'s label is set at ' + text);
  }, { query: '?ads=off&seed=1', store: LESSON_DONE }));

  // Before any script runs the page shows the title as a real heading, where and as the
  // first frame draws it; it is the paint the browser counts as the largest, and the first
  // frame's mirror takes its place.
  test('a11y: the title is in the page before the first frame, where the frame draws it, and is the largest contentful paint', async () => {
    for (const device of [PHONE, LANDSCAPE, { viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 }]) {
      const where = `${device.viewport.width}x${device.viewport.height}`;
      const blocked = await browser.newContext({ ...device, serviceWorkers: 'block' });
      const context = await browser.newContext({ ...device, serviceWorkers: 'block' });
      try {
        const before = await blocked.newPage();
        await before.route('**/pairtrace.js', (r) => r.abort());
        await before.goto(url + '?ads=off');
        const splash = await before.evaluate(() => {
          const h = document.getElementById('pt-splash');
          const range = document.createRange();
          range.selectNodeContents(h);
          const r = range.getBoundingClientRect();
          return { x: r.left + r.width / 2, y: r.top + r.height / 2, size: parseFloat(getComputedStyle(h).fontSize),
                   inMain: !!h.closest('main'), level: h.tagName };
        });
        const page = await context.newPage();
        await page.addInitScript(() => {
          window.__lcp = [];
          new PerformanceObserver((list) => window.__lcp.push(...list.getEntries().map((x) => x.id)))
            .observe({ type: 'largest-contentful-paint', buffered: true });
        });
        await page.goto(url + '?ads=off');
        await page.waitForFunction(() => document.documentElement.dataset.drawn === '1' && !document.getElementById('pt-splash'));
        // The browser hands its paints' entries on after the paint, when it is not busy.
        await page.waitForFunction(() => window.__lcp.length > 0, null, { timeout: 5000 }).catch(() => {});
        const drawn = await page.evaluate(() => {
          const h = document.querySelector('#pt-mirror h1');
          const r = h.getBoundingClientRect();
          return { x: r.left + r.width / 2, y: r.top + r.height / 2, text: h.textContent, lcp: window.__lcp[window.__lcp.length - 1] };
        });
        // The drawn title is 108 reference pixels tall on a 750x1334 canvas fitted to the screen
        // (1334x750 where the screen is wider than tall).
        const { width: vw, height: vh } = device.viewport;
        const k = vw > vh ? Math.min(vw / 1334, vh / 750) : Math.min(vw / 750, vh / 1334);
        expect(splash.inMain && splash.level === 'H1', `${where}: the title before the first frame is ${JSON.stringify(splash)}`);
        expect(Math.abs(splash.size - 108 * k) < 0.5, `${where}: the title is set at ${splash.size} px, the frame draws it at ${108 * k}`);
        expect(Math.abs(splash.x - drawn.x) < 2 && Math.abs(splash.y - drawn.y) < 4,
               `${where}: the title sits at ${splash.x},${splash.y}; the frame draws it at ${drawn.x},${drawn.y}`);
        expect(drawn.text === 'PAIRTRACE', `${where}: after the first frame: ${JSON.stringify(drawn)}`);
        expect(drawn.lcp === 'pt-splash', `${where}: the largest contentful paint is ${JSON.stringify(drawn)}`);
      } finally {
        await blocked.close();
        await context.close();
      }
    }
  });

  // The whole first minute without sight or pointer: only roles, names, the live region and
  // the keyboard. A level, a pick that is refused, and the day's pair.
  test('a11y: blind play-through: a level, a refused pick and the day\'s pair by the keyboard and the accessible tree alone', session(async ({ m, page }) => {
    await page.keyboard.press('Tab');
    await tabTo(page, 'PLAY');
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { level: 1, name: 'CHOOSE A GAME' }).waitFor({ state: 'attached' });
    await tabTo(page, /^ANTONYMS/);
    await page.keyboard.press('Enter');
    // The definition: a dialog, and the focus in it.
    await page.getByRole('dialog').waitFor({ state: 'attached', timeout: 8000 });
    await waitFor('the focus in the dialog', async () => (await focusInfo(page)).inDialog, 3000);
    await page.keyboard.press('Escape');
    await page.getByRole('grid').waitFor({ state: 'attached' });
    const said = await m.said();
    const prompt = said.map((s) => /^Find the (\w+) of ([A-Z]+)$/.exec(s)).filter(Boolean).pop();
    expect(prompt && prompt[1] === 'antonym', 'the live region gave no prompt: ' + JSON.stringify(said));
    const answer = partnersOf('antonyms', prompt[2])[0];
    await tabTo(page, /^row \d, column \d: /);
    let cells = await gridCells(page);
    const chain = findChain(cells, answer);
    expect(chain, `the grid's names spell no ${answer}`);
    // A pick that is not next to the last letter: said, and not traced.
    await traceByKeys(page, chain.slice(0, 1));
    const far = cells.find((c) => Math.max(Math.abs(c.row - chain[0].row), Math.abs(c.col - chain[0].col)) > 1);
    await walkTo(page, far);
    await page.keyboard.press(' ');
    await waitFor('the refused pick said', async () => (await m.said()).includes(`${far.letter} is not next to the last letter`), 3000);
    expect((await tracedCount(page)) === 1, 'the refused pick was traced');
    // Escape clears the trace; then the whole word, and Enter checks it.
    await page.keyboard.press('Escape');
    await waitFor('the trace cleared', async () => (await tracedCount(page)) === 0, 3000);
    await traceByKeys(page, chain);
    await page.keyboard.press('Enter');
    await waitFor('the solve said', async () => (await m.said()).includes(`${answer}, right`), 5000);
    const panel = page.getByRole('dialog', { name: 'WELL DONE!' });
    await panel.waitFor({ state: 'attached', timeout: 8000 });
    await waitFor('the focus in the panel', async () => (await focusInfo(page)).inDialog, 3000);
    const panelTexts = await panel.locator('p, h2').allTextContents();
    expect(panelTexts.some((t) => /COINS/.test(t)), 'the panel says nothing of coins: ' + JSON.stringify(panelTexts));

    // Home by the panel's way out, then the day's pair.
    await page.keyboard.press('Escape');
    await page.getByRole('heading', { level: 1, name: 'CHOOSE A GAME' }).waitFor({ state: 'attached', timeout: 8000 });
    await tabTo(page, /^DAILY PAIR/);
    await page.keyboard.press('Enter');
    await page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    const h1 = await page.getByRole('heading', { level: 1 }).textContent();
    expect(/^DAILY PAIR/.test(h1), 'the daily\'s heading is ' + h1);
    const dailyPrompt = (await m.said()).map((s) => /^Find the (\w+) of ([A-Z]+)$/.exec(s)).filter(Boolean).pop();
    expect(dailyPrompt, 'no prompt for the day\'s pair');
    await tabTo(page, /^row \d, column \d: /);
    cells = await gridCells(page);
    const dailyChain = partnersOf(dailyPrompt[1] + 's', dailyPrompt[2]).map((w) => findChain(cells, w)).find(Boolean);
    expect(dailyChain, 'the grid spells no partner of ' + dailyPrompt[2]);
    await traceByKeys(page, dailyChain);
    await page.keyboard.press('Enter');
    const daily = page.getByRole('dialog', { name: 'WELL DONE!' });
    await daily.waitFor({ state: 'attached', timeout: 8000 });
    await waitFor('the focus in the daily panel', async () => (await focusInfo(page)).inDialog, 3000);
    await checkScreen(page, 'the daily\'s panel', { h1, dialog: 'WELL DONE!' });
    await tabTo(page, 'SHARE');
    await page.keyboard.press('Enter');
    await waitFor('the share confirmed', async () => (await m.said()).includes('Copied'), 5000);
    return `${dailyPrompt[1]} of ${dailyPrompt[2]}`;
  }, { query: '?ads=off&seed=1' }));
}

module.exports = { register };
