// The page in Firefox (Debian's ESR, on its own Xvfb and sound server):
// the checks every engine passes (engine_checks.mjs), then the page's own
// controls (control_checks.mjs), and reduced motion on a page of its own.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openFirefoxPage } from './engines/firefox.mjs';
import * as engine from './engine_checks.mjs';
import * as controls from './control_checks.mjs';

describe('the page in Firefox', () => {
  let p;
  before(async () => { p = await openFirefoxPage(); });
  // Closed first: a failed assertion must not leave Firefox running.
  after(async () => {
    await p.close();
    engine.checkNoErrors(p);
  });

  const table = [
    ['the panel draws', engine.checkPanelFrames],
    ['the first click starts the music and its beat is heard', engine.checkMusic],
    ['the keyboard reaches and presses each control', controls.checkKeyboard],
    ['Son stops and restarts the music and its beat', controls.checkSoundSwitch],
    ['a hidden page suspends the music', controls.checkHiddenPage],
    ['Animation holds the panel and lets it go', controls.checkAnimationSwitch],
    ['Partager gives the address to the share sheet or the clipboard', controls.checkShare],
    ['the switches work where nothing can be kept', controls.checkStorageRefused],
    ['the choices are kept for the next visit', controls.checkChoicesKept],
    ['"Générer !" gives the worked example\'s six results', engine.checkWorkedExample],
    ['a hostile paste reads as no number', engine.checkHostileField],
    ['the riddle\'s replies', engine.checkRiddle],
    ['the award downloads a score file the program reads', engine.checkAward],
    ['the address of a design opens to the same design', engine.checkDesignLink],
    ['no page error and no CSP violation', engine.checkNoErrors],
  ];
  for (const [name, check] of table) test(name, () => check(p));
});

describe('Firefox with reduced motion asked for', () => {
  let p;
  before(async () => { p = await openFirefoxPage({ reducedMotion: true }); });
  after(async () => {
    await p.close();
    assert.deepEqual(p.errors, []);
  });

  test('the panel starts still and moves once Animation is pressed', () => controls.checkReducedMotion(p));
});
