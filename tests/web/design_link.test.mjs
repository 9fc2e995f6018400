// A design as a link: after "Générer !" the address holds the seven inputs
// (the history entry replaced, not added); the address opened in a fresh
// browser gives the same fields, results, status and message box as
// typing. Hostile addresses are only ever text for the fields: the same
// answers as typing that text, nothing run; malformed ones leave the form
// as it starts.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { closeMessageBox, dismissOverlay, helper, openPage, readMessageBox, waitForPage } from './browser.mjs';
import { GENERATE, INPUTS, RESULTS, STATUS, control, readForm } from './form_reading.mjs';

const examples = JSON.parse(helper('examples'));
const found = examples.find((e) => e.outcome === 'found');
const refused = examples.find((e) => e.outcome === 'too_few_teeth');
const NAMES = ['rapport', 'entraxe', 'puissance', 'vitesse', 'angle', 'resistance', 'securite'];
const EDIT_LIMIT = 30000;

// typing: the page where the tests type; opening: a fresh browser where
// the addresses are opened.
let typing, opening;
before(async () => {
  [typing, opening] = await Promise.all([openPage(), openPage()]);
  await dismissOverlay(typing.page);
  // The panel's frames (software WebGL) are not what these tests look at:
  // stopped, to leave the cores to the tests running beside them.
  await typing.page.evaluate(() => dentoplex.panel.stop());
});
// Closed first: a failed assertion must not leave Chromium running.
after(async () => {
  await Promise.all([typing.close(), opening.close()]);
  assert.deepEqual(typing.errors, []);
  assert.deepEqual(opening.errors, []);
});

// Fills the seven fields as typing would leave them, presses "Générer !" and
// reads what the program answers: the box (closed), then the form. The
// status line starts empty, as in a fresh page.
async function answerTo(page, texts) {
  for (let k = 0; k < INPUTS.length; k++) await page.fill(control(INPUTS[k]), texts[k]);
  await page.evaluate(([ids, status]) => {
    ids.forEach((id) => { document.querySelector(`[data-control="${id}"]`).value = '?'; });
    document.querySelector(`[data-control="${status}"]`).textContent = '';
  }, [RESULTS, STATUS]);
  await page.click(control(GENERATE));
  return settle(page);
}

// Waits for a box or for the results to change from '?', then reads.
async function settle(page) {
  await waitForPage(page, (ids) => document.querySelector('.message-box') ||
    ids.some((id) => document.querySelector(`[data-control="${id}"]`).value !== '?'), RESULTS,
  'a message box or the results');
  let box = null;
  if (await page.locator('.message-box').count()) {
    box = await readMessageBox(page);
    await closeMessageBox(page);
  }
  return { box, ...(await readForm(page)) };
}

// Opens `address` in the fresh browser as a new visit; returns what the
// page shows once it has taken the address in.
async function open(address, { expectRun }) {
  const { page } = opening;
  await page.goto('about:blank');
  await page.goto(address);
  await waitForPage(page, () => document.body.dataset.ready === '1', null, 'the page\'s cores to load');
  await page.evaluate(() => dentoplex.panel.stop());
  await dismissOverlay(page);
  if (!expectRun) return { box: null, ...(await readForm(page)) };
  return settle(page);
}

const addressOf = (texts) => `${opening.url}#${NAMES.map((n, i) => `${n}=${encodeURIComponent(texts[i])}`).join('&')}`;

describe('a design as a link', () => {
  for (const example of [found, refused]) {
    test(`"${example.name}": the address after "Générer !" opens to the same form`, async () => {
      const { page } = typing;
      const entries = await page.evaluate(() => history.length);
      const typed = await answerTo(page, example.text);
      await page.click(control(GENERATE));  // again: still one entry
      if (example.message) await closeMessageBox(page);
      assert.equal(await page.evaluate(() => history.length), entries, 'no new history entry');
      const hash = new URL(page.url()).hash;
      assert.deepEqual([...new URLSearchParams(hash.slice(1))], NAMES.map((n, i) => [n, example.text[i]]));

      assert.deepEqual(typed.results, example.result);
      const opened = await open(new URL(hash, opening.url).href, { expectRun: true });
      assert.deepEqual(opened, typed);
      assert.equal(new URL(opening.page.url()).hash, hash, 'the address stays as it came');
    });
  }

  test('a new address in the same tab designs again', async () => {
    const { page } = opening;
    await page.evaluate((hash) => { location.hash = hash; }, new URL(addressOf(found.text)).hash);
    await waitForPage(page, ([id, value]) => document.querySelector(`[data-control="${id}"]`).value === value,
      [RESULTS.at(-1), found.result.at(-1)], 'the results of the new address');
    assert.deepEqual((await readForm(page)).inputs, found.text);
  });
});

const withField = (k, text) => found.text.map((t, i) => (i === k ? text : t));
const long = '1500 ' + 'tr/min, entraînement direct ; '.repeat(1400);
const pairs = found.text.map((t, i) => `${NAMES[i]}=${encodeURIComponent(t)}`);
const hostile = [
  { name: 'script text', texts: withField(0, '<script>window.hostile = 1</script>') },
  { name: 'markup with a handler', texts: withField(1, '"><img src=x onerror="window.hostile = 1">') },
  { name: 'a javascript: address', texts: withField(2, 'javascript:window.hostile = 1') },
  { name: 'text past the edit limit', texts: withField(3, long), shown: withField(3, long.slice(0, EDIT_LIMIT)) },
  { name: '30,000 digits', texts: withField(4, '9'.repeat(EDIT_LIMIT)) },
  { name: 'a line break: the text before it', texts: withField(5, '300\nwindow.hostile = 1'), shown: withField(5, '300') },
  { name: 'control characters and letters outside Windows-1252', texts: withField(6, '\t2\u0001\u4e2d\u{1f600}') },
  { name: 'a number out of range', texts: withField(0, '1e99999') },
];
const malformed = [
  { name: 'a broken escape', hash: pairs.join('&').replace('=2.4', '=2.4%') },
  { name: 'an escape of no UTF-8 text', hash: pairs.join('&').replace('=76.5', '=76.5%E9') },
  { name: 'an escape that is not hexadecimal', hash: pairs.join('&').replace('=3', '=%zz3') },
  { name: 'a field missing', hash: pairs.slice(1).join('&') },
  { name: 'a field twice', hash: [...pairs, pairs[0]].join('&') },
  { name: 'an unknown name', hash: [...pairs, 'eval=1'].join('&') },
  { name: 'a part without a value', hash: [...pairs, 'securite'].join('&') },
];

describe('hostile addresses', () => {
  for (const row of hostile) {
    test(`${row.name}: the answer to typing the same text`, async () => {
      const shown = row.shown || row.texts;
      const typed = await answerTo(typing.page, shown);
      assert.deepEqual(typed.inputs, shown, 'typing keeps the text');
      const opened = await open(addressOf(row.texts), { expectRun: true });
      assert.deepEqual(opened, typed);
      assert.deepEqual(await opening.page.evaluate(() => [window.hostile, document.querySelectorAll('img[src="x"]').length]),
        [undefined, 0], 'nothing run');
    });
  }
  for (const row of malformed) {
    test(`${row.name}: the form as it starts`, async () => {
      const address = `${opening.url}#${row.hash}`;
      const opened = await open(address, { expectRun: false });
      assert.deepEqual(opened, {
        box: null, inputs: INPUTS.map(() => ''), results: RESULTS.map(() => ''), status: '',
      });
      assert.equal(await opening.page.locator('.message-box').count(), 0);
      assert.equal(opening.page.url(), address, 'the address is left alone');
    });
  }
});
