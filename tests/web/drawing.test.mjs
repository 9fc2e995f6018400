// The page's "Plan SVG" and "Plan DXF": unavailable until "Générer !"
// finds a design (still in the tab order, saying why, downloading
// nothing), the drawing's code not fetched before the first press, then
// each press a download of the drawing under its default name, byte for
// byte the file the native drawing_writer makes of the same seven texts,
// for a typed design and for one opened as a link; and with the network
// gone once the page's offline worker has it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { closeMessageBox, dismissOverlay, helper, openPage, readMessageBox, waitForPage } from './browser.mjs';
import { GENERATE, INPUTS, control, readForm, waitForResults } from './form_reading.mjs';
import { generateExample } from './generate_example.mjs';

// Playwright's watch over the offline worker's own requests stalls them
// at times (offline.test.mjs).
process.env.PLAYWRIGHT_DISABLE_SERVICE_WORKER_NETWORK = '1';
const WRITER = process.env.DENTOPLEX_DRAWING_WRITER;
const BUTTONS = [
  { format: 'svg', selector: '#drawing-svg-control' },
  { format: 'dxf', selector: '#drawing-dxf-control' },
];
// What the drawing's code is fetched as: nothing of it before the first press.
const DRAWING_FILES = /\/(drawing_cores\.js|gear_drawing\.wasm)$/;

const examples = JSON.parse(helper('examples'));
// Whole tooth counts, yet under the smallest pinion: not a found design.
const tooFew = examples.find((e) => e.outcome === 'too_few_teeth' && /^\d+$/.test(e.result[4]));
const countsOf = (result) => result.slice(3).join(' ');  // m, z1, z2

// The native tool's file and default name for the seven texts.
function reference(format, texts) {
  assert.ok(WRITER && existsSync(WRITER), `no drawing_writer at ${WRITER} (DENTOPLEX_DRAWING_WRITER)`);
  const folder = mkdtempSync(join(tmpdir(), 'dentoplex-drawing-'));
  try {
    const file = join(folder, `reference.${format}`);
    const name = execFileSync(WRITER, [format, file, ...texts], { encoding: 'utf8' }).trim();
    return { name, bytes: readFileSync(file) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The page's own record of every file it fetched since it was opened.
const fetched = (page) => page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name));

async function drawingFilesFetched(page) {
  return (await fetched(page)).filter((url) => DRAWING_FILES.test(new URL(url).pathname));
}

// The button's state as a screen reader gets it.
const stateOf = (page, selector) => page.evaluate((s) => {
  const button = document.querySelector(s);
  return {
    unavailable: button.getAttribute('aria-disabled'),
    inTabOrder: button.tabIndex >= 0 && !button.disabled && !button.hidden,
    description: button.getAttribute('aria-describedby').split(' ')
      .map((id) => document.getElementById(id).textContent).join(' '),
  };
}, selector);

// A press that saves: the file once the browser has it whole.
async function save(page, selector) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(selector)]);
  const path = await download.path();  // resolves once the download is complete
  assert.equal(await download.failure(), null, `${selector}: the download failed`);
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

// Both files of what the form shows, against drawing_writer's of its texts,
// and their names against the counts and module the form shows.
async function checkBothFiles(page) {
  const { inputs, results } = await readForm(page);
  const [, , , module, z1, z2] = results;
  for (const { format, selector } of BUTTONS) {
    const file = await save(page, selector);
    const expected = reference(format, inputs);
    assert.equal(file.name, expected.name, `${format}: the name drawing_writer gives`);
    assert.equal(file.name, `engrenages-z${z1}-z${z2}-m${module}.${format}`, `${format}: the name of the design shown`);
    assert.ok(file.bytes.equals(expected.bytes),
      `${format}: ${file.bytes.length} bytes downloaded, drawing_writer wrote ${expected.bytes.length}; ` +
      `first difference at byte ${file.bytes.findIndex((b, i) => b !== expected.bytes[i])}`);
  }
  return results;
}

