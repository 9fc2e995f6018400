// The page in WebKit (Debian's WebKitGTK through WebKitWebDriver, under a
// private Xvfb and sound server): the whole path a visitor takes, through
// the shape every engine's launcher gives (engine_page.mjs).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { helper } from './browser.mjs';
import { GENERATE, INPUTS, RESULTS, STATUS, control } from './form_reading.mjs';
import { openWebKitPage } from './engines/webkit.mjs';
import * as controlChecks from './control_checks.mjs';

const examples = JSON.parse(helper('examples'));
const found = examples.find((e) => e.outcome === 'found');
const NAMES = ['rapport', 'entraxe', 'puissance', 'vitesse', 'angle', 'resistance', 'securite'];

let page, folder;
// One page for the visitor's path, then the controls' checks (each leaves
// the switches on); reduced motion on a page of its own.
before(async () => {
  page = await openWebKitPage();
  folder = mkdtempSync(join(tmpdir(), 'dentoplex-webkit-scores-'));
});
// Closed first: a failed assertion must not leave the browser running.
after(async () => {
  if (page) await page.close();
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(page?.errors, []);
});

const text = (selector) => page.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
const readForm = () => page.evaluate(([inputs, results, status]) => {
  const at = (id) => document.querySelector(`#main-window [data-control="${id}"]`);
  return { inputs: inputs.map((id) => at(id).value), results: results.map((id) => at(id).value), status: at(status).textContent };
}, [INPUTS, RESULTS, STATUS]);

// The last message box's caption and text, once there is one.
const readMessageBox = () => page.waitFor(() => {
  const box = [...document.querySelectorAll('.message-box')].at(-1);
  return box && { caption: box.querySelector('.caption').textContent, text: box.querySelector('.text').textContent };
}, null, 'a message box');

async function closeMessageBox() {
  const count = await page.evaluate(() => document.querySelectorAll('.message-box').length);
  await page.press('Enter');
  await page.waitFor((n) => document.querySelectorAll('.message-box').length === n - 1, count, 'the message box to close');
}

// Each field emptied, then typed key by key; "Générer !" clicked; the
// results marked first so that the answer is seen to arrive.
async function generate(texts) {
  await page.evaluate(([inputs, results]) => {
    for (const id of inputs) document.querySelector(`[data-control="${id}"]`).value = '';
    for (const id of results) document.querySelector(`[data-control="${id}"]`).value = '?';
  }, [INPUTS, RESULTS]);
  for (let k = 0; k < INPUTS.length; k++) await page.type(control(INPUTS[k]), texts[k]);
  await page.click(control(GENERATE));
  await page.waitFor((ids) => document.querySelector('.message-box') ||
    ids.some((id) => document.querySelector(`[data-control="${id}"]`).value !== '?'), RESULTS, 'a message box or the results');
}

