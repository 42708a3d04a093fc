// Browser tests of play without a pointer or sight: the accessible mirror, the live region,
// Tab and the drawn focus ring, keyboard play, sound off and vibration.
'use strict';
const fs = require('fs');
const path = require('path');
const { PHONE } = require('./lib/browser');
const { near } = require('./lib/png');
const { ROOT, expect, waitFor, GamePage, findChain } = require('./lib/harness');
const { wakeCounter, recorder, Mirror, setHidden, expectList } = require('./lib/mirror');

const RING = [255, 211, 64];  // the engine's focus ring
const CURSOR = [255, 255, 255];  // the board's cursor

// The buzz lengths, read from the game so the checks follow it.
function buzzLengths() {
  const text = fs.readFileSync(path.join(ROOT, 'screens/GameScene.cpp'), 'utf8');
  const get = (k) => Number(new RegExp(`constexpr int ${k} = (\\d+);`).exec(text)[1]);
  return { trace: get('kTraceBuzzMs'), solve: get('kSolveBuzzMs') };
}

// Whether `colour` shows in a short run of pixels going out from an edge of a drawn box.
function bandHas(img, x, y, dx, dy, reach, colour) {
  for (let i = 1; i <= reach; i++) if (near(img.at(x + dx * i, y + dy * i), colour, 12)) return true;
  return false;
}

// The drawn ring around a button: above its top edge, in device pixels (engine rects are
// bottom-up, screenshots top-down).
function ringAbove(img, b, screenH, reach, colour = RING) {
  return bandHas(img, b.x + b.w / 2, screenH - (b.y + b.h), 0, -1, reach, colour);
}

