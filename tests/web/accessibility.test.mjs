// The page for screen readers and the keyboard alone: the accessibility
// checker (axe-core) on every window the page shows; fields named by their
// labels, the status line announced, message boxes as alert dialogs that
// take the focus and give it back, dialogs that keep Tab inside; the whole
// program driven with keys only; the page's own controls named, their
// state said.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { closeMessageBox, helper, openPage, readMessageBox } from './browser.mjs';
import { GENERATE, INPUTS, STATUS, control, waitForResults } from './form_reading.mjs';
import { axeViolations } from './phone_view.mjs';

const examples = JSON.parse(helper('examples'));
const found = examples.find((e) => e.outcome === 'found');
const exhausted = examples.find((e) => e.outcome === 'exhausted');
let session, page;

before(async () => {
  session = await openPage();
  page = session.page;
  // The panel's frames (software WebGL) are not what these tests look at:
  // stopped, to leave the cores to the tests running beside them.
  await page.evaluate(() => dentoplex.panel.stop());
});
// Closed first: a failed assertion must not leave Chromium running.
after(async () => {
  await session.close();
  assert.deepEqual(session.errors, []);
});

const focused = () => page.evaluate(() => {
  const el = document.activeElement;
  return el.dataset.control ? Number(el.dataset.control) : el.id || el.className;
});

async function noViolation(what) {
  assert.deepEqual(await axeViolations(page), [], what);
}

// Presses Tab (or Shift+Tab) `count` times; every stop must lie in `selector`.
async function tabsStayIn(selector, count, key = 'Tab') {
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(key);
    const inside = await page.evaluate((s) => document.querySelector(s).contains(document.activeElement), selector);
    assert.ok(inside, `${key} ${i + 1} left ${selector} for ${await focused()}`);
  }
}

describe('with the keyboard alone', () => {
  test('a key takes the start overlay away; the fields, Enter and the results', async () => {
    await noViolation('start overlay');
    assert.equal(await focused(), 'start-overlay');
    await page.keyboard.press('Space');
    await page.locator('#start-overlay').waitFor({ state: 'hidden' });
    assert.equal(await focused(), INPUTS[0], 'the first field after the overlay, and the key typed nothing');
    assert.equal(await page.inputValue(control(INPUTS[0])), '');
    for (let k = 0; k < INPUTS.length; k++) {
      await page.keyboard.type(exhausted.text[k]);
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Enter');
    await waitForResults(page, exhausted.result);
    // The status line is the live region that announces the refusal.
    assert.equal(await page.getByRole('status').textContent(), exhausted.status);
    await noViolation('the form after "Générer !"');
  });

  test('a message box takes the focus, keeps it, and gives it back where it was', async () => {
    await page.fill(control(INPUTS[2]), '');
    await page.focus(control(GENERATE));
    await page.keyboard.press('Enter');
    const box = page.getByRole('alertdialog', { name: '/!\\ Attention ! /!\\' });
    await box.waitFor();
    const { text } = await readMessageBox(page);
    assert.equal(await box.getAttribute('aria-describedby'),
      await page.locator('.message-box .text').getAttribute('id'), `described by "${text}"`);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
    await tabsStayIn('.message-box', 2);
    assert.equal(await page.locator('#main-window').evaluate((w) => w.inert), true, 'the main window is inert behind');
    await noViolation('a message box');
    await closeMessageBox(page);
    assert.equal(await focused(), GENERATE);
    await page.fill(control(INPUTS[2]), found.text[2]);
  });

  test('the credits: a named dialog, Tab kept inside, Escape ignored, focus back on close', async () => {
    await page.focus(control(401));
    await page.keyboard.press('Enter');
    const credits = page.getByRole('dialog', { name: 'Votez ZUZ KX737 !!!' });
    await credits.waitFor();
    assert.equal(await focused(), 404);
    await tabsStayIn('.window.credits', 3);
    await tabsStayIn('.window.credits', 3, 'Shift+Tab');
    await page.keyboard.press('Escape');
    assert.equal(await credits.count(), 1);
    await noViolation('the credits');
    await page.focus('.window.credits [data-control="404"]');
    await page.keyboard.press('Enter');
    await credits.waitFor({ state: 'detached' });
    assert.equal(await focused(), 401);
  });

  test('the riddle and the save dialog: named, fields named, Tab kept inside', async () => {
    await page.focus(control(403));
    await page.keyboard.press('Enter');
    const riddle = page.getByRole('dialog', { name: 'Enigme ={)' });
    await riddle.waitFor();
    // As Windows names an edit after the texts just before it.
    const answer = riddle.getByRole('textbox', { name: '10 fois 10 = 30 (No Google Rulez !)' });
    assert.equal(await answer.evaluate((el) => el === document.activeElement), true);
    await tabsStayIn('.window.riddle', 4);
    await page.keyboard.press('Escape');
    assert.equal(await riddle.count(), 1);
    await noViolation('the riddle');

    await answer.fill('XXX');
    await answer.press('Enter');
    assert.equal((await readMessageBox(page)).caption, 'Contragulations !');
    await closeMessageBox(page);
    const save = page.getByRole('dialog', { name: 'Selectione le fichier des batons cryptées ou entre ton nom !' });
    await save.waitFor();
    assert.equal(await save.getByRole('textbox', { name: 'Nouveau fichier :' })
      .evaluate((el) => el === document.activeElement), true);
    await tabsStayIn('.save-box', 5);
    await noViolation('the save dialog');
    await save.getByRole('button', { name: 'Annuler' }).press('Enter');
    await save.waitFor({ state: 'detached' });
    await riddle.waitFor({ state: 'detached' });
    assert.equal(await focused(), 403);
  });
});

describe('names and landmarks', () => {
  test('each field is named by its label; the page has its heading, main landmark and panel text', async () => {
    const named = {
      'Rapport de réduction :': 11, 'Entraxe (mm):': 12, 'Coefficient de sécurité :': 17,
      'Vitesse de sortie (rad/s) :': 19, 'Module :': 23, 'Nombre de dents sortie :': 25,
    };
    for (const [name, id] of Object.entries(named)) {
      const field = page.getByRole('textbox', { name, exact: true });
      assert.equal(await field.getAttribute('data-control'), String(id), name);
    }
    assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), 'Darezazedi Dentoplex');
    assert.equal(await page.getByRole('main').count(), 1);
    assert.match(await page.getByRole('img', { name: /engrenages/ }).getAttribute('id'), /^panel$/);
    assert.equal(await page.locator(control(STATUS)).getAttribute('role'), 'status');
  });

  test('the page\'s own controls: a named group of buttons, two of them switches, and a polite line', async () => {
    const group = page.getByRole('group', { name: 'Réglages de la page' });
    for (const name of ['Son', 'Animation']) {
      assert.equal(await group.getByRole('button', { name, exact: true, pressed: true }).count(), 1, name);
    }
    const share = group.getByRole('button', { name: 'Partager', exact: true });
    assert.equal(await share.getAttribute('aria-pressed'), null, 'Partager is not a switch');
    assert.equal(await page.locator('#page-message').getAttribute('aria-live'), 'polite');
    // Switched off, and with a line said: still no finding.
    await page.evaluate(() => { navigator.clipboard.writeText = async () => {}; });
    await page.click('#sound-control');
    await share.click();
    await page.waitForFunction(() => document.getElementById('page-message').textContent !== '');
    assert.equal(await group.getByRole('button', { name: 'Son', exact: true, pressed: false }).count(), 1);
    await noViolation('the page\'s controls, Son off, a line said');
    await page.click('#sound-control');
  });
});
