// What several browser tests share: the store's key, the colour tolerance, points inside a
// tile that no letter covers, an offline reload, and the first level played by a finger.
'use strict';
const { expect, waitFor, findChain, answerOf } = require('./harness');

const STORE_KEY = 'pairtrace.store';
const TOL = 6;

// A point inside a tile that no letter covers: near its top-left corner.
function tileCorner(cell, dpr, screenH) {
  return tileCorners(cell, screenH)[0];
}

// Points near the four corners of a tile, inside it and clear of its letter, in device
// pixels from the top-left. A traced line may cross two of them, never more.
function tileCorners(cell, screenH) {
  return [[0.14, 0.86], [0.86, 0.86], [0.14, 0.14], [0.86, 0.14]].map(([fx, fy]) =>
    [cell.x + cell.w * fx, screenH - (cell.y + cell.h * fy)]);
}

// Once the service worker controls the page: the network goes away and the page reloads.
async function reloadOffline(g, context) {
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor('the service worker to control the page',
                () => g.page.evaluate(() => !!navigator.serviceWorker.controller), 10000).catch(async () => {
    await g.reload();
  });
  await context.setOffline(true);
  await g.reload();
}

// From the title screen to antonyms level 1's level-complete panel, the answer traced by a finger.
async function playFirstLevel(g) {
  const s = await g.toFirstBoard();
  const answer = answerOf('antonyms', 1);
  const chain = findChain(s.cells, answer);
  expect(chain, `no chain spells ${answer} on the board`);
  await g.slide(chain.map((c) => [c.cssX, c.cssY]));
  await g.waitState('the level-complete panel at rest',
                    (x) => x.buttons.some((b) => b.path.endsWith('btnNext')) && x.motions === 0, 8000);
}

module.exports = { STORE_KEY, TOL, tileCorner, tileCorners, reloadOffline, playFirstLevel };
