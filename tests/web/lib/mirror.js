// The page's accessible mirror as a screen reader meets it: elements found by role and
// name, activated as assistive technology does (a click on the element, never on the
// canvas) or by the keyboard, and a record of what the page says, buzzes and sounds.
'use strict';
const { expect, waitFor } = require('./harness');

// Installed before the page's own scripts: animation frames and timers the page asks for.
function wakeCounter() {
  window.__wakes = 0;
  for (const k of ['requestAnimationFrame', 'setTimeout', 'setInterval']) {
    const f = window[k].bind(window);
    window[k] = (...a) => {
      window.__wakes++;
      return f(...a);
    };
  }
}

// Installed before the page's own scripts: the live region's lines as they are added,
// navigator.vibrate's calls, the audio nodes started, and any pointer that reached the canvas.
function recorder() {
  window.__said = [];
  window.__buzz = [];
  window.__tones = 0;
  window.__canvasPointers = 0;
  new MutationObserver((list) => {
    for (const m of list) {
      for (const n of m.addedNodes) if (n.parentNode && n.parentNode.id === 'pt-live') window.__said.push(n.textContent);
    }
  }).observe(document, { childList: true, subtree: true });
  navigator.vibrate = (ms) => {
    window.__buzz.push(ms);
    return true;
  };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...a) {
    window.__tones++;
    return start.apply(this, a);
  };
  document.addEventListener('pointerdown', (e) => {
    if (e.target && e.target.id === 'game') window.__canvasPointers++;
  }, true);
}

// "row 2, column 3: O" (and ", revealed") back to a cell.
function parseCell(name) {
  const m = /^row (\d), column (\d): (\S+?)(, revealed)?$/.exec(name);
  return m && { row: Number(m[1]) - 1, col: Number(m[2]) - 1, letter: m[3], revealed: !!m[4] };
}

class Mirror {
  constructor(page) {
    this.page = page;
  }

  // A button or a switch (a setting that is on or off), by its name.
  button(name) {
    const opts = { name, exact: typeof name === 'string' };
    return this.page.getByRole('button', opts).or(this.page.getByRole('switch', opts));
  }

  async waitButton(name, timeout = 8000) {
    await this.button(name).first().waitFor({ state: 'attached', timeout });
    return this.button(name).first();
  }

  // A screen reader's activation: a click on the element itself.
  async activate(name) {
    await (await this.waitButton(name)).dispatchEvent('click');
  }

  // The keyboard's: the element takes the focus and Enter presses it.
  async press(name) {
    await (await this.waitButton(name)).press('Enter');
  }

  // The texts of the dialog that is up (its heading first), in reading order.
  dialogTexts() {
    return this.page.locator('#pt-mirror [role=dialog] :is(p, h2, h3)').allTextContents();
  }

  said() {
    return this.page.evaluate(() => window.__said.slice());
  }

  record(what) {
    return this.page.evaluate((w) => window[w], what);
  }

  // The board as the grid tells it: 25 cells with letters and traced state (once it is there).
  async cells() {
    await this.page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
    const list = await this.page.getByRole('gridcell').evaluateAll((els) =>
      els.map((e) => ({ name: e.textContent, pressed: e.querySelector('button').getAttribute('aria-pressed') === 'true' })));
    return list.map((c) => Object.assign(parseCell(c.name) || {}, c));
  }

  cell(c) {
    return this.page.getByRole('gridcell', { name: new RegExp(`^row ${c.row + 1}, column ${c.col + 1}: `) }).getByRole('button');
  }

  async traced() {
    return (await this.cells()).filter((c) => c.pressed).map((c) => [c.row, c.col]);
  }

  async waitTraced(n, what) {
    return waitFor(what || `${n} traced cells`, async () => {
      const t = await this.traced();
      return t.length === n ? t : null;
    }, 5000);
  }

  // What the focused element is called ("body" for none).
  focused() {
    return this.page.evaluate(() => {
      const a = document.activeElement;
      return !a || a === document.body ? 'body' : a.textContent;
    });
  }

  // The page's focus back on the page itself.
  unfocus() {
    return this.page.evaluate(() => document.activeElement && document.activeElement.blur());
  }

  // Title, home, the antonyms board with its definition dialog closed, all through the mirror.
  async toBoard() {
    await this.activate('PLAY');
    await this.activate(/^ANTONYMS/);
    await this.activate('Close');
    await this.page.getByRole('grid').waitFor({ state: 'attached', timeout: 8000 });
  }
}

// Hides the page as a switch to another tab would, as far as the page can tell.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    for (const [k, v] of [['hidden', h], ['visibilityState', h ? 'hidden' : 'visible']]) {
      Object.defineProperty(document, k, { configurable: true, get: () => v });
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function expectList(got, want, what) {
  expect(JSON.stringify(got) === JSON.stringify(want), `${what}:\n      got  ${JSON.stringify(got)}\n      want ${JSON.stringify(want)}`);
}

module.exports = { wakeCounter, recorder, parseCell, Mirror, setHidden, expectList };
