// The suite every engine besides Chromium runs (firefox.test.mjs,
// webkit.test.mjs): on one page, the path a visitor takes and the page's
// controls (engine_checks.mjs, control_checks.mjs), in an order where each
// check leaves the page as the next expects it; reduced motion on a page
// of its own. `open` is the engine's launcher (engine_page.mjs's shape);
// `cannot` maps a check to the reason its engine's driver cannot run it,
// and the suite reports it skipped with that reason.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as engine from './engine_checks.mjs';
import * as controls from './control_checks.mjs';

const VISIT = [
  ['the panel draws', engine.checkPanelFrames],
  ['the first click starts the music and its beat is heard', engine.checkMusic],
  ...controls.ONE_PAGE_CHECKS,
  ['"Générer !" gives the worked example\'s six results', engine.checkWorkedExample],
  ['a hostile paste reads as no number', engine.checkHostileField],
  ['the riddle\'s replies', engine.checkRiddle],
  ['the award downloads a score file the program reads', engine.checkAward],
  ['the address of a design opens to the same design', engine.checkDesignLink],
  ['no page error and no CSP violation', engine.checkNoErrors],
];

export function describeEngine(name, open, { cannot = new Map() } = {}) {
  describe(`the page in ${name}`, () => {
    let p;
    before(async () => { p = await open(); });
    // Closed first: a failed assertion must not leave the browser running.
    after(async () => {
      if (!p) return;
      await p.close();
      engine.checkNoErrors(p);
    });
    for (const [what, check] of VISIT) test(what, { skip: cannot.get(check) || false }, () => check(p));
  });

  describe(`${name} with reduced motion asked for`, () => {
    let p;
    before(async () => { p = await open({ reducedMotion: true }); });
    after(async () => {
      if (!p) return;
      await p.close();
      assert.deepEqual(p.errors, []);
    });
    test('the panel starts still and moves once Animation is pressed', () => controls.checkReducedMotion(p));
  });
}
