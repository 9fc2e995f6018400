// The credits and riddle dialogs in the page with every reply, and the
// award into score files that the program's own reader and the Windows
// tests' strict reader agree with; refusals leave the file as it was.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { closeMessageBox, control, dismissOverlay, helper, openPage, readMessageBox, waitForPage } from './browser.mjs';

const STATUS = 205;
const TOO_SHORT = 'Stupid : Tu n\'as rien entré...';
let session, page, folder;

before(async () => {
  session = await openPage();
  page = session.page;
  folder = mkdtempSync(join(tmpdir(), 'dentoplex-scores-'));
  await dismissOverlay(page);
});
// Closed first: a failed assertion must not leave Chromium running.
after(async () => {
  await session.close();
  rmSync(folder, { recursive: true, force: true });
  assert.deepEqual(session.errors, []);
});

const status = () => page.textContent(control(STATUS));

describe('credits', () => {
  test('refuse " Non jamais !" and Escape, close on " Ok je vote !"', async () => {
    await page.click(control(401));
    const dialog = page.locator('.window.credits');
    await dialog.waitFor();
    assert.equal(await dialog.locator('.caption').textContent(), 'Votez ZUZ KX737 !!!');
    assert.match(await dialog.locator('.label').textContent(), /<:Morvane:> Pour ces merveilleux engrenages/);
    await dialog.locator('[data-control="405"]').click();
    assert.deepEqual(await readMessageBox(page), {
      caption: 'Non Merci !',
      text: ' Désolé mais ce bouton est en panne veuillez utiliser l\'autre bouton ;o)',
    });
    await closeMessageBox(page);
    await dialog.locator('[data-control="404"]').focus();
    await page.keyboard.press('Escape');
    assert.equal(await dialog.count(), 1);
    await page.keyboard.press('Enter');  // on " Ok je vote !"
    await dialog.waitFor({ state: 'detached' });
  });

  test('the panel\'s frame edge opens them too', async () => {
    // The frame's left edge, outside the panel (positions of page.click
    // start inside the border).
    const frame = await page.locator(control(200)).boundingBox();
    await page.mouse.click(frame.x, frame.y + frame.height / 2);
    await page.locator('.window.credits').waitFor();
    await page.locator('.window.credits [data-control="404"]').click();
    await page.locator('.window.credits').waitFor({ state: 'detached' });
  });
});

async function openRiddle() {
  await page.click(control(403));
  const dialog = page.locator('.window.riddle');
  await dialog.waitFor();
  assert.equal(await dialog.locator('.caption').textContent(), 'Enigme ={)');
  return dialog;
}

async function answer(dialog, text) {
  const field = dialog.locator('[data-control="206"]');
  await field.fill('');
  await field.focus();
  if (text) await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

describe('riddle replies', () => {
  const replies = [
    { typed: '', box: ['...', TOO_SHORT], status: TOO_SHORT },
    { typed: 'X', box: ['...', TOO_SHORT], status: TOO_SHORT },
    { typed: '42', box: null, status: 'Eh oh c\'est pas le ZUZ Algebox ici !' },
    { typed: 'Hap', box: null, status: 'Go R+V :hap:' },
    { typed: 'xxx ', box: ['eh non...', 'Mauvaise réponse...'], status: 'Echec : Vous n\'avez pas reussi à répondre...' },
    { typed: 'cent', box: ['eh non...', 'Mauvaise réponse...'], status: 'Echec : Vous n\'avez pas reussi à répondre...' },
  ];
  for (const reply of replies) {
    test(`"${reply.typed}"`, async () => {
      const dialog = await openRiddle();
      await page.evaluate((id) => { document.querySelector(`[data-control="${id}"]`).textContent = 'avant'; }, STATUS);
      await answer(dialog, reply.typed);
      if (reply.box) {
        assert.deepEqual(await readMessageBox(page), { caption: reply.box[0], text: reply.box[1] });
        await closeMessageBox(page);
      }
      await page.waitForFunction(([id, text]) => document.querySelector(`[data-control="${id}"]`).textContent === text,
        [STATUS, reply.status]);
      assert.equal(await dialog.count(), 1, 'the dialog stays');
      await dialog.locator('.close-box').click();
      await dialog.waitFor({ state: 'detached' });
    });
  }

  test('" lol" closes with its remark', async () => {
    const dialog = await openRiddle();
    await dialog.locator('[data-control="407"]').click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await status(), 'C\'est tout ? pas de réponse plus constructive ?');
  });
});

// The right answer, then the score file: a new name, or an existing file
// through the file chooser. Resolves with the download's path, or null.
async function award(typed, choose) {
  const dialog = await openRiddle();
  await answer(dialog, typed);
  const right = await readMessageBox(page);
  assert.equal(right.caption, 'Contragulations !');
  assert.match(right.text, /^Bien joué vous avez gagné 1 baton !\nSelectionnez maintenant le fichier/);
  await closeMessageBox(page);
  assert.equal(await status(), 'Bien joué vous avez gagné 1 bâton !');
  await page.locator('.save-box').waitFor();
  assert.equal(await page.locator('.save-box .caption').textContent(),
    'Selectione le fichier des batons cryptées ou entre ton nom !');
  const downloaded = [];
  const onDownload = (download) => downloaded.push(download);
  page.on('download', onDownload);
  await choose();
  return { dialog, downloaded, done: () => page.off('download', onDownload) };
}

