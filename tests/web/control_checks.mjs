// The page's own controls (Son, Animation, Partager), checked in any
// engine over the page shape of engine_page.mjs: each check takes the
// opened page and leaves both switches on, so the checks run in any order
// on one page (checkReducedMotion needs a page opened with
// { reducedMotion: true } and nothing kept from an earlier visit).
//
// A hidden page is simulated the same way in every engine (none lets a
// script hide its own page): document.hidden and document.visibilityState
// are overridden on the document and a visibilitychange event is sent,
// which is all the page's handler reads; the override is then removed and
// the event sent again.
import assert from 'node:assert/strict';
import { control, helper } from './browser.mjs';
import { GENERATE, INPUTS } from './form_reading.mjs';

export const SOUND = '#sound-control', ANIMATION = '#animation-control', SHARE = '#share-control';
const MESSAGE = '#page-message';
const COPIED = /^Adresse copiée dans le presse-papiers\.$/;

const found = JSON.parse(helper('examples')).find((e) => e.outcome === 'found');

const pressed = (p, selector) => p.evaluate((s) => document.querySelector(s).getAttribute('aria-pressed'), selector);
const beats = (p) => p.evaluate(() => dentoplex.cores.beatsHeard());
const frames = (p) => p.evaluate(() => dentoplex.panel.frames);

// The start overlay clicked away (the first gesture), if it is still up.
async function startMusic(p) {
  if (await p.evaluate(() => !document.getElementById('start-overlay').hidden)) await p.click('#start-overlay');
  await p.waitFor(() => dentoplex.music.context !== null, null, 'the music\'s audio context after the first gesture');
}

// A switch brought to `on` by a click, if it is not already.
async function setSwitch(p, selector, on) {
  if ((await pressed(p, selector)) !== String(on)) await p.click(selector);
  assert.equal(await pressed(p, selector), String(on), `${selector} after a click`);
}

async function musicRuns(p, what) {
  await p.waitFor(() => dentoplex.music.context && dentoplex.music.context.state === 'running', null, what);
}

async function musicWaits(p, what) {
  await p.waitFor(() => dentoplex.music.context && dentoplex.music.context.state === 'suspended', null, what);
}

