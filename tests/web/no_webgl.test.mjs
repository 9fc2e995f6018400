// The page in a Chromium without WebGL: the panel shows its still picture
// (the logo and the scroller's first line on the panel's background) and
// the line saying why it does not move; the form and the music work.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { dismissOverlay, openPage } from './browser.mjs';
import { generateExample } from './generate_example.mjs';

const WIDTH = 378, HEIGHT = 167;
let session, page;

before(async () => {
  session = await openPage({ args: ['--disable-webgl'], panel: false });
  page = session.page;
});
after(async () => {
  assert.deepEqual(session.errors, []);
  await session.close();
});

test('the panel shows the still picture and its line', async () => {
  assert.equal(await page.evaluate(() => document.createElement('canvas').getContext('webgl')), null,
    'this browser still gives WebGL');
  await page.waitForSelector('.panel-still-note', { timeout: 30000 });
  assert.equal(await page.textContent('.panel-still-note'), 'L\'animation a besoin de WebGL.');
  const [note, panel] = await Promise.all(['.panel-still-note', '#panel'].map((s) => page.locator(s).boundingBox()));
  assert.ok(note.y >= panel.y && note.y + note.height <= panel.y + panel.height &&
    note.x >= panel.x && note.x + note.width <= panel.x + panel.width, 'the line lies on the panel');

  const { pixels, frames } = await page.evaluate(() => {
    const canvas = document.getElementById('panel');
    return { pixels: Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data),
      frames: dentoplex.panel.frames };
  });
  assert.equal(frames, 0);
  assert.equal(pixels.length, WIDTH * HEIGHT * 4);
  const at = (x, y) => pixels.slice((y * WIDTH + x) * 4, (y * WIDTH + x) * 4 + 3);
  const isBackground = (x, y) => at(x, y).every((c) => Math.abs(c - 42) <= 2);
  const count = (x0, x1, y0, y1, keep) => {
    let n = 0;
    for (let y = y0; y < y1; y++) for (let x = x0; x < x1; x++) if (keep(x, y)) n++;
    return n;
  };
  // Background in the corners and above the logo; the logo (128 pixels
  // square, centred across, its centre 60 % down) covers much of its
  // square; the first line's glyphs light the band a quarter up.
  for (const [x, y] of [[0, 0], [WIDTH - 1, 0], [0, HEIGHT - 1], [WIDTH - 1, HEIGHT - 1], [WIDTH / 2, 20]]) {
    assert.ok(isBackground(x, y), `(${x}, ${y}) is ${at(x, y)}, not the background`);
  }
  const logo = count(WIDTH / 2 - 64, WIDTH / 2 + 64, 36, HEIGHT, (x, y) => !isBackground(x, y));
  assert.ok(logo > 128 * 128 * 0.25, `only ${logo} pixels of the logo drawn`);
  const textBand = (x0, x1) => count(x0, x1, 100, 150, (x, y) => at(x, y).every((c) => c > 200));
  for (const [x0, x1] of [[0, 100], [WIDTH - 100, WIDTH]]) {
    const bright = textBand(x0, x1);
    assert.ok(bright > 100, `only ${bright} bright pixels of text between x = ${x0} and ${x1}`);
  }
});

test('"Générer !" gives the results and the music plays', async () => {
  await dismissOverlay(page);
  const { shown, expected } = await generateExample(page);
  assert.deepEqual(shown, expected);
  await page.waitForFunction(() => dentoplex.cores.beatsHeard() > 0, null, { timeout: 30000 });
});
