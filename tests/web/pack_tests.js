// Packs in a browser: one made on the pack screen through its real text boxes, its QR code
// drawn by the library the screen fetches (never the first visit), its link followed in a
// new page on another device and played through the mirror alone, then again offline; a
// title with markup shown as text everywhere; a damaged link refused with nothing stored.
'use strict';
const { PHONE } = require('./lib/browser');
const { expect, waitFor, findChain, GamePage } = require('./lib/harness');
const { Mirror } = require('./lib/mirror');
const { STORE_KEY, reloadOffline } = require('./lib/play');

const SHELF_KEY = 'pairtrace.packs';
const LESSON_DONE = 'pairtrace-store 1\nLESSON_DONE=1\nend\n';
// 40 characters, as many as a title may have.
const TITLE = '<img src=x onerror=__pwned=1>Op <b>3</b>';

function register(test, { browser, url }) {
  const origin = new URL(url).origin;
  // A fresh device: its own storage, the first-run lesson already learned.
  const device = async () => {
    const context = await browser.newContext(PHONE);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
    await context.addInitScript(([k, v]) => {
      if (!localStorage.getItem(k)) localStorage.setItem(k, v);
    }, [STORE_KEY, LESSON_DONE]);
    return context;
  };
  const texts = (g) => g.page.locator('#pt-mirror p').allTextContents();
  const waitText = (g, what, pred) => waitFor(what, async () => ((await texts(g)).some(pred) ? true : null), 8000);
  const stored = (g, k) => g.page.evaluate((key) => localStorage.getItem(key), k);
  // Markup from a pack never becomes elements: no image, no bold, no script ran.
  const noMarkup = async (g, where) => {
    const found = await g.page.evaluate(() => ({
      els: document.querySelectorAll('#pt-mirror img, #pt-mirror b, body > img').length,
      pwned: !!window.__pwned,
    }));
    expect(found.els === 0 && !found.pwned, `${where}: markup from the title reached the page ${JSON.stringify(found)}`);
  };
  // Each level of the pack through the grid: its answer's cells, then "Check the word".
  const solve = async (g, m, word) => {
    const chain = findChain(await m.cells(), word);
    expect(chain, `no chain spells ${word} on the board`);
    for (const [i, c] of chain.entries()) {
      await m.cell(c).dispatchEvent('click');
      await m.waitTraced(i + 1, `${i + 1} cells of ${word}`);
    }
    await m.activate('Check the word');
  };

  test('packs: made on the screen, its link played on another device through the mirror alone, then offline', async () => {
    const maker = await device();
    const player = await device();
    try {
      const g = await GamePage.open(maker, null);
      const asked = [];
      g.page.on('request', (r) => asked.push(new URL(r.url()).pathname));
      await g.goto(url + '?ads=off&seed=1');
      const m = new Mirror(g.page);
      await m.activate('PLAY');
      await m.activate('PACKS');
      await m.activate('MAKE A PACK');
      const title = g.page.getByRole('textbox', { name: 'Title of the pack' });
      await title.waitFor({ state: 'attached', timeout: 8000 });
      expect(!asked.some((p) => p.endsWith('/qr.js')), 'the QR library came before a code was drawn: ' + asked.join(' '));
      await title.fill(TITLE);
      const lines = g.page.getByRole('textbox', { name: 'Pairs, one a line' });
      // The check follows the typing: a refused line, then mended.
      await lines.fill('hot-cold\nup-');
      await waitText(g, 'the refused line named', (t) => t === 'LINE 2: the answer is empty');
      await lines.fill('hot-cold\nup-down');
      await waitText(g, 'the pack ready', (t) => t === '\u2713 2 pairs, ready');
      await m.activate('MAKE');
      await waitText(g, 'the QR code drawn', (t) => t === "QR code of the pack's link");
      expect(asked.filter((p) => p.endsWith('/qr.js')).length === 1, 'qr.js was fetched ' + asked.filter((p) => p.endsWith('/qr.js')).length + ' times');
      await waitText(g, 'the title on the card, as text', (t) => t.startsWith(TITLE + '\n2 PAIRS'));
      await noMarkup(g, 'the maker\'s card');
      await m.activate('COPY LINK');
      const link = await g.page.evaluate(() => navigator.clipboard.readText());
      expect(link.startsWith(url) && /#pack=PK1-[A-Za-z0-9_-]+$/.test(link), 'the copied link is ' + link);
      expect(!link.slice(0, link.indexOf('#')).includes('PK1-'), 'the pack is not in the fragment alone: ' + link);

      // Another device follows the link: the card, and nothing stored before PLAY.
      const p = await GamePage.open(player, null);
      await p.goto(link);
      const pm = new Mirror(p.page);
      await waitText(p, 'the pack\'s card', (t) => t === TITLE);
      await waitText(p, 'its count and kind', (t) => t === '2 PAIRS \u00b7 ANTONYMS');
      await noMarkup(p, 'the card on the other device');
      expect((await stored(p, SHELF_KEY)) === null, 'the list of packs was written before PLAY');
      expect((await stored(p, STORE_KEY)) === LESSON_DONE, 'the store changed before PLAY: ' + (await stored(p, STORE_KEY)));
      await pm.activate('PLAY');
      await solve(p, pm, 'cold');
      await pm.activate('NEXT');
      await solve(p, pm, 'down');
      await waitText(p, 'the pack\'s end', (t) => t.endsWith('THE PACK IS DONE.'));
      await noMarkup(p, 'the pack\'s end');
      const shelf = await stored(p, SHELF_KEY);
      expect(shelf === 'pairtrace-packs 1\n' + link.slice(link.indexOf('#pack=') + 6) + '\nend\n', 'the list of packs is ' + JSON.stringify(shelf));
      expect(/\nPACK_[0-9A-F]{8}_DONE=1\n/.test(await stored(p, STORE_KEY)), 'the pack\'s progress: ' + (await stored(p, STORE_KEY)));

      // Offline, the link opens the same card, and home lists the pack.
      await reloadOffline(p, player);
      await waitText(p, 'the card offline', (t) => t === TITLE);
      await waitText(p, 'where the player is, offline', (t) => t.includes('\u2713 2 / 2'));
      await pm.activate('Close');
      await pm.activate('PACKS');
      await waitFor('the list offline', async () => {
        const names = await p.page.locator('#pt-mirror button').allTextContents();
        return names.some((n) => n.startsWith(TITLE + ', 2 PAIRS \u00b7 ANTONYMS')) ? true : null;
      }, 8000);
      expect((await pm.button('Remove ' + TITLE).count()) === 1,
             'no way to remove the pack from the list');
      await noMarkup(p, 'the list of packs');
      expect(g.errors.length === 0 && p.errors.length === 0, 'page errors: ' + g.errors.concat(p.errors).join('; '));
    } finally {
      await maker.close();
      await player.close();
    }
  });

  test('packs: a damaged or foreign link says why and stores nothing', async () => {
    const context = await device();
    try {
      const g = await GamePage.open(context, null);
      for (const [code, why] of [['PK1-dGl0bGU6IEE', 'damaged'], ['PT1-13M0-FVG1', 'not a pairtrace pack']]) {
        await g.goto(url + '?ads=off#pack=' + code);
        await waitText(g, 'the refusal of ' + code, (t) => t === 'THIS PACK DOES NOT OPEN');
        await waitText(g, 'the reason for ' + code, (t) => t.includes(why) && t.endsWith('Nothing was saved.'));
        const m = new Mirror(g.page);
        expect((await m.button('PLAY').count()) === 0, 'a refused pack offers PLAY');
        expect((await stored(g, SHELF_KEY)) === null, 'the list of packs was written');
        expect((await stored(g, STORE_KEY)) === LESSON_DONE, 'the store changed: ' + (await stored(g, STORE_KEY)));
      }
    } finally {
      await context.close();
    }
  });
}

module.exports = { register };
