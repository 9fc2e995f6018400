// The page on two phones and a tablet (Chromium's emulation: touch, three
// device pixels to a CSS pixel): the device's width kept, the main window
// and the panel wholly on screen, no text under 12 pixels; the page's own
// controls on screen under the window, not over it, big enough for a
// finger; taps start the music, design a reducer and switch the controls;
// a finger moves the window only on the tablet, where it does not fill the
// width; the field typed into stays in view when the on-screen keyboard
// takes the lower part of the screen.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { WAIT_MS, helper, openPage, readMessageBox, waitForPage } from './browser.mjs';
import { GENERATE, INPUTS, control, readForm, waitForResults } from './form_reading.mjs';
import { PHONES, emulate, measureView } from './phone_view.mjs';

const examples = JSON.parse(helper('examples'));
const found = examples.find((e) => e.outcome === 'found');
const WARNING = '/!\\ Attention ! /!\\';

const within = (r, phone) => r.x >= 0 && r.right <= phone.width && r.y >= 0 && r.bottom <= phone.height;
const where = (r) => `x ${r.x.toFixed(1)} to ${r.right.toFixed(1)}, y ${r.y.toFixed(1)} to ${r.bottom.toFixed(1)}`;

async function boxOf(page, selector) {
  return page.evaluate((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.left + scrollX, y: r.top + scrollY, right: r.right + scrollX, bottom: r.bottom + scrollY };
  }, selector);
}

// A finger put on (x, y), moved by (dx, dy) in steps, then lifted.
async function fingerDrag(page, x, y, dx, dy) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  for (let step = 1; step <= 5; step++) {
    await cdp.send('Input.dispatchTouchEvent',
      { type: 'touchMove', touchPoints: [{ x: x + (dx * step) / 5, y: y + (dy * step) / 5 }] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

for (const phone of PHONES) {
  describe(phone.name, () => {
    let session, page;
    before(async () => {
      session = await openPage({ device: emulate(phone) });
      page = session.page;
      // The panel's frames (software WebGL) are not what these tests look at:
      // stopped, to leave the cores to the tests running beside them.
      await page.evaluate(() => dentoplex.panel.stop());
    });
    after(async () => {
      await session.close();
      assert.deepEqual(session.errors, []);
    });

    test('keeps the device\'s width; the window and the panel lie on screen; text of 12 pixels or more', async () => {
      const m = await measureView(page);
      assert.equal(m.layoutWidth, phone.width, 'layout width');
      assert.ok(m.scrollWidth <= phone.width, `the page is ${m.scrollWidth} pixels wide`);
      assert.equal(m.scale, 1, 'zoom');
      assert.ok(within(m.window, phone), `main window at ${where(m.window)}`);
      assert.ok(within(m.panel, phone), `panel at ${where(m.panel)}`);
      assert.ok(m.smallest.size >= 12 - 1e-3, `"${m.smallest.text}" shows at ${m.smallest.size} pixels`);
    });

    test('the page\'s controls lie on screen under the window, 24 pixels or more each way', async () => {
      const m = await measureView(page);
      assert.deepEqual(m.controls.map((c) => c.id),
        ['sound-control', 'animation-control', 'share-control', 'drawing-svg-control', 'drawing-dxf-control']);
      for (const c of m.controls) {
        assert.ok(within(c, phone), `${c.id} at ${where(c)}`);
        assert.ok(c.width >= 24 && c.height >= 24, `${c.id} is ${c.width} x ${c.height}`);
        const apart = c.y >= m.window.bottom || c.bottom <= m.window.y || c.x >= m.window.right || c.right <= m.window.x;
        assert.ok(apart, `${c.id} at ${where(c)} over the window at ${where(m.window)}`);
      }
    });

    test('the first tap starts the music; taps and typing design a reducer', async () => {
      await page.tap('#start-overlay');
      await waitForPage(page, () => dentoplex.music.context && dentoplex.music.context.state === 'running', null,
        'the music after the tap');
      assert.equal(await page.isVisible('#start-overlay'), false);

      // Empty fields: the program's box, on screen, closed by a tap.
      await page.tap(control(GENERATE));
      assert.equal((await readMessageBox(page)).caption, WARNING);
      const box = await page.evaluate(() => {
        const r = document.querySelector('.message-box').getBoundingClientRect();
        return { x: r.left, y: r.top, right: r.right, bottom: r.bottom };
      });
      assert.ok(within(box, phone), `message box at ${where(box)}`);
      await page.tap('.message-box button');
      await page.locator('.message-box').waitFor({ state: 'detached' });

      for (let k = 0; k < INPUTS.length; k++) {
        await page.tap(control(INPUTS[k]));
        await page.keyboard.type(found.text[k]);
      }
      await page.tap(control(GENERATE));
      await waitForResults(page, found.result);
      assert.deepEqual((await readForm(page)).inputs, found.text);

      // The credits and their button, by tap.
      await page.tap(control(401));
      const credits = page.locator('.window.credits');
      await credits.waitFor();
      const placed = await boxOf(page, '.window.credits');
      assert.ok(within(placed, { width: phone.width, height: Infinity }), `credits at ${where(placed)}`);
      await page.tap('.window.credits [data-control="404"]');
      await credits.waitFor({ state: 'detached' });
    });

    test('a tap switches Son and Animation', async () => {
      for (const id of ['#sound-control', '#animation-control']) {
        for (const state of ['false', 'true']) {
          await page.tap(id);
          assert.equal(await page.getAttribute(id, 'aria-pressed'), state, `${id} after a tap`);
        }
      }
    });

    test('the field typed into stays in view above the on-screen keyboard', async () => {
      const last = control(INPUTS.at(-1));
      await page.tap(last);
      // The keyboard takes the lower part of the screen.
      await page.setViewportSize({ width: phone.width, height: 260 });
      try {
        await page.waitForFunction((s) => {
          const r = document.querySelector(s).getBoundingClientRect();
          return document.activeElement === document.querySelector(s) &&
            r.top >= visualViewport.offsetTop && r.bottom <= visualViewport.offsetTop + visualViewport.height;
        }, last, { timeout: WAIT_MS });
      } catch (error) {
        const seen = await page.evaluate((s) => ({ field: document.querySelector(s).getBoundingClientRect().toJSON(),
          shown: [visualViewport.offsetTop, visualViewport.height], scrolled: scrollY,
          focus: document.activeElement.outerHTML.slice(0, 80) }), last);
        throw new Error(`field out of view: ${JSON.stringify(seen)}`);
      } finally {
        await page.setViewportSize({ width: phone.width, height: phone.height });
      }
    });

    test(phone.width >= 450 ? 'a finger on the background moves the window' : 'a finger does not move the window, which fills the width', async () => {
      const label = await page.locator('#main-window .label', { hasText: 'Entraxe (mm):' }).boundingBox();
      const before = await boxOf(page, '#main-window');
      await fingerDrag(page, label.x + label.width / 2, label.y + label.height / 2, -40, 30);
      const moved = await boxOf(page, '#main-window');
      const shift = [moved.x - before.x, moved.y - before.y].map(Math.round);
      assert.deepEqual(shift, phone.width >= 450 ? [-40, 30] : [0, 0]);
    });
  });
}
