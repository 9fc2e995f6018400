// What every browser test needs: the built page served on a free port of
// 127.0.0.1, Debian's Chromium headless with a fresh profile (Playwright's
// driver only: nothing is downloaded), WebGL on the software renderer, and
// the native helpers that say what the Windows edition does.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const root = process.env.DENTOPLEX_ROOT;
export const webDir = process.env.DENTOPLEX_WEB_DIR || join(root, 'build', 'web', 'site');
const { startServer } = await import(join(root, 'web', 'tools', 'serve.mjs'));

export const CHROMIUM = process.env.DENTOPLEX_CHROMIUM || '/usr/bin/chromium';

// WebGL on the software renderer (SwiftShader through ANGLE) and nothing
// else. Chromium drops WebGL for the rest of a browser's life when its GPU
// process fails to start or is killed: on a machine running eight tests on
// two cores, a GPU thread can stall past the watchdog's ten seconds, and
// /dev/shm may be small. So no watchdog, no limit on GPU process restarts,
// shared memory in /tmp.
const SOFTWARE_WEBGL = ['--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-gpu-watchdog', '--disable-gpu-process-crash-limit', '--disable-dev-shm-usage'];

// Chromium's environment: the tests' own, less the display. Headless
// Chromium needs none, yet still opens the one DISPLAY names, and a
// display that is not there takes WebGL away. Chromium names downloaded
// files in the locale's character set: under the POSIX locale (a bare CI
// environment) "Zoé" would save as "download". A UTF-8 locale, as on any
// desktop.
function chromiumEnvironment() {
  const env = { ...process.env, LC_ALL: 'C.UTF-8' };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  return env;
}

export function helper(...args) {
  return execFileSync(process.env.DENTOPLEX_WEB_HELPER, args, { encoding: 'utf8' });
}

// Opens the page and waits until the program's cores are loaded. With
// `music: false` the start overlay is dismissed by a click before
// anything else; the page's File System Access API can be taken away so
// that the award goes through the file chooser and a download. `device`
// takes Playwright's emulation options (viewport, isMobile, hasTouch,
// deviceScaleFactor) in place of the desktop window; `args` are more
// Chromium switches; `panel: false` for a page that runs without it;
// `serviceWorkers: 'allow'` for the page's offline worker to run.
export async function openPage({ withoutFileSystemAccess = true, device = {}, args = [], panel = true,
  serviceWorkers = 'block' } = {}) {
  if (!existsSync(join(webDir, 'index.html'))) throw new Error(`no page in ${webDir}: run tools/build.sh web`);
  const { server, url } = await startServer(webDir, 0);
  const profile = mkdtempSync(join(tmpdir(), 'dentoplex-chromium-'));
  const downloads = mkdtempSync(join(tmpdir(), 'dentoplex-downloads-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    acceptDownloads: true,
    downloadsPath: downloads,
    env: chromiumEnvironment(),
    // The offline worker installs (fetching every file again) while a test
    // runs: only the offline tests, which are about it, let it.
    serviceWorkers,
    viewport: { width: 800, height: 760 },
    ...device,
    args: ['--no-sandbox', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...SOFTWARE_WEBGL, '--autoplay-policy=user-gesture-required', ...args],
  });
  if (withoutFileSystemAccess) {
    await context.addInitScript(() => { delete window.showSaveFilePicker; delete window.showOpenFilePicker; });
  }
  const page = context.pages()[0] || (await context.newPage());
  // A loaded machine (eight tests on two cores) can take many seconds for
  // what takes one alone; a wait still ends as soon as its condition holds.
  page.setDefaultTimeout(WAIT_MS);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // A Content-Security-Policy violation fails a test as a page error does.
  await page.exposeFunction('reportPolicyViolation', (text) => errors.push(text));
  await page.addInitScript(() => document.addEventListener('securitypolicyviolation', (e) => reportPolicyViolation(
    `CSP violation: ${e.effectiveDirective} refused ${e.blockedURI || 'inline code'} at ${e.sourceFile}:${e.lineNumber}`)));
  const lines = [];
  consoleOf.set(page, lines);
  page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
  await page.goto(url);
  await waitForPage(page, () => document.body.dataset.ready === '1', null, 'the page\'s cores to load');
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(downloads, { recursive: true, force: true });
  };
  // Tests that look at the panel (`panel`, all but the page's own without
  // WebGL) need it running: say at once when it did not start, and why.
  if (panel && !(await page.evaluate(() => dentoplex.panel.running))) {
    const seen = await whatThePageSaw(page);
    await close();
    throw new Error(`the panel did not start\n${seen}`);
  }
  return { page, url, errors, close, context, server };
}

export const WAIT_MS = 90_000;
const consoleOf = new WeakMap();

// What the page and Chromium say when a wait fails: the page's console,
// the panel's state, the WebGL the page gets, and chrome://gpu's verdict
// on WebGL with the problems it lists.
export async function whatThePageSaw(page) {
  const lines = consoleOf.get(page) || [];
  const state = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    const gl = canvas.getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    const panel = typeof dentoplex === 'undefined' ? 'no page surface (window.dentoplex)'
      : `panel running ${dentoplex.panel.running}, ${dentoplex.panel.frames} frames`;
    return `${panel}; WebGL: ${gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'none'}`;
  }).catch((error) => `page not readable (${error.message.split('\n')[0]})`);
  let gpu = 'chrome://gpu not readable';
  const status = await page.context().newPage();
  try {
    await status.goto('chrome://gpu');
    gpu = await status.waitForFunction(() => {
      const view = document.querySelector('info-view');
      const items = view && view.shadowRoot ? Array.from(view.shadowRoot.querySelectorAll('li')) : [];
      const text = items.map((item) => item.innerText).filter((t) => /WebGL|GPU process|Problem|crash|disabled/i.test(t));
      return text.length ? text.slice(0, 12).join('; ') : false;
    }, null, { timeout: 10_000 }).then((handle) => handle.jsonValue());
  } catch (error) {
    gpu += ` (${error.message.split('\n')[0]})`;
  } finally {
    await status.close().catch(() => {});
  }
  return `${state}\nchrome://gpu: ${gpu}\nconsole (${lines.length} lines):\n  ${lines.slice(-30).join('\n  ')}`;
}

// page.waitForFunction, whose failure says what it waited for and what
// the page saw meanwhile.
export async function waitForPage(page, condition, arg, what, timeout = WAIT_MS) {
  try {
    return await page.waitForFunction(condition, arg, { timeout });
  } catch (error) {
    throw new Error(`waited ${timeout / 1000} s for ${what}: ${error.message.split('\n')[0]}\n${await whatThePageSaw(page)}`);
  }
}

// Clicks the start overlay away (this starts the music).
export async function dismissOverlay(page) {
  await page.click('#start-overlay');
  await page.waitForSelector('#start-overlay', { state: 'hidden' });
}

export const control = (id) => `#main-window [data-control="${id}"]`;

// The open message box's caption and text, once there is one.
export async function readMessageBox(page) {
  const box = page.locator('.message-box').last();
  await box.waitFor();
  return { caption: await box.locator('.caption').textContent(), text: await box.locator('.text').textContent() };
}

export async function closeMessageBox(page, key = 'Enter') {
  const count = await page.locator('.message-box').count();
  await page.keyboard.press(key);
  await page.waitForFunction((n) => document.querySelectorAll('.message-box').length === n - 1, count);
}
