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

  for (const [name, check] of checks.ONE_PAGE_CHECKS) test(name, () => check(p));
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
