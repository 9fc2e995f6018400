// One page of the built site in any of the three engines, as the checks
// that every engine must pass drive it (engine_checks.mjs). Each engine's
// launcher returns this shape:
//
//   engine              'chromium', 'firefox' or 'webkit'
//   url                 the site's address (http://127.0.0.1:PORT/)
//   evaluate(fn, arg)   runs fn(arg) in the page (arg and the result: JSON)
//                       and resolves with its result; fn may be async
//   waitFor(fn, arg, what[, ms])
//                       resolves with fn(arg)'s first truthy result, polled;
//                       past ms (WAIT_MS unless given) throws an Error that
//                       names `what`, the last result and what the page
//                       saw (seen())
//   click(selector)     a real click on the element (pointer events)
//   type(selector, text) focuses the element and types the text key by key
//   press(key)          one key to the focused element: 'Enter', 'Escape',
//                       'Tab', ' ', or a character
//   goto(path)          loads the site's page at path (e.g. '#d=...'),
//                       then waits for the cores as the launcher did
//   downloads()         the files the page has downloaded so far:
//                       [{name, bytes}] (bytes a Buffer)
//   errors              page errors and CSP violations seen (strings)
//   seen()              a text for failure messages: the page's console,
//                       the panel's state, the engine's WebGL
//   close()             ends the engine and everything it started
//
// The start overlay is left for the check to click away (the first
// gesture starts the music). Launchers take the same options:
// { reducedMotion: true } opens the page with the system asking for
// reduced motion, { withoutFileSystemAccess: true } (the default) takes
// the File System Access API away so that the award goes through the file
// chooser and a download.
import { openPage, waitForPage, whatThePageSaw, WAIT_MS } from './browser.mjs';
import { readdirSync, readFileSync } from 'node:fs';

export { WAIT_MS };

// Chromium's launcher, over Playwright (browser.mjs).
export async function openChromiumPage({ reducedMotion = false, withoutFileSystemAccess = true } = {}) {
  const opened = await openPage({ withoutFileSystemAccess, device: reducedMotion ? { reducedMotion: 'reduce' } : {} });
  const { page } = opened;
  const downloaded = [];
  page.on('download', async (download) => {
    const path = await download.path();
    downloaded.push({ name: download.suggestedFilename(), bytes: readFileSync(path) });
  });
  return {
    engine: 'chromium',
    url: opened.url,
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: async (fn, arg, what, ms = WAIT_MS) => (await waitForPage(page, fn, arg, what, ms)).jsonValue(),
    click: (selector) => page.click(selector),
    type: async (selector, text) => { await page.focus(selector); await page.keyboard.type(text); },
    press: (key) => page.keyboard.press(key),
    goto: async (path) => {
      await page.goto(new URL(path, opened.url).href);
      await waitForPage(page, () => document.body.dataset.ready === '1', null, 'the page\'s cores to load');
    },
    downloads: async () => downloaded.slice(),
    errors: opened.errors,
    seen: () => whatThePageSaw(page),
    close: opened.close,
    page,
  };
}

// For launchers whose engine saves downloads to a folder: the files in
// it, as downloads() gives them.
export function filesIn(folder) {
  return readdirSync(folder).filter((name) => !name.endsWith('.part'))
    .map((name) => ({ name, bytes: readFileSync(`${folder}/${name}`) }));
}

// waitFor for a launcher whose driver has no wait of its own: evaluate(fn,
// arg) every POLL_MS until its result is truthy. `retried(error)` says
// which failures of evaluate to try again (a page between two loads);
// any other ends the wait. The failure names `what`, the last result and
// what the page saw.
export const POLL_MS = 100;
export async function pollPage({ evaluate, seen, retried = () => false }, fn, arg, what, ms = WAIT_MS) {
  const until = Date.now() + ms;
  let last = 'nothing yet';
  for (;;) {
    try {
      const result = await evaluate(fn, arg);
      if (result) return result;
      last = JSON.stringify(result);
    } catch (error) {
      if (!retried(error)) throw new Error(`waiting for ${what}: ${error.message}\n${await seen()}`);
      last = error.message.split('\n')[0];
    }
    if (Date.now() > until) throw new Error(`waited ${ms / 1000} s for ${what}, last ${last}\n${await seen()}`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Run in the page, for failure messages: the panel, the WebGL it gets, the
// music, and the boxes and dialogs open.
export function pageState() {
  const gl = document.createElement('canvas').getContext('webgl');
  const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
  const webgl = `WebGL: ${gl ? `${gl.getParameter(gl.VERSION)}, ${gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)}` : 'none'}`;
  if (typeof dentoplex === 'undefined') return `${location.href}: no page surface (window.dentoplex); ${webgl}`;
  const context = dentoplex.music.context;
  return `${location.href}: panel running ${dentoplex.panel.running}, ${dentoplex.panel.frames} frames; ${webgl}; ` +
    `music: ${context ? context.state : 'no context'}, ${dentoplex.cores.beatsHeard()} beats heard; ` +
    `${dentoplex.modals} boxes or dialogs open: ` +
    [...document.querySelectorAll('.dialog-layer .caption')].map((c) => JSON.stringify(c.textContent)).join(', ');
}