async function saved(download, name) {
  const path = join(folder, name);
  await download.saveAs(path);
  return path;
}

async function pickExisting(path) {
  const chooser = page.waitForEvent('filechooser');
  await page.locator('.save-box .pick').click();
  await (await chooser).setFiles(path);
}

describe('the award', () => {
  let created;

  test('a new name makes a score file the program reads back', async () => {
    const run = await award('XXX', async () => {
      // Typed: the nickname goes into the file as Windows-1252.
      await page.locator('.save-box .name').focus();
      await page.keyboard.type('Zoé');
      await page.keyboard.press('Enter');
    });
    const box = await readMessageBox(page);
    assert.equal(box.caption, 'Contragulations !');
    assert.match(box.text, /^Zoé vous avez désormais 1 bâton dans votre fichier à bâtons/);
    assert.equal(run.downloaded.length, 1);
    assert.equal(run.downloaded[0].suggestedFilename(), 'Zoé');
    created = await saved(run.downloaded[0], 'Zoe');
    run.done();
    await closeMessageBox(page);
    await run.dialog.waitFor({ state: 'detached' });

    const score = JSON.parse(helper('score-dump', created));
    assert.equal(score.read, 0);
    assert.equal(score.year, 2012);
    assert.equal(score.nickname, 'Zoé');
    assert.equal(score.entries.length, 1);
    const [entry] = score.entries;
    assert.deepEqual([entry.title, entry.riddle, entry.name, entry.answer],
      ['Darezazedi Dentoplex', '10 fois 10 = 30', 'Morvane', 'XXX']);
    assert.equal(entry.time[0], new Date().getFullYear());
    assert.deepEqual(score.strict, { ok: true, error: '', nickname: 'Zoé', entries: 1 });
    // The name's é is one byte, as the Windows program writes it.
    assert.equal(readFileSync(created).length, 5 + 2 + 4 + 3 + 1 + 4 + 20 + 4 + 15 + 4 + 7 + 4 + 3 + 16 + 1);
  });

  test('an existing file of the Windows tests\' making gets one entry more', async () => {
    const fixture = join(folder, 'ancien');
    helper('score-fixture', 'Zorg', fixture);
    const run = await award('chiffres romains', () => pickExisting(fixture));
    const box = await readMessageBox(page);
    assert.equal(box.text, 'Zorg + 1 bâton pour vous !\nVous avez au total : 2 bâtons !');
    assert.equal(run.downloaded.length, 1);
    const updated = await saved(run.downloaded[0], 'ancien-mis-a-jour');
    run.done();
    await closeMessageBox(page);
    const score = JSON.parse(helper('score-dump', updated));
    assert.equal(score.read, 0);
    assert.deepEqual(score.entries.map((e) => [e.title, e.answer]),
      [['Autre programme', '4'], ['Darezazedi Dentoplex', 'chiffres romains']]);
    assert.equal(score.strict.ok, true);
  });

  const refusals = [
    { name: 'a second bâton for the same riddle', file: () => created,
      status: 'Désolé seul 1 bâton par énigme est autorisé...' },
    { name: 'a file of another kind', file: () => { const p = join(folder, 'notes.txt'); writeFileSync(p, 'bonjour\n'); return p; },
      status: 'Ce fichier n\'est pas un fichier de bâtons ZUZ KX737...' },
  ];
  for (const refusal of refusals) {
    test(`refused: ${refusal.name}, and nothing is written`, async () => {
      const path = refusal.file();
      const before = readFileSync(path);
      const run = await award('xxx', () => pickExisting(path));
      await page.waitForFunction(([id, text]) => document.querySelector(`[data-control="${id}"]`).textContent === text,
        [STATUS, refusal.status]);
      await run.dialog.waitFor({ state: 'detached' });
      assert.equal(run.downloaded.length, 0);
      assert.equal(await page.locator('.message-box').count(), 0);
      assert.deepEqual(readFileSync(path), before);
      run.done();
    });
  }
});

describe('" Quitter"', () => {
  test('ends the dialogs, the music and the panel, and leaves the closing screen', async () => {
    // The panel stands still while a dialog is open: it has drawn first.
    await waitForPage(page, () => dentoplex.music.node !== null && dentoplex.panel.frames > 0, null,
      'the music and a frame of the panel');
    await page.click(control(401));  // a credits dialog stays open meanwhile
    await page.locator('.window.credits').waitFor();
    const context = await page.evaluateHandle(() => dentoplex.music.context);
    await page.click(control(400));
    await page.locator('#closing-screen').waitFor();
    assert.equal(await page.isVisible('#main-window'), false);
    assert.equal(await page.locator('.dialog-layer').count(), 0);
    await page.waitForFunction((c) => c.state === 'closed', context);
    assert.equal(await page.evaluate(() => dentoplex.music.context), null);
    const frames = await page.evaluate(() => [dentoplex.panel.running, dentoplex.panel.frames]);
    assert.equal(frames[0], false);
    // Some display frames later the panel has drawn nothing more.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.equal(await page.evaluate(() => dentoplex.panel.frames), frames[1]);
  });
});
