// The panel and the music in the page: the picture of the Windows panel's
// drawing code (Mesa's off-screen renderer) against the page's WebGL one
// at the same moments, the live panel's background, gears and motion, and
// the player's output against the native mixer's, sample by sample.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { execFileSync } from 'node:child_process';
import { dismissOverlay, helper, openPage, waitForPage } from './browser.mjs';

const root = process.env.DENTOPLEX_ROOT;
const WIDTH = 378, HEIGHT = 167;
let session, page, folder;

before(async () => {
  session = await openPage();
  page = session.page;
  folder = mkdtempSync(join(tmpdir(), 'dentoplex-panel-'));
});
// Closed first: a failed assertion must not leave Chromium running.
after(async () => {
  await session.close();
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(session.errors, []);
});

// The panel's pixels, top row first, RGBA.
async function panelPixels() {
  return Buffer.from(await page.evaluate(() => {
    const source = document.getElementById('panel');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    return Array.from(context.getImageData(0, 0, copy.width, copy.height).data);
  }));
}

const isBackground = (p, i) => Math.abs(p[i] - 42) <= 2 && Math.abs(p[i + 1] - 42) <= 2 && Math.abs(p[i + 2] - 42) <= 2;

function countPixels(pixels, keep) {
  let n = 0;
  for (let i = 0; i < pixels.length; i += 4) if (keep(i)) n++;
  return n;
}

describe('the panel', () => {
  test('shows the background, the gears, and moves within a second', async () => {
    await waitForPage(page, () => dentoplex.panel.frames >= 3, null, 'the panel\'s first three frames');
    const first = await panelPixels();
    assert.equal(first.length, WIDTH * HEIGHT * 4);
    // The top-left corner is background; the gears cover a good part.
    assert.deepEqual([...first.subarray(0, 3)], [42, 42, 42]);
    const drawn = countPixels(first, (i) => !isBackground(first, i));
    assert.ok(drawn > WIDTH * HEIGHT * 0.1, `only ${drawn} pixels drawn`);
    const start = await page.evaluate(() => [performance.now(), dentoplex.panel.frames]);
    await waitForPage(page, ([t, f]) => performance.now() - t >= 1000 && dentoplex.panel.frames >= f + 10, start,
      'a second and ten more frames of the panel');
    const later = await panelPixels();
    const moved = countPixels(later, (i) => Math.abs(later[i] - first[i]) + Math.abs(later[i + 1] - first[i + 1]) +
      Math.abs(later[i + 2] - first[i + 2]) > 24);
    assert.ok(moved > WIDTH * HEIGHT * 0.02, `only ${moved} pixels changed in a second`);
  });

  const moments = [
    { name: 'front view, no beat', time: 7.854, beat: 1.0, scroll: 30 },
    { name: 'turning, on the beat', time: 3.2, beat: 0.1, scroll: 120 },
  ];
  for (const moment of moments) {
    test(`draws what the Windows panel's code draws: ${moment.name}`, { skip: !process.env.DENTOPLEX_PANEL_REFERENCE }, async () => {
      const out = join(folder, 'reference.rgba');
      execFileSync(process.env.DENTOPLEX_PANEL_REFERENCE, [String(moment.time), String(moment.beat), String(moment.scroll),
        String(WIDTH), String(HEIGHT), join(root, 'resources/logo.dds'), join(root, 'resources/font_strip.png'), out]);
      const reference = readFileSync(out);
      await page.evaluate((m) => {
        dentoplex.panel.stop();
        dentoplex.cores.panelDrawMoment(m.time, m.beat, m.scroll);
      }, moment);
      const pixels = await panelPixels();
      // Reference rows run bottom up.
      let far = 0, total = 0;
      for (let y = 0; y < HEIGHT; y++) {
        for (let x = 0; x < WIDTH; x++) {
          const a = (y * WIDTH + x) * 4, b = ((HEIGHT - 1 - y) * WIDTH + x) * 4;
          const d = Math.max(Math.abs(pixels[a] - reference[b]), Math.abs(pixels[a + 1] - reference[b + 1]),
            Math.abs(pixels[a + 2] - reference[b + 2]));
          total += d;
          if (d > 32) far++;
        }
      }
      const share = far / (WIDTH * HEIGHT);
      console.log(`${moment.name}: ${(share * 100).toFixed(2)} % of pixels differ by more than 32, mean ${(total / (WIDTH * HEIGHT)).toFixed(2)}`);
      assert.ok(share < 0.005, `${(share * 100).toFixed(2)} % of the pixels differ`);
    });
  }
});

describe('the music', () => {
  test('the page\'s player gives the native mixer\'s samples', async () => {
    const frames = 44100 * 2;
    const native = join(folder, 'native.raw');
    helper('music', join(root, 'resources/music.mod'), String(frames), native);
    const expected = new Int16Array(readFileSync(native).buffer.slice(0));
    const played = await page.evaluate(async (n) => {
      const song = new Uint8Array(await (await fetch('data/music.mod')).arrayBuffer());
      const [left, right] = await dentoplex.music.render(song, n);
      const out = new Int16Array(n * 2);
      for (let i = 0; i < n; i++) {
        out[2 * i] = Math.round(left[i] * 32768);
        out[2 * i + 1] = Math.round(right[i] * 32768);
      }
      return Array.from(out);
    }, frames);
    assert.equal(played.length, expected.length);
    let worst = 0, loud = 0;
    for (let i = 0; i < played.length; i++) {
      worst = Math.max(worst, Math.abs(played[i] - expected[i]));
      if (Math.abs(expected[i]) > 1000) loud++;
    }
    assert.ok(loud > frames / 10, 'the module is heard');
    assert.ok(worst <= 1, `samples differ by up to ${worst}`);
  });

  test('starts on the first click and the beat reaches the scene when heard', async () => {
    assert.equal(await page.evaluate(() => dentoplex.music.context), null, 'no sound before a gesture');
    await dismissOverlay(page);
    await waitForPage(page, () => dentoplex.cores.beatsHeard() > 0, null, 'a beat heard');
    const state = await page.evaluate(() => ({ state: dentoplex.music.context.state, heard: dentoplex.music.context.getOutputTimestamp().contextTime }));
    assert.equal(state.state, 'running');
    assert.ok(state.heard > 0);
  });
});