describe('the drawing controls', () => {
  let session, page;
  const downloads = [];
  before(async () => {
    session = await openPage();
    page = session.page;
    page.on('download', (download) => downloads.push(download.suggestedFilename()));
    await dismissOverlay(page);
    // The panel's frames (software WebGL) are not what these tests look at.
    await page.evaluate(() => dentoplex.panel.stop());
  });
  // Closed first: a failed assertion must not leave Chromium running.
  after(async () => {
    await session.close();
    assert.deepEqual(session.errors, []);
  });

  test('before a found design: unavailable, in the tab order, saying why when pressed; nothing saved', async () => {
    // Whole counts under the smallest pinion find no design either.
    for (let k = 0; k < INPUTS.length; k++) await page.fill(control(INPUTS[k]), tooFew.text[k]);
    await page.click(control(GENERATE));
    await readMessageBox(page);
    await closeMessageBox(page);
    await waitForResults(page, tooFew.result);
    for (const { selector } of BUTTONS) {
      const state = await stateOf(page, selector);
      assert.equal(state.unavailable, 'true', `${selector} aria-disabled`);
      assert.ok(state.inTabOrder, `${selector} is out of the tab order`);
      assert.match(state.description, /Générer !.*trouvé/, `${selector} does not say why`);
      // By the keyboard: a pointer's click is refused on an unavailable control by the driver.
      await page.focus(selector);
      await page.keyboard.press('Enter');
      await waitForPage(page, (why) => document.getElementById('page-message').textContent === why,
        state.description, `the line under the controls to say "${state.description}"`);
    }
    assert.deepEqual(downloads, [], 'downloads before a found design');
    assert.deepEqual(await drawingFilesFetched(page), [], 'the drawing\'s code fetched before a found design');
  });

  let typed;
  test('after "Générer !" finds a design: both files as drawing_writer makes them, code fetched at the first press', async () => {
    await generateExample(page);
    for (const { selector } of BUTTONS) {
      const state = await stateOf(page, selector);
      assert.equal(state.unavailable, 'false', `${selector} aria-disabled`);
      assert.doesNotMatch(state.description, /trouvé/, `${selector} still says it is unavailable`);
    }
    assert.deepEqual(await drawingFilesFetched(page), [], 'the drawing\'s code fetched before the first press');
    typed = await checkBothFiles(page);
    const files = (await drawingFilesFetched(page)).map((url) => new URL(url).pathname.split('/').pop()).sort();
    assert.deepEqual(files, ['drawing_cores.js', 'gear_drawing.wasm'], 'the drawing\'s code as fetched');
  });

  test('a design link opened in a fresh page: the files follow its design', async () => {
    // Another found design, typed once to read its link from the address.
    const other = examples.find((e) => e.outcome === 'found' && !e.message && countsOf(e.result) !== countsOf(typed));
    assert.ok(other, 'no found example with another module or other counts');
    for (let k = 0; k < INPUTS.length; k++) await page.fill(control(INPUTS[k]), other.text[k]);
    await page.click(control(GENERATE));
    await waitForResults(page, other.result);
    const link = page.url();
    assert.match(link, /#rapport=/, 'the design\'s link in the address');

    await page.goto('about:blank');
    await page.goto(link);
    await waitForPage(page, () => document.body.dataset.ready === '1', null, 'the linked page\'s cores to load');
    await waitForResults(page, other.result);
    await dismissOverlay(page);
    assert.deepEqual(await drawingFilesFetched(page), [], 'the drawing\'s code fetched before the first press');
    await checkBothFiles(page);
  });
});

describe('installed, then offline', () => {
  let session, page;
  before(async () => {
    session = await openPage({ serviceWorkers: 'allow' });
    page = session.page;
  });
  after(async () => {
    await session.close();
    assert.deepEqual(session.errors, []);
  });

  test('the drawing, never fetched while online, saves with the network and the server gone', async () => {
    // The worker controls the page once it has cached the build's files.
    await waitForPage(page, () => navigator.serviceWorker.controller !== null, null, 'the page\'s worker to control it');
    await session.context.setOffline(true);
    session.server.close();
    session.server.closeAllConnections();
    await page.reload();
    await waitForPage(page, () => document.body.dataset.ready === '1', null, 'the page\'s cores to load offline');
    await dismissOverlay(page);
    await page.evaluate(() => dentoplex.panel.stop());
    await generateExample(page);
    await checkBothFiles(page);
  });
});
