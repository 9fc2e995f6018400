// What the page must do in every engine, checked over the page shape of
// engine_page.mjs: the worked example's six results, a hostile field
// text, the design link, the riddle, the award and its score file read
// back by the program's own reader, the panel drawing, the music running
// after the first gesture, and no page error or CSP violation. Each check
// takes the opened page and clicks the start overlay away if it is still
// up; the award can be won once a page, and the design link reloads it.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { helper } from './browser.mjs';
import { GENERATE, INPUTS, RESULTS, STATUS, control } from './form_reading.mjs';

const examples = JSON.parse(helper('examples'));
const found = examples.find((e) => e.outcome === 'found' && !e.message);
// A first field that reads as no number: what any text without one gives.
const unreadable = examples.find((e) => e.outcome === 'exhausted' && e.text[0].trim() === '');
const RIDDLE = 403;
const RIDDLE_FIELD = '.window.riddle [data-control="206"]';

async function pastOverlay(p) {
  if (await p.evaluate(() => !document.getElementById('start-overlay').hidden)) {
    await p.click('#start-overlay');
    await p.waitFor(() => document.getElementById('start-overlay').hidden, null, 'the start overlay to go');
  }
}

// The open message box (the last one), or null.
const messageBox = (p) => p.evaluate(() => {
  const box = [...document.querySelectorAll('.message-box')].at(-1);
  return box ? { caption: box.querySelector('.caption').textContent, text: box.querySelector('.text').textContent } : null;
});

async function closeMessageBox(p) {
  const count = await p.evaluate(() => document.querySelectorAll('.message-box').length);
  await p.press('Enter');
  await p.waitFor((n) => document.querySelectorAll('.message-box').length === n - 1, count, 'the message box to close');
}

const status = (p) => p.evaluate((id) => document.querySelector(`[data-control="${id}"]`).textContent, STATUS);
const results = (p) => p.evaluate((ids) => ids.map((id) => document.querySelector(`[data-control="${id}"]`).value), RESULTS);

// The results marked '?' and the status line emptied, to see what a run changes.
const markForm = (p) => p.evaluate(([ids, id]) => {
  for (const r of ids) document.querySelector(`[data-control="${r}"]`).value = '?';
  document.querySelector(`[data-control="${id}"]`).textContent = '';
}, [RESULTS, STATUS]);

const expected = (example) => ({ box: example.message, results: example.result, status: example.status ?? '' });

// What the program answers to "Générer !", once the form shows `want`
// (or a box is up): the box (closed), the results, the status line. A box
// may come after the results: one that is wanted is waited for.
async function answer(p, want) {
  const shows = ([ids, id, w]) => !!document.querySelector('.message-box') || (
    ids.every((r, i) => document.querySelector(`[data-control="${r}"]`).value === w.results[i]) &&
    document.querySelector(`[data-control="${id}"]`).textContent === w.status);
  await p.waitFor(shows, [RESULTS, STATUS, want], 'a message box or the results of "Générer !"');
  if (want.box) await p.waitFor(() => !!document.querySelector('.message-box'), null, 'the message box');
  const box = await messageBox(p);
  if (box) {
    await closeMessageBox(p);
    await p.waitFor(shows, [RESULTS, STATUS, want], 'the results after the message box');
  }
  return { box: box && box.text, results: await results(p), status: await status(p) };
}

// The worked example typed key by key, then "Générer !".
export async function checkWorkedExample(p) {
  await pastOverlay(p);
  for (let k = 0; k < INPUTS.length; k++) {
    await p.evaluate((id) => { document.querySelector(`[data-control="${id}"]`).value = ''; }, INPUTS[k]);
    await p.type(control(INPUTS[k]), found.text[k]);
  }
  await markForm(p);
  await p.click(control(GENERATE));
  assert.deepEqual(await answer(p, expected(found)), expected(found));
}

// Ten thousand characters pasted into a field, led by control
// characters: read as no number, as the program reads a blank field.
export async function checkHostileField(p) {
  await pastOverlay(p);
  const hostile = '\u0001\u0007\u001b\u007f' + 'engrenage '.repeat(1000);
  const texts = unreadable.text.map((t, k) => (k === 0 ? hostile : t));
  await p.evaluate(([ids, values]) => ids.forEach((id, k) => {
    const field = document.querySelector(`[data-control="${id}"]`);
    field.value = values[k];
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
  }), [INPUTS, texts]);
  await markForm(p);
  await p.click(control(GENERATE));
  assert.deepEqual(await answer(p, expected(unreadable)), expected(unreadable));
  assert.equal(await p.evaluate((id) => document.querySelector(`[data-control="${id}"]`).value, INPUTS[0]), hostile,
    'the field keeps the text');
}

