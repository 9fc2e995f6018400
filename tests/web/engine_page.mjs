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