function register(test, { browser, url, answerOf }) {
  // A test on a fresh phone page with the recorders installed (and `init`, if given). The
  // seed fixes the boards: typing a word's letters finds its cells only where no other
  // neighbour with the same letter leads astray.
  const session = (fn, { query = '?ads=off&seed=1', init } = {}) => async () => {
    const context = await browser.newContext(PHONE);
    try {
      await context.addInitScript(wakeCounter);
      await context.addInitScript(recorder);
      if (init) await context.addInitScript(init);
      const g = await GamePage.open(context, url + query);
      return await fn({ g, m: new Mirror(g.page) });
    } finally {
      await context.close();
    }
  };

  test('mirror: a level played through the mirror alone; the live region says each change once, in order', session(async ({ g, m }) => {
    await m.activate('PLAY');
    await m.press(/^ANTONYMS/);
    // The dialog's texts, as the mirror shows them: what the live region must have said.
    await m.waitButton('Close');
    const dialog = await m.dialogTexts();
    await m.activate('Close');
    let cells = await m.cells();
    expect(cells.length === 25, `${cells.length} cells in the grid`);
    const chain = findChain(cells, answerOf('antonyms', 1));
    expect(chain, 'the grid\'s names spell no chain of the answer');

    // A wrong word, then a cleared trace, then the answer: cell by cell, checked by the
    // mirror's own button.
    const stray = cells.find((c) => !chain.some((a) => a.row === c.row && a.col === c.col));
    await m.cell(stray).dispatchEvent('click');
    await m.waitTraced(1, 'the stray cell in the trace');
    await m.activate('Check the word');
    await m.waitTraced(0, 'the wrong word let go');
    await m.cell(chain[1]).dispatchEvent('click');
    await m.waitTraced(1, 'one cell before clearing');
    await m.activate('Clear the trace');
    await m.waitTraced(0, 'the cleared trace');
    for (const [i, c] of chain.entries()) {
      await m.cell(c).dispatchEvent('click');
      const t = await m.waitTraced(i + 1, `${i + 1} cells of the answer traced`);
      expect(JSON.stringify(t.map(String).sort()) === JSON.stringify(chain.slice(0, i + 1).map((x) => String([x.row, x.col])).sort()),
             `traced ${JSON.stringify(t)} after ${i + 1} cells of ${JSON.stringify(chain.map((x) => [x.row, x.col]))}`);
    }
    await m.activate('Check the word');
    await m.waitButton('NEXT');
    const panel = await m.dialogTexts();
    await m.activate('NEXT');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    await g.page.waitForTimeout(300);

    const word = chain.map((c) => c.letter).join('');
    const well = panel.indexOf('WELL DONE!');
    expect(well >= 0 && panel.length >= well + 3, 'the level-complete panel shows ' + JSON.stringify(panel));
    const second = fs.readFileSync(path.join(ROOT, 'data/levels/antonyms.txt'), 'utf8').split('\n')[1].split('-')[0].trim();
    expectList(await m.said(), [
      'Find the antonym of BAD',
      dialog.join('. '),
      'Slide from the first letter across the others \u2014 diagonals count',  // the first board's lesson
      stray.letter, `${stray.letter}, wrong`,
      chain[1].letter, 'Trace cleared',
      ...chain.map((c) => c.letter), `${word}, right`,
      `WELL DONE! ${panel[well + 1]}. ${panel[well + 2]}`,
      `Find the antonym of ${second.toUpperCase()}`,
    ], 'the live region');
    expect((await m.record('__canvasPointers')) === 0, 'a pointer reached the canvas');
    cells = await m.cells();
    expect(cells.length === 25 && cells.every((c) => !c.pressed), 'level 2 starts with traced cells');
    expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
  }));

  // Every right answer counts through the mirror too: two-too takes TO, cell by cell and
  // checked by "Check the word", and the panel names the traced word and the listed pair.
  test('mirror: an accepted answer solves the level as the listed one does', session(async ({ g, m }) => {
    await m.activate('PLAY');
    await m.press(/^HOMOPHONES/);
    await m.waitButton('Close');
    await m.activate('Close');
    const cells = await m.cells();
    const chain = findChain(cells, 'to');
    expect(chain && chain.length === 2, 'no chain for TO on the board');
    for (const [i, c] of chain.entries()) {
      await m.cell(c).dispatchEvent('click');
      await m.waitTraced(i + 1, `${i + 1} cells of TO traced`);
    }
    await m.activate('Check the word');
    await m.waitButton('NEXT');
    const panel = await m.dialogTexts();
    expect(panel.includes('two vs. to (listed: two vs. too)'), 'the panel shows ' + JSON.stringify(panel));
    const said = await m.said();
    expect(said.includes('TO, right'), 'the live region said ' + JSON.stringify(said));
    expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
  }));

  test('mirror: nothing is said while the page is hidden, and nothing is saved up for its return', session(async ({ g, m }) => {
    await m.toBoard();
    const cells = await m.cells();
    await g.page.waitForTimeout(200);
    const before = await m.said();
    await setHidden(g.page, true);
    await m.cell(cells[0]).dispatchEvent('click');
    await m.waitTraced(1, 'a cell traced while hidden');
    await m.activate('Check the word');
    await m.waitTraced(0, 'the word let go while hidden');
    expectList(await m.said(), before, 'the live region while hidden');
    await setHidden(g.page, false);
    await g.page.waitForTimeout(300);
    expectList(await m.said(), before, 'the live region on return');
    await m.cell(cells[6]).dispatchEvent('click');
    await m.waitTraced(1, 'a cell traced on return');
    expectList(await m.said(), [...before, cells[6].letter], 'the live region after a move on return');
  }));

  // Each mirrored element sits on its drawn twin (the debug state's rectangles), the mirror
  // holds only what a tap reaches now, and both follow a rotation.
  test('mirror: buttons and cells lie over their drawn twins; only what can be tapped now; after a rotation too', session(async ({ g, m }) => {
    const boxes = (sel) => g.page.locator(sel).evaluateAll((els) => els.map((e) => {
      const r = e.getBoundingClientRect();
      return { name: e.textContent, x: r.left, y: r.top, w: r.width, h: r.height };
    }));
    const compare = async (where) => {
      const s = await g.state();
      const dpr = await g.dpr();
      const h = s.screen[1];
      const css = (b) => ({ x: b.x / dpr, y: (h - b.y - b.h) / dpr, w: b.w / dpr, h: b.h / dpr });
      const off = (a, b) => Math.max(Math.abs(a.x - b.x), Math.abs(a.y - b.y), Math.abs(a.w - b.w), Math.abs(a.h - b.h));
      const mirrored = await boxes('#pt-mirror button[data-pt-keys="button"]:not(.pt-x)');
      for (const b of mirrored) {
        const twin = s.buttons.find((d) => off(css(d), b) < 1);
        expect(twin, `${where}: the mirror's "${b.name}" at ${JSON.stringify(b)} lies over no drawn button`);
      }
      const cellBoxes = await boxes('#pt-mirror [role=gridcell]');
      for (const c of cellBoxes.length ? s.cells : []) {
        const b = cellBoxes.find((x) => x.name.startsWith(`row ${c.row + 1}, column ${c.col + 1}: `));
        expect(b && off(css(c), b) < 1 && b.name.endsWith(': ' + c.letter.toUpperCase()),
               `${where}: cell ${c.row},${c.col} (${c.letter}) is mirrored as ${JSON.stringify(b)}`);
      }
      return { mirrored, cells: cellBoxes.length };
    };
    await m.toBoard();
    let seen = await compare('the board');
    expectList(seen.mirrored.map((b) => b.name), ['MENU', 'HINT'], 'the board\'s mirrored buttons');
    expect(seen.cells === 25, `${seen.cells} gridcells on the board`);
    // A panel over the board: only its buttons; the board and the HUD leave the mirror.
    await m.press('MENU');
    await m.waitButton('Sound: on');
    seen = await compare('the settings panel');
    expect(seen.cells === 0 && (await g.page.getByRole('grid').count()) === 0, 'the grid stays under the settings panel');
    expect(!seen.mirrored.some((b) => b.name === 'MENU' || b.name === 'HINT'), 'the HUD stays under the panel: ' + seen.mirrored.map((b) => b.name));
    expect(seen.mirrored.length >= 6, 'the settings panel mirrors ' + seen.mirrored.map((b) => b.name));
    await m.activate('Close');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 5000 });
    const frames = (await g.state()).frames;
    await g.page.setViewportSize({ width: 915, height: 412 });
    await g.waitState('the rotated screen', (x) => x.frames > frames && x.screen[0] > x.screen[1]);
    await g.page.waitForTimeout(100);
    await compare('the rotated board');
  }));

  test('keyboard: Tab goes through the mirror in reading order with the drawn ring; Shift+Tab back; a panel keeps the focus', session(async ({ g, m }) => {
    await m.toBoard();
    await m.unfocus();
    const s0 = await g.state();
    const H = s0.screen[1];
    const menu = s0.buttons.find((b) => b.path.endsWith('btnSettings'));
    const hint = s0.buttons.find((b) => b.path.endsWith('btnHint'));
    const cell00 = s0.cells.find((c) => c.row === 0 && c.col === 0);
    const cell01 = s0.cells.find((c) => c.row === 0 && c.col === 1);
    const scale = menu.w / 150;  // MENU is 150 reference pixels wide
    const reach = Math.ceil(14 * scale);
    const steps = [];
    for (let i = 0; i < 6; i++) {
      await g.page.keyboard.press('Tab');
      await g.page.waitForTimeout(60);
      const s = await g.state();
      const img = await g.shot('a11y-tab-' + i);
      steps.push({
        name: await m.focused(),
        ring: s.focus,
        menuRing: ringAbove(img, menu, H, reach),
        hintRing: ringAbove(img, hint, H, reach),
        cursor00: ringAbove(img, cell00, H, Math.ceil(7 * scale), CURSOR),
      });
    }
    const cellName = (await m.cells())[0].name;
    expectList(steps.map((x) => x.name), ['MENU', 'HINT', cellName, 'Check the word', 'Clear the trace', 'body'], 'Tab\'s stops');
    expectList(steps.map((x) => x.ring && x.ring.split('/').pop()), ['btnSettings', 'btnHint', null, null, null, null], 'the engine\'s focus');
    expectList(steps.map((x) => [x.menuRing, x.hintRing]), [[true, false], [false, true], [false, false], [false, false], [false, false], [false, false]],
               'the drawn ring over MENU and HINT');
    expect(steps[2].cursor00, 'no cursor drawn round the first cell when the grid has the focus');
    // Back into the board: the arrows move the cursor and the focus with it.
    await g.page.keyboard.press('Shift+Tab');
    await g.page.keyboard.press('Shift+Tab');
    await g.page.keyboard.press('Shift+Tab');
    expect((await m.focused()) === cellName, 'Shift+Tab did not come back to the grid: ' + (await m.focused()));
    await g.page.keyboard.press('ArrowRight');
    await waitFor('the focus on the next cell', async () => (await m.focused()).startsWith('row 1, column 2: '), 3000);
    const img = await g.shot('a11y-cursor-01');
    expect(ringAbove(img, cell01, H, Math.ceil(7 * scale), CURSOR), 'the drawn cursor did not follow to the second cell');
    await g.page.keyboard.press('Shift+Tab');
    await g.page.keyboard.press('Shift+Tab');
    expect((await m.focused()) === 'MENU' && (await g.state()).focus.endsWith('btnSettings'), 'Shift+Tab twice from the grid is not MENU');

    // Escape on a cell with nothing traced opens the settings; the focus, gone with the
    // board, moves into the panel, ring and all; Tab stays in the panel, in reading order.
    await g.page.keyboard.press('Tab');
    await g.page.keyboard.press('Tab');
    expect((await m.focused()).startsWith('row 1, column 2: '), 'Tab from MENU did not come back to the cursor\'s cell');
    await g.page.keyboard.press('Escape');
    await m.waitButton('Sound: on');
    const s = await g.waitState('the ring in the panel', (x) => x.focus && x.focus.includes('canvasSettings'), 3000);
    const panel = s.buttons.filter((b) => b.path.includes('canvasSettings'));
    const visited = [{ name: await m.focused(), ring: s.focus }];
    const ringName = s.focus.endsWith('/btnClose') ? 'Close' : s.buttons.find((b) => b.path === s.focus).label;
    expect(visited[0].name === ringName, `the page's focus (${visited[0].name}) is not on the ring's button (${s.focus})`);
    for (let i = 0; i < panel.length + 2; i++) {
      await g.page.keyboard.press('Tab');
      await g.page.waitForTimeout(40);
      visited.push({ name: await m.focused(), ring: (await g.state()).focus });
    }
    const inPanel = visited.filter((v) => v.name !== 'body');
    for (const v of inPanel) expect(v.ring && v.ring.includes('canvasSettings'), `Tab left the panel: ${JSON.stringify(v)}`);
    const firstRound = inPanel.slice(0, panel.length).map((v) => s.buttons.find((b) => b.path === v.ring));
    expect(new Set(firstRound.map((b) => b.path)).size === panel.length, 'one round of Tab missed panel buttons: ' + JSON.stringify(visited));
    for (let i = 1; i < firstRound.length; i++) {
      const a = firstRound[i - 1], b = firstRound[i];
      const sameRow = Math.abs((a.y + a.h / 2) - (b.y + b.h / 2)) <= Math.min(a.h, b.h) / 2;
      expect(sameRow ? b.x > a.x : b.y + b.h / 2 < a.y + a.h / 2, `Tab went from ${a.path} to ${b.path}, against reading order`);
    }
    // Escape presses the panel's way out; the board is back and the focus on its first button.
    await g.page.keyboard.press('Escape');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 5000 });
    await waitFor('the focus back on MENU', async () => (await m.focused()) === 'MENU' && (await g.state()).focus.endsWith('btnSettings'), 3000);
    expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
  }));

  // At rest with the ring on a button and the cursor on the board: no frame, no timer, and
  // the mirror stays as it is.
  test('mirror: at rest with the focus ring and the cursor shown, no frames, no timers, no changes', session(async ({ g, m }) => {
    await m.toBoard();
    await m.unfocus();
    await g.page.keyboard.press('ArrowDown');
    await g.page.keyboard.press('Tab');
    await g.page.keyboard.press('Tab');
    await g.waitState('the ring on HINT with nothing due', (x) => x.focus && x.focus.endsWith('btnHint') && x.tasks === 0);
    await g.page.waitForTimeout(300);
    const read = () => g.page.evaluate(() => [window.__wakes, window.pairtraceState().frames, window.__mirrorChanges]);
    const a = await read();
    await g.page.waitForTimeout(2000);
    const b = await read();
    expectList([b[0] - a[0], b[1] - a[1], b[2] - a[2]], [0, 0, 0], 'frames or timers asked for, frames drawn, mirror changes at rest');
    expect((await m.focused()) === 'HINT', 'the page\'s focus is on ' + (await m.focused()));
  }, {
    query: '?seed=1',  // the test ad networks too, as a player's page has them
    init: () => {
      window.__mirrorChanges = 0;
      new MutationObserver((list) => {
        for (const x of list) if (x.target.closest && x.target.closest('#pt-mirror')) window.__mirrorChanges++;
      }).observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
    },
  }));

  test('keyboard: a level played by letters, from the page and from a focused mirror button', session(async ({ g, m }) => {
    await m.toBoard();
    await m.unfocus();
    const answer = answerOf('antonyms', 1);
    await g.page.keyboard.press(answer[0]);
    await m.waitTraced(1, 'the first letter typed');
    await g.page.keyboard.press('Backspace');
    await m.waitTraced(0, 'Backspace to the empty trace');
    // With the ring on HINT, a letter goes to the board and the ring goes.
    await g.page.keyboard.press('Tab');
    await g.page.keyboard.press('Tab');
    expect((await m.focused()) === 'HINT', 'the second Tab is not on HINT');
    for (const ch of answer) await g.page.keyboard.press(ch);
    await m.waitTraced(answer.length, 'the answer typed');
    const s = await g.state();
    expect(s.focus === null && (await m.focused()) !== 'HINT', `the ring stayed on ${s.focus}, the page's focus on ${await m.focused()}`);
    await g.page.keyboard.press('Enter');
    await m.waitButton('NEXT');
    const said = await m.said();
    expect(said.includes(answer.toUpperCase() + ', right'), 'the solve was not said: ' + JSON.stringify(said));
  }));

  test('sound: off means no audio node is started; on again, the click sounds', session(async ({ g, m }) => {
    const tones = () => m.record('__tones');
    await m.press('PLAY');
    await waitFor('the click of PLAY', async () => (await tones()) > 0, 3000);
    await m.press(/^ANTONYMS/);
    await m.press('Close');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 5000 });
    await g.page.keyboard.press('Escape');
    const before = await tones();
    await m.press('Sound: on');
    await m.waitButton('Sound: off');
    await m.press('Close');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 5000 });
    // A letter the board lacks gives the "no" cue when sound is on; now nothing.
    const letters = new Set((await m.cells()).map((c) => c.letter.toLowerCase()));
    const missing = [...'abcdefghijklmnopqrstuvwxyz'].find((l) => !letters.has(l));
    await g.page.keyboard.press(missing);
    for (const ch of answerOf('antonyms', 1)) await g.page.keyboard.press(ch);
    await g.page.keyboard.press('Enter');
    await m.press('NEXT');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    await m.press('HINT');
    await g.page.waitForTimeout(300);
    expect((await tones()) === before, `${(await tones()) - before} audio nodes were started with the sound off`);
    // Kept across a reload.
    await g.reload();
    await m.press('PLAY');
    await m.press(/^ANTONYMS/);
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    await g.page.waitForTimeout(200);
    expect((await tones()) === 0, `${await tones()} audio nodes after the reload with the sound off`);
    // On again: the toggle's own click sounds.
    await g.page.keyboard.press('Escape');
    await m.press('Sound: off');
    await m.waitButton('Sound: on');
    await waitFor('the click as the sound comes on', async () => (await tones()) > 0, 3000);
  }));

  test('vibration: a short buzz per traced cell and a longer one on a solve; none when vibration is off', session(async ({ g, m }) => {
    const len = buzzLengths();
    await m.toBoard();
    let chain = findChain(await m.cells(), answerOf('antonyms', 1));
    for (const [i, c] of chain.entries()) {
      await m.cell(c).dispatchEvent('click');
      await m.waitTraced(i + 1);
    }
    expectList(await m.record('__buzz'), chain.map(() => len.trace), 'buzzes while tracing');
    await m.activate('Check the word');
    await m.waitButton('NEXT');
    expectList(await m.record('__buzz'), [...chain.map(() => len.trace), len.solve], 'buzzes after the solve');
    await m.activate('NEXT');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    await m.activate('MENU');
    const before = (await m.record('__buzz')).length;
    await m.activate('Vibration: on');
    await m.waitButton('Vibration: off');
    await m.activate('Close');
    await g.page.getByRole('grid').waitFor({ state: 'attached', timeout: 5000 });
    chain = findChain(await m.cells(), answerOf('antonyms', 2));
    for (const [i, c] of chain.entries()) {
      await m.cell(c).dispatchEvent('click');
      await m.waitTraced(i + 1);
    }
    await m.activate('Check the word');
    await m.waitButton('NEXT');
    const after = await m.record('__buzz');
    expect(after.length === before, `with vibration off the page buzzed ${JSON.stringify(after.slice(before))}`);
  }));
}

module.exports = { register };
