// The page's own controls in Chromium: Son, Animation and Partager, the
// keyboard, a hidden page, choices kept or refused storage, and reduced
// motion on a page of its own (control_checks.mjs, which the other
// engines' suites run too).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openChromiumPage } from './engine_page.mjs';
import * as checks from './control_checks.mjs';

describe('the controls', () => {
  let p;
  before(async () => { p = await openChromiumPage(); });
  // Closed first: a failed assertion must not leave Chromium running.
  after(async () => {
    await p.close();
    assert.deepEqual(p.errors, []);
  });

  const table = [
    ['the keyboard reaches and presses each control', checks.checkKeyboard],
    ['Son stops and restarts the music and its beat', checks.checkSoundSwitch],
    ['a hidden page suspends the music', checks.checkHiddenPage],
    ['Animation holds the panel and lets it go', checks.checkAnimationSwitch],
    ['Partager gives the address to the share sheet or the clipboard', checks.checkShare],
    ['the switches work where nothing can be kept', checks.checkStorageRefused],
    ['the choices are kept for the next visit', checks.checkChoicesKept],
  ];
  for (const [name, check] of table) test(name, () => check(p));
});

describe('with reduced motion asked for', () => {
  let p;
  before(async () => { p = await openChromiumPage({ reducedMotion: true }); });
  after(async () => {
    await p.close();
    assert.deepEqual(p.errors, []);
  });

  test('the panel starts still and moves once Animation is pressed', () => checks.checkReducedMotion(p));
});