describe('WebKit', () => {
  test('the panel draws on WebGL 1.0, frame after frame', async () => {
    const gl = await page.evaluate(() => document.createElement('canvas').getContext('webgl')?.getParameter(WebGLRenderingContext.VERSION));
    assert.match(gl, /^WebGL 1\.0/);
    // Ten frames more, however slowly a loaded machine draws them; the
    // rate is for the report.
    const start = await page.evaluate(() => [performance.now(), dentoplex.panel.frames]);
    const end = await page.waitFor(([t, f]) => performance.now() - t >= 2000 && dentoplex.panel.frames >= f + 10 &&
      [performance.now(), dentoplex.panel.frames], start, 'two seconds and ten more frames of the panel');
    console.log(`panel: ${(((end[1] - start[1]) * 1000) / (end[0] - start[0])).toFixed(1)} frames a second`);
  });

  test('the first click starts the music, and its beats are heard', async () => {
    assert.equal(await page.evaluate(() => dentoplex.music.context), null, 'no sound before a gesture');
    await page.click('#start-overlay');
    await page.waitFor(() => getComputedStyle(document.getElementById('start-overlay')).display === 'none' ||
      document.getElementById('start-overlay').hidden, null, 'the start overlay to go');
    await page.waitFor(() => dentoplex.cores.beatsHeard() > 0, null, 'a beat heard');
    const music = await page.evaluate(() => ({ state: dentoplex.music.context.state, heard: dentoplex.music.context.getOutputTimestamp().contextTime }));
    assert.equal(music.state, 'running');
    assert.ok(music.heard > 0, `heard position ${music.heard}`);
  });

  test('"Générer !" gives the worked example\'s six values', async () => {
    await generate(found.text);
    assert.deepEqual(await readForm(), { inputs: found.text, results: found.result, status: '' });
    assert.equal(await page.evaluate(() => document.querySelectorAll('.message-box').length), 0);
  });

  test('the design goes into the address, which a new visit opens to the same form', async () => {
    const hash = await page.evaluate(() => location.hash);
    assert.deepEqual([...new URLSearchParams(hash.slice(1))], NAMES.map((n, i) => [n, found.text[i]]));
    const typed = await readForm();
    await page.goto(`?visite=2${hash}`);  // another address: a new load
    await page.waitFor((ids) => ids.every((id) => document.querySelector(`[data-control="${id}"]`).value !== ''),
      RESULTS, 'the results of the address');
    assert.deepEqual(await readForm(), typed);
  });

  test('a hostile field text is only text', async () => {
    const hostile = '"><img src=x onerror="window.hostile = 1"><script>window.hostile = 2</script>';
    const texts = found.text.map((t, i) => (i === 1 ? hostile : t));
    await generate(texts);
    const box = await page.evaluate(() => document.querySelector('.message-box') !== null);
    if (box) await closeMessageBox();
    assert.equal((await readForm()).inputs[1], hostile);
    assert.deepEqual(await page.evaluate(() => [typeof window.hostile, document.querySelectorAll('img[src="x"]').length]),
      ['undefined', 0], 'nothing run');
  });

  test('the riddle answers as the program does', async () => {
    for (const [typed, status] of [['Hap', 'Go R+V :hap:'], ['42', 'Eh oh c\'est pas le ZUZ Algebox ici !']]) {
      await page.click(control(403));
      await page.waitFor(() => document.querySelector('.window.riddle'), null, 'the riddle dialog');
      assert.equal(await text('.window.riddle .caption'), 'Enigme ={)');
      await page.evaluate(() => { document.querySelector('.window.riddle [data-control="206"]').value = ''; });
      await page.type('.window.riddle [data-control="206"]', typed);
      await page.press('Enter');
      await page.waitFor(([id, s]) => document.querySelector(`[data-control="${id}"]`).textContent === s, [STATUS, status],
        `the status line to say "${status}"`);
      await page.click('.window.riddle .close-box');
      await page.waitFor(() => !document.querySelector('.window.riddle'), null, 'the riddle dialog to close');
    }
  });

  test('the award: a score file downloaded as "Zoé", which the program reads back', async () => {
    await page.click(control(403));
    await page.waitFor(() => document.querySelector('.window.riddle'), null, 'the riddle dialog');
    await page.type('.window.riddle [data-control="206"]', 'XXX');
    await page.press('Enter');
    const right = await readMessageBox();
    assert.equal(right.caption, 'Contragulations !');
    await closeMessageBox();
    // No File System Access API in WebKit: the page's own dialog, then a download.
    await page.waitFor(() => document.querySelector('.save-box .name'), null, 'the score file dialog');
    await page.type('.save-box .name', 'Zoé');
    await page.press('Enter');
    const box = await readMessageBox();
    assert.match(box.text, /^Zoé vous avez désormais 1 bâton dans votre fichier à bâtons/);
    const files = await waitForDownload();
    assert.deepEqual(files.map((f) => f.name), ['Zoé']);
    const path = join(folder, 'Zoe');
    writeFileSync(path, files[0].bytes);
    const score = JSON.parse(helper('score-dump', path));
    assert.equal(score.read, 0);
    assert.equal(score.nickname, 'Zoé');
    assert.deepEqual(score.entries.map((e) => [e.title, e.riddle, e.name, e.answer]),
      [['Darezazedi Dentoplex', '10 fois 10 = 30', 'Morvane', 'XXX']]);
    assert.deepEqual(score.strict, { ok: true, error: '', nickname: 'Zoé', entries: 1 });
    await closeMessageBox();
    await page.waitFor(() => !document.querySelector('.window.riddle'), null, 'the riddle dialog to close');
  });
});

// The page's downloads once there is one and its size holds still.
async function waitForDownload() {
  let last = [];
  const until = Date.now() + 90_000;
  for (;;) {
    const files = await page.downloads();
    if (files.length && files.length === last.length && files.every((f, i) => f.bytes.length === last[i].bytes.length)) return files;
    last = files;
    if (Date.now() > until) throw new Error(`no download after 90 s; files: ${JSON.stringify(files.map((f) => f.name))}\n${await page.seen()}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

describe('the page\'s controls in WebKit', () => {
  // Every check control_checks.mjs offers, but reduced motion's, which
  // needs a page of its own; each leaves both switches on.
  const checks = Object.entries(controlChecks)
    .filter(([name, check]) => typeof check === 'function' && /^check/.test(name) && name !== 'checkReducedMotion');
  for (const [name, check] of checks) test(name, () => check(page));
});

describe('WebKit with reduced motion asked for (GTK\'s animations off)', () => {
  let still;
  before(async () => { still = await openWebKitPage({ reducedMotion: true }); });
  after(async () => {
    if (still) await still.close();
    assert.deepEqual(still?.errors, []);
  });

  test('the panel starts still and moves once Animation is pressed', () => controlChecks.checkReducedMotion(still));
});