// Resolves after `ms` of wall time in which the page kept painting (at
// least `paints` animation frames of the browser's), with what `read`
// gave at the start and at the end.
async function over(p, ms, read, paints = 10) {
  const before = await read(p);
  await p.evaluate(() => {
    window.paintsSeen = 0;
    const count = () => { window.paintsSeen++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
    window.paintsFrom = performance.now();
  });
  await p.waitFor(([t, n]) => performance.now() - window.paintsFrom >= t && window.paintsSeen >= n, [ms, paints],
    `${ms} ms and ${paints} paints of the page`);
  return [before, await read(p)];
}

// Beats stand still while the music waits.
async function noBeatOverASecond(p, what) {
  const [before, after] = await over(p, 1500, beats);
  assert.equal(after, before, `beats heard ${what}`);
}

async function beatsComeBack(p, what) {
  const from = await beats(p);
  await p.waitFor((n) => dentoplex.cores.beatsHeard() > n, from, what);
}

// Son: off suspends the audio context, and no beat reaches the panel;
// on resumes both.
export async function checkSoundSwitch(p) {
  await startMusic(p);
  await setSwitch(p, SOUND, true);
  await musicRuns(p, 'the music with Son on');
  await p.waitFor(() => dentoplex.cores.beatsHeard() > 0, null, 'a beat heard with Son on');
  await p.click(SOUND);
  assert.equal(await pressed(p, SOUND), 'false');
  assert.equal(await p.evaluate(() => dentoplex.controls.sound), false);
  await musicWaits(p, 'the audio context suspended by Son off');
  await noBeatOverASecond(p, 'while Son is off');
  await p.click(SOUND);
  assert.equal(await p.evaluate(() => dentoplex.controls.sound), true);
  await musicRuns(p, 'the music back with Son on');
  await beatsComeBack(p, 'beats again once Son is on');
}

// Animation: off holds the panel on its picture while the page goes on;
// on lets it move again.
export async function checkAnimationSwitch(p) {
  await startMusic(p);
  await setSwitch(p, ANIMATION, true);
  await p.waitFor(() => dentoplex.panel.frames >= 3, null, 'three frames of the panel with Animation on');
  await p.click(ANIMATION);
  assert.equal(await pressed(p, ANIMATION), 'false');
  assert.equal(await p.evaluate(() => dentoplex.controls.animation), false);
  const [before, after] = await over(p, 1000, frames);
  assert.equal(after, before, 'panel frames while Animation is off');
  await p.click(ANIMATION);
  await p.waitFor((n) => dentoplex.panel.frames >= n + 3, after, 'the panel moving again with Animation on');
}

// Where the system asks for reduced motion, the panel starts still (a
// picture, no frame) and moves once Animation is pressed. That press is
// kept, and wins over the system's ask at the next visit; so does a
// press that stops it again.
export async function checkReducedMotion(p) {
  assert.equal(await pressed(p, ANIMATION), 'false', 'Animation at the start');
  assert.equal(await p.evaluate(() => dentoplex.panel.running && dentoplex.panel.still), true, 'panel started, held');
  await startMusic(p);
  const [, still] = await over(p, 1000, frames);
  assert.equal(still, 0, 'panel frames before Animation is pressed');
  assert.equal(await p.evaluate(() => document.querySelectorAll('.panel-cover').length), 1, 'a still picture shown');
  await p.click(ANIMATION);
  await p.waitFor(() => dentoplex.panel.frames >= 3, null, 'the panel moving once Animation is pressed');
  assert.equal(await p.evaluate(() => document.querySelectorAll('.panel-cover').length), 0, 'the still picture gone');

  await p.goto('/');
  assert.equal(await pressed(p, ANIMATION), 'true', 'Animation at the next visit, after a press to start it');
  await p.waitFor(() => dentoplex.panel.frames >= 3, null, 'the panel moving at the next visit');
  await startMusic(p);
  await p.click(ANIMATION);
  await p.goto('/');
  assert.equal(await pressed(p, ANIMATION), 'false', 'Animation at the next visit, after a press to stop it');
  await startMusic(p);
  const [, again] = await over(p, 1000, frames);
  assert.equal(again, 0, 'panel frames at that visit');
  await p.click(ANIMATION);
}

// Both choices outlive the visit: switched off, they are off after a
// reload (no frame, the music suspended from its first gesture, no
// beat); switched on again, they are on.
export async function checkChoicesKept(p) {
  await startMusic(p);
  await setSwitch(p, SOUND, false);
  await setSwitch(p, ANIMATION, false);
  await p.goto('/');
  assert.deepEqual(await p.evaluate(() => ({ ...dentoplex.controls })), { sound: false, animation: false });
  assert.deepEqual([await pressed(p, SOUND), await pressed(p, ANIMATION)], ['false', 'false']);
  await startMusic(p);
  await musicWaits(p, 'the music suspended from its start with Son kept off');
  const [[beatsBefore, framesBefore], [beatsAfter, framesAfter]] =
    await over(p, 1500, async (q) => [await beats(q), await frames(q)]);
  assert.deepEqual([beatsAfter, framesAfter], [beatsBefore, 0], 'beats and frames with both kept off');
  await p.click(SOUND);
  await p.click(ANIMATION);
  await musicRuns(p, 'the music once Son is pressed');
  await p.goto('/');
  assert.deepEqual(await p.evaluate(() => ({ ...dentoplex.controls })), { sound: true, animation: true });
  await p.waitFor(() => dentoplex.panel.frames >= 3, null, 'the panel moving with Animation kept on');
  await startMusic(p);
  await musicRuns(p, 'the music with Son kept on');
}

// A browser that keeps nothing (private browsing): the switch still works.
export async function checkStorageRefused(p) {
  await startMusic(p);
  await p.evaluate(() => {
    window.keptSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => { throw new DOMException('refused', 'QuotaExceededError'); };
  });
  try {
    await p.click(SOUND);
    assert.equal(await pressed(p, SOUND), 'false');
    await musicWaits(p, 'Son off with storage refused');
    await p.click(SOUND);
    await musicRuns(p, 'Son on with storage refused');
  } finally {
    await p.evaluate(() => { Storage.prototype.setItem = window.keptSetItem; });
  }
}

// A hidden page suspends the music and a shown one resumes it, unless Son
// was switched off meanwhile.
export async function checkHiddenPage(p) {
  const show = (hidden) => p.evaluate((h) => {
    if (h) {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    } else {
      delete document.hidden;
      delete document.visibilityState;
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await startMusic(p);
  await setSwitch(p, SOUND, true);
  await musicRuns(p, 'the music before the page is hidden');
  await show(true);
  await musicWaits(p, 'the music suspended on a hidden page');
  await noBeatOverASecond(p, 'while the page is hidden');
  await show(false);
  await musicRuns(p, 'the music back when the page shows');
  await beatsComeBack(p, 'beats again when the page shows');

  await show(true);
  await p.click(SOUND);
  await show(false);
  await musicWaits(p, 'the music still suspended, Son off, when the page shows');
  await noBeatOverASecond(p, 'with Son off on a shown page');
  await p.click(SOUND);
  await musicRuns(p, 'the music once Son is on');
}

// Installs a stand-in for the browser's share sheet and clipboard that
// records what reaches them: `share` 'resolve', 'abort', 'refuse' or
// 'absent', `clipboard` 'resolve' or 'refuse'.
function standIns(p, share, clipboard) {
  return p.evaluate(([s, c, m]) => {
    window.reached = [];
    const answer = (how, outcome) => async (text) => {
      window.reached.push({ how, text });
      if (outcome === 'abort') throw new DOMException('cancelled', 'AbortError');
      if (outcome === 'refuse') throw new DOMException('refused', 'NotAllowedError');
    };
    const shareWith = answer('share', s);
    Object.defineProperty(navigator, 'share', { configurable: true, writable: true,
      value: s === 'absent' ? undefined : (data) => shareWith(data.url) });
    if (!navigator.clipboard) Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {} });
    Object.defineProperty(navigator.clipboard, 'writeText', { configurable: true, writable: true,
      value: answer('clipboard', c) });
    // Every line the page says from now on, kept: the page clears it after
    // a few seconds, which a loaded machine may take to look.
    const line = document.querySelector(m);
    line.textContent = '';
    window.said = [];
    if (window.sayWatch) window.sayWatch.disconnect();
    window.sayWatch = new MutationObserver(() => { if (line.textContent !== '') window.said.push(line.textContent); });
    window.sayWatch.observe(line, { childList: true, characterData: true, subtree: true });
  }, [share, clipboard, MESSAGE]);
}

// Partager: the page's address before any "Générer !", the design's
// after, through the share sheet or else the clipboard, and what the page
// says for each outcome. First the stand-in that only records (the
// browser's own sheet or clipboard behind it), then each outcome.
export async function checkShare(p) {
  await startMusic(p);
  // The line said since the last stand-ins, once there is one.
  const message = async (what) => {
    await p.waitFor(() => window.said.length > 0, null, what);
    return p.evaluate(() => window.said.at(-1));
  };
  // What the click reached, once it reached something.
  const reached = async () => {
    await p.waitFor(() => window.reached.length > 0, null, 'Partager to reach the share sheet or the clipboard');
    return p.evaluate(() => window.reached);
  };
  // Nothing said for half a second after the share was reached.
  const saysNothing = async (what) => {
    const [, said] = await over(p, 500, () => p.evaluate(() => window.said), 1);
    assert.deepEqual(said, [], what);
  };

  const path = await p.evaluate(() => (navigator.share ? 'share' : 'clipboard'));
  await standIns(p, path === 'share' ? 'resolve' : 'absent', 'resolve');
  await p.click(SHARE);
  assert.deepEqual(await reached(), [{ how: path, text: p.url }], 'the page\'s own address before "Générer !"');
  if (path === 'clipboard') assert.match(await message('the line saying the copy'), COPIED);

  await p.evaluate((ids) => ids.forEach((id) => {
    document.querySelector(`#main-window [data-control="${id}"]`).value = '';
  }), INPUTS);
  for (let k = 0; k < INPUTS.length; k++) await p.type(control(INPUTS[k]), found.text[k]);
  await p.click(control(GENERATE));
  await p.waitFor(() => location.hash.length > 1, null, 'the design in the address after "Générer !"');
  const outcomes = [
    { share: 'resolve', clipboard: 'resolve', how: ['share'], says: null },
    { share: 'abort', clipboard: 'resolve', how: ['share'], says: null },
    { share: 'refuse', clipboard: 'resolve', how: ['share', 'clipboard'], says: COPIED },
    { share: 'absent', clipboard: 'resolve', how: ['clipboard'], says: COPIED },
    { share: 'absent', clipboard: 'refuse', how: ['clipboard'], says: /^L'adresse n'a pas pu être copiée : http/ },
  ];
  for (const o of outcomes) {
    const what = `share ${o.share}, clipboard ${o.clipboard}`;
    await standIns(p, o.share, o.clipboard);
    await p.click(SHARE);
    const said = o.says ? await message(`a line after ${what}`) : null;
    const got = await reached();
    assert.deepEqual(got.map((r) => r.how), o.how, what);
    for (const { text } of got) {
      const address = new URL(text);
      assert.equal(address.origin + address.pathname, p.url, `${what}: the page's address`);
      assert.deepEqual([...new URLSearchParams(address.hash.slice(1)).values()], found.text, `${what}: the design`);
    }
    if (o.says) assert.match(said, o.says, what);
    else await saysNothing(what);
    if (o.says && o.clipboard === 'refuse') assert.ok(said.endsWith(got[0].text), 'the address shown');
  }
}

// Each control is reached by Tab after the main window's controls, and
// pressed by Enter and by Space.
export async function checkKeyboard(p) {
  await startMusic(p);
  await p.evaluate((id) => document.querySelector(`#main-window [data-control="${id}"]`).focus(), INPUTS[0]);
  const focusedId = () => p.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  let tabs = 0;
  while ((await focusedId()) !== SOUND.slice(1)) {
    assert.ok(++tabs <= 40, `Son not reached after 40 Tabs (at ${await focusedId()})`);
    await p.press('Tab');
  }
  for (const selector of [SOUND, ANIMATION]) {
    assert.equal(await focusedId(), selector.slice(1));
    for (const key of ['Enter', ' ']) {
      const was = await pressed(p, selector);
      await p.press(key);
      await p.waitFor(([s, w]) => document.querySelector(s).getAttribute('aria-pressed') !== w, [selector, was],
        `${selector} pressed by "${key}"`);
    }
    await p.press('Tab');
  }
  assert.equal(await focusedId(), SHARE.slice(1));
  for (const key of ['Enter', ' ']) {
    await standIns(p, 'absent', 'resolve');
    await p.press(key);
    await p.waitFor(() => window.reached.length === 1, null, `Partager pressed by "${key}"`);
  }
  await musicRuns(p, 'the music after Son pressed twice');
}

// The checks above that run on one page one after the other, each named
// for what it shows, in an order where each leaves the page as the next
// expects it. checkReducedMotion needs a page of its own.
export const ONE_PAGE_CHECKS = [
  ['the keyboard reaches and presses each control', checkKeyboard],
  ['Son stops and restarts the music and its beat', checkSoundSwitch],
  ['a hidden page suspends the music', checkHiddenPage],
  ['Animation holds the panel and lets it go', checkAnimationSwitch],
  ['Partager gives the address to the share sheet or the clipboard', checkShare],
  ['the switches work where nothing can be kept', checkStorageRefused],
  ['the choices are kept for the next visit', checkChoicesKept],
];
