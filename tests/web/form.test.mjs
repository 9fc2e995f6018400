// The main window in the page: its layout from the template, dark fields,
// tab order, Enter and Escape, the scripts' one global and one door to
// the cores, and every worked example of "Générer !" typed key by key
// and read back (box, status line, result fields).
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { closeMessageBox, control, dismissOverlay, helper, openPage, readMessageBox } from './browser.mjs';
import { INPUTS, RESULTS, STATUS } from './form_reading.mjs';
import { measureView } from './phone_view.mjs';

const WARNING = '/!\\ Attention ! /!\\';
const examples = JSON.parse(helper('examples'));

let session, page;
before(async () => {
  session = await openPage();
  page = session.page;
  // The panel's frames (software WebGL) are not what these tests look at:
  // stopped, to leave the cores to the tests running beside them.
  await page.evaluate(() => dentoplex.panel.stop());
  await dismissOverlay(page);
});
// Closed first: a failed assertion must not leave Chromium running.
after(async () => {
  await session.close();
  assert.deepEqual(session.errors, []);
});

describe('the form', () => {
  test('controls sit where the template puts them, in pixels of the program\'s font', async () => {
    const placed = await page.evaluate(() => {
      const client = document.querySelector('#main-window .client').getBoundingClientRect();
      return dentoplex.templates.main.controls.filter((c) => c.id !== -1).map((c) => {
        const r = document.querySelector(`#main-window [data-control="${c.id}"]`).getBoundingClientRect();
        return { c, at: [r.left - client.left, r.top - client.top, r.width, r.height] };
      });
    });
    assert.equal(placed.length, 19);
    // Base units 8 x 15: x pixels = 2 x units, y pixels = units x 15 / 8.
    for (const { c, at } of placed) {
      const expected = [c.x * 2, Math.round((c.y * 15) / 8), c.w * 2, Math.round((c.h * 15) / 8)];
      assert.deepEqual(at.map(Math.round), expected, `control ${c.id}`);
    }
    const client = await page.locator('#main-window .client').boundingBox();
    assert.deepEqual([client.width, Math.round(client.height)], [400, 609]);
  });

  test('the window\'s place is kept before the scripts build it: nothing shifts as the page loads', async () => {
    assert.equal((await measureView(page)).layoutShift, 0);
  });

  test('labels and buttons read as the Windows program\'s', async () => {
    const labels = await page.locator('#main-window .label').allTextContents();
    for (const text of ['Rapport de réduction :', 'Angle de pression (°):', 'Résistance élastique (Mpa):',
      'Vitesse d\'entrée (tr/min):', 'Coefficient de sécurité :', 'Nombre de dents entrée :']) {
      assert.ok(labels.includes(text), text);
    }
    assert.equal(await page.textContent(control(402)), 'Générer !');
    assert.equal(await page.textContent(control(400)), ' Quitter');
  });

  test('input fields are dark with light text, result fields are not', async () => {
    const colours = await page.evaluate(([inputs, results]) => {
      const style = (id) => getComputedStyle(document.querySelector(`[data-control="${id}"]`));
      return {
        inputs: inputs.map((id) => [style(id).backgroundColor, style(id).color]),
        results: results.map((id) => style(id).backgroundColor),
      };
    }, [INPUTS, RESULTS]);
    for (const pair of colours.inputs) assert.deepEqual(pair, ['rgb(42, 42, 42)', 'rgb(242, 242, 242)']);
    for (const background of colours.results) assert.notEqual(background, 'rgb(42, 42, 42)');
  });

  test('Tab walks the template\'s tab stops in order', async () => {
    await page.focus(control(11));
    const seen = [];
    for (let i = 0; i < 17; i++) {
      seen.push(await page.evaluate(() => Number(document.activeElement.dataset.control)));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(seen, [11, 12, 13, 14, 15, 16, 17, 20, 21, 19, 23, 24, 25, 402, 401, 403, 400]);
  });

  test('Escape does nothing', async () => {
    await page.focus(control(12));
    await page.keyboard.type('7');
    await page.keyboard.press('Escape');
    assert.equal(await page.inputValue(control(12)), '7');
    assert.equal(await page.locator('.dialog-layer').count(), 0);
    assert.equal(await page.isVisible('#main-window'), true);
  });
});

describe('the page\'s scripts', () => {
  // Each imports what it needs. A classic script's top-level names would
  // be shared with every other (its constants without showing on the
  // window), and a name put on the window, such as the cores' loader,
  // would show beside the one object the tests read.
  test('are modules, and add nothing to the window but window.dentoplex, which stays as set', async () => {
    const classic = await page.evaluate(() => [...document.scripts].filter((s) => s.type !== 'module').map((s) => s.src));
    assert.deepEqual(classic, []);
    const added = await page.evaluate(() => {
      const frame = document.createElement('iframe');
      document.body.append(frame);
      const own = new Set(Object.getOwnPropertyNames(frame.contentWindow));
      frame.remove();
      return Object.getOwnPropertyNames(window).filter((name) => !own.has(name));
    });
    assert.deepEqual(added, ['dentoplex']);
    assert.equal(await page.evaluate(() => Object.isFrozen(window.dentoplex)), true);
  });

  // The module's exports, memory, allocator and file system are reached
  // through cores.js alone, which keeps their layouts and rules in one place.
  test('reach the cores through cores.js alone', () => {
    const folder = join(process.env.DENTOPLEX_ROOT, 'web', 'page');
    const reaching = readdirSync(folder).filter((name) => name.endsWith('.js') && name !== 'cores.js')
      .filter((name) => /\b_web_\w|\bHEAPU8\b|\b_malloc\b|\b_free\b|\bFS\.|createDentoplex/
        .test(readFileSync(join(folder, name), 'utf8')));
    assert.deepEqual(reaching, []);
  });
});

// Types a field's text as a person would: select all, erase, type.
async function typeField(id, text) {
  await page.focus(control(id));
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  if (text) await page.keyboard.type(text);
}

describe('"Générer !" on the worked examples', () => {
  examples.forEach((example, index) => {
    test(example.name, async () => {
      // Marks, to see what the run changes.
      await page.evaluate(([results, status]) => {
        for (const id of results) document.querySelector(`[data-control="${id}"]`).value = '?';
        document.querySelector(`[data-control="${status}"]`).textContent = 'avant';
      }, [RESULTS, STATUS]);
      for (let k = 0; k < INPUTS.length; k++) await typeField(INPUTS[k], example.text[k]);
      if (index % 2) await page.keyboard.press('Enter');  // Enter in the last field
      else await page.click(control(402));

      if (example.message) {
        assert.deepEqual(await readMessageBox(page), { caption: WARNING, text: example.message });
        await closeMessageBox(page);
      }
      const changed = example.outcome !== 'field_empty';
      const results = changed ? example.result : RESULTS.map(() => '?');
      await page.waitForFunction(([ids, expected]) => ids.every(
        (id, i) => document.querySelector(`[data-control="${id}"]`).value === expected[i]), [RESULTS, results],
      { timeout: 3000 }).catch(() => {});
      const shown = await Promise.all(RESULTS.map((id) => page.inputValue(control(id))));
      assert.deepEqual(shown, results);
      assert.equal(await page.textContent(control(STATUS)), example.status ?? 'avant');
      assert.equal(await page.locator('.message-box').count(), 0);
    });
  });
});