// After "Générer !" the address holds the design: the page loaded again
// at that address designs the same.
export async function checkDesignLink(p) {
  await checkWorkedExample(p);
  const hash = await p.evaluate(() => location.hash);
  assert.ok(hash.length > 1, 'the address holds the design');
  await p.evaluate(() => { window.beforeReload = true; });
  await p.evaluate(() => { setTimeout(() => location.reload(), 0); });
  await p.waitFor(() => !window.beforeReload && document.body.dataset.ready === '1', null, 'the page loaded again');
  assert.equal(await p.evaluate(() => location.hash), hash, 'the address stays as it came');
  await pastOverlay(p);
  await p.waitFor(([ids, want]) => ids.every((id, i) => document.querySelector(`[data-control="${id}"]`).value === want[i]),
    [RESULTS, found.result], 'the results of the design in the address');
  assert.deepEqual(await p.evaluate((ids) => ids.map((id) => document.querySelector(`[data-control="${id}"]`).value), INPUTS),
    found.text);
}

async function openRiddle(p) {
  await pastOverlay(p);
  await p.click(control(RIDDLE));
  await p.waitFor(() => !!document.querySelector('.window.riddle'), null, 'the riddle dialog');
  assert.equal(await p.evaluate(() => document.querySelector('.window.riddle .caption').textContent), 'Enigme ={)');
}

async function reply(p, text) {
  await p.evaluate((s) => { document.querySelector(s).value = ''; }, RIDDLE_FIELD);
  await p.type(RIDDLE_FIELD, text);
  await p.press('Enter');
}

// Replies that leave the dialog open with the program's remark.
export async function checkRiddle(p) {
  const replies = [
    ['42', 'Eh oh c\'est pas le ZUZ Algebox ici !'],
    ['Hap', 'Go R+V :hap:'],
  ];
  await openRiddle(p);
  for (const [typed, said] of replies) {
    await reply(p, typed);
    await p.waitFor(([id, text]) => document.querySelector(`[data-control="${id}"]`).textContent === text,
      [STATUS, said], `the status line after "${typed}"`);
    assert.equal(await p.evaluate(() => document.querySelectorAll('.window.riddle').length), 1, 'the dialog stays');
  }
  await p.click('.window.riddle .close-box');
  await p.waitFor(() => !document.querySelector('.window.riddle'), null, 'the riddle dialog to close');
}

// The right answer, a new name: the score file downloaded, which the
// program's own reader and the strict reader take.
export async function checkAward(p) {
  const before = (await p.downloads()).length;
  await openRiddle(p);
  await reply(p, 'XXX');
  await p.waitFor(() => !!document.querySelector('.message-box'), null, 'the box of the right answer');
  assert.equal((await messageBox(p)).caption, 'Contragulations !');
  await closeMessageBox(p);
  await p.waitFor(() => !!document.querySelector('.save-box'), null, 'the score file box');
  await p.type('.save-box .name', 'Zoé');
  await p.press('Enter');
  await p.waitFor(() => !!document.querySelector('.message-box'), null, 'the box of the award');
  assert.match((await messageBox(p)).text, /^Zoé vous avez désormais 1 bâton dans votre fichier à bâtons/);
  await closeMessageBox(p);
  await p.waitFor(() => !document.querySelector('.window.riddle'), null, 'the riddle dialog to close');
  let files = [];
  const started = Date.now();
  while ((files = await p.downloads()).length === before) {
    if (Date.now() - started > 90_000) throw new Error(`no score file downloaded in 90 s\n${await p.seen()}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const file = files.at(-1);
  assert.equal(file.name, 'Zoé');
  const folder = mkdtempSync(join(tmpdir(), 'dentoplex-scores-'));
  try {
    const path = join(folder, 'Zoe');
    writeFileSync(path, file.bytes);
    const score = JSON.parse(helper('score-dump', path));
    assert.equal(score.nickname, 'Zoé');
    assert.deepEqual(score.entries.map((e) => [e.title, e.name, e.answer]), [['Darezazedi Dentoplex', 'Morvane', 'XXX']]);
    assert.deepEqual(score.strict, { ok: true, error: '', nickname: 'Zoé', entries: 1 });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The panel draws with WebGL, frame after frame.
export async function checkPanelFrames(p) {
  assert.equal(await p.evaluate(() => dentoplex.panel.running), true, `the panel runs\n${await p.seen()}`);
  const frames = await p.evaluate(() => dentoplex.panel.frames);
  await p.waitFor((n) => dentoplex.panel.frames >= n + 30, frames, 'thirty frames more of the panel');
}

// The first click starts the music, and its beats reach the scene.
export async function checkMusic(p) {
  await pastOverlay(p);
  await p.waitFor(() => dentoplex.music.context && dentoplex.music.context.state === 'running', null,
    'the music\'s audio context running');
  const heard = await p.evaluate(() => dentoplex.cores.beatsHeard());
  await p.waitFor((n) => dentoplex.cores.beatsHeard() > n, heard, 'a beat of the music heard');
}

export function checkNoErrors(p) {
  assert.deepEqual(p.errors, []);
}
