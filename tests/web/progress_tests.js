// "Copy progress" and "Paste progress" in a browser: the page's clipboard, the confirmation
// that names each change, a refused code that leaves localStorage as it was, and the prompt
// a page falls back to when it may not read the clipboard.
'use strict';
const { PHONE } = require('./lib/browser');
const { expect, waitFor, GamePage } = require('./lib/harness');

const STORE_KEY = 'pairtrace.store';
// The stores and codes of tests/scenarios/progress.pts, so both front-ends agree on them.
const START = 'pairtrace-store 1\nCURRENT_LEVEL_0=2\nTOTAL_COIN=40\nend\n';
const START_CODE = 'PT1-1180-8000-0000-000J-96Q0-W';
const OTHER_CODE = 'PT1-13M0-FVG1-0000-1P04-0A20-54DD-ERCG';
const COINS_CODE = 'PT1-13W0-NVG1-0000-1P04-0A20-4NH1-TVH0';  // OTHER_CODE with 700 coins

const dialogUp = (s) => s.buttons.some((b) => b.path.includes('canvasRequests'));
const shows = (s, part) => s.texts.some((t) => t.includes(part));

function register(test, { browser, url }) {
  test('progress: copy puts the code on the clipboard; a paste asks first, then applies; refused codes change nothing', async () => {
    const context = await browser.newContext(PHONE);
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
      const g = await GamePage.open(context, null);
      await g.page.goto(url + 'manifest.webmanifest');  // same origin, before the game runs
      await g.page.evaluate(([k, t]) => localStorage.setItem(k, t), [STORE_KEY, START]);
      await g.goto(url);
      const storeText = () => g.page.evaluate((k) => localStorage.getItem(k), STORE_KEY);
      const clipboard = (text) => g.page.evaluate((t) => navigator.clipboard.writeText(t), text);
      const frames = () => g.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const paste = async (what, pred) => {
        await g.tapButton('btnSettings');
        await g.waitState('the settings panel', (x) => x.buttons.some((b) => b.path.includes('canvasSettings')));
        await g.tapButton('canvasSettings/Card/btnPasteProgress');
        return g.waitState(what, pred);
      };
      const ok = async () => {
        await g.tapButton('canvasRequests/Card/btnOK');
        await g.waitState('the board again', (x) => !dialogUp(x));
      };

      await g.tapButton('btnPlay');
      await g.waitState('the home screen', (x) => x.scene === 'HomeScene');
      await g.tapButton('btnAnto');
      await g.waitState('level 3', (x) => x.scene === 'GameScene' && shows(x, 'ANTONYMS-LEVEL 3/344'));

      // Copy: the code goes on the page's clipboard and is shown.
      await g.tapButton('btnSettings');
      await g.waitState('the settings panel', (x) => x.buttons.some((b) => b.path.includes('canvasSettings')));
      await g.tapButton('canvasSettings/Card/btnCopyProgress');
      await g.waitState('the copied dialog', (x) => shows(x, 'PROGRESS COPIED') && shows(x, 'PT1-1180-8000-0000-'));
      const copied = await g.page.evaluate(() => navigator.clipboard.readText());
      expect(copied === START_CODE, `the clipboard holds ${JSON.stringify(copied)}, not ${START_CODE}`);
      await ok();

      // Garbage, a flipped character and a cut code: refused, localStorage untouched.
      const before = await storeText();
      const refusals = [
        ['hello there', 'THIS IS NOT A PAIRTRACE PROGRESS CODE.'],
        [OTHER_CODE.replace('FVG1', 'FWG1'), 'THIS CODE IS DAMAGED OR CUT SHORT.'],
        [OTHER_CODE.slice(0, -2), 'THIS CODE IS DAMAGED OR CUT SHORT.'],
        [OTHER_CODE.replace('PT1-', 'PT2-'), 'NEWER VERSION'],
      ];
      for (const [text, reason] of refusals) {
        await clipboard(text);
        await paste('the refusal of ' + text, (x) => shows(x, 'CANNOT PASTE') && shows(x, reason));
        await frames();  // past the end of the frame, where a save would be made
        expect((await storeText()) === before, `pasting ${text} changed the store to ${await storeText()}`);
        await ok();
      }

      // The other device's code: the confirmation names the changes; OK applies them.
      await clipboard(OTHER_CODE);
      await paste('the confirmation', (x) => shows(x, 'PASTE PROGRESS?') &&
                  shows(x, 'THIS WILL CHANGE: COINS 40 -> 500, ANTONYMS LEVEL 3 -> 120,'));
      await g.tapButton('canvasRequests/Card/btnOK');
      await g.waitState('the pasted level', (x) => shows(x, 'ANTONYMS-LEVEL 120/344') && !dialogUp(x));
      const after = await storeText();
      expect(after === 'pairtrace-store 1\nCOUNT_DONE=130\nCURRENT_LEVEL_0=119\nCURRENT_LEVEL_2=300\nDONE_ALL_2=1\nGAME_TYPE=0\nREQUESTS=4\nTOTAL_COIN=500\nend\n',
             'the store after the paste is ' + JSON.stringify(after));

      // A page that may not read the clipboard asks for the code in a prompt instead.
      await g.page.evaluate(() => {
        navigator.clipboard.readText = () => Promise.reject(new DOMException('not allowed', 'NotAllowedError'));
      });
      const prompts = [];
      g.page.on('dialog', (d) => {
        prompts.push(d.type() + ': ' + d.message());
        d.accept(COINS_CODE);
      });
      await paste('the confirmation from the prompt', (x) => shows(x, 'THIS WILL CHANGE: COINS 500 -> 700.'));
      expect(prompts.length === 1 && prompts[0].startsWith('prompt: '), 'dialogs: ' + JSON.stringify(prompts));
      await ok();
      // Saves are made at the end of the frame.
      await waitFor('the prompt\'s code in the store', async () => (await storeText()).includes('TOTAL_COIN=700\n'), 3000);
      expect(g.errors.length === 0, 'page errors: ' + g.errors.join('; '));
    } finally {
      await context.close();
    }
  });
}

module.exports = { register };
