// WebKit's launcher (the shape in engine_page.mjs): Debian's WebKitGTK
// MiniBrowser driven by WebKitWebDriver over classic WebDriver
// (WebdriverIO), in a private Xvfb (WebGL wants a real window) with a
// private PulseAudio null sink (WebKitGTK plays through GStreamer's
// pulsesink), and a private HOME whose GTK settings and XDG user folders
// give reduced motion and the downloads' folder.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { remote } from 'webdriverio';
import { filesIn, pageState, pollPage, POLL_MS, WAIT_MS } from '../engine_page.mjs';
import { webDir } from '../browser.mjs';
import { startSoundServer } from './sound_server.mjs';
import { startXvfb } from './xvfb.mjs';

const root = process.env.DENTOPLEX_ROOT;
const { startServer } = await import(join(root, 'web', 'tools', 'serve.mjs'));

export const WEBKIT_DRIVER = process.env.DENTOPLEX_WEBKIT_DRIVER || 'WebKitWebDriver';
export const MINIBROWSER = process.env.DENTOPLEX_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The page's viewport, as Chromium's (browser.mjs).
const VIEWPORT = { width: 800, height: 760 };

// WebDriver's names of the keys press() takes.
const KEYS = { Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Backspace: '\uE003', ' ': ' ' };
const keyOf = (key) => {
  if (KEYS[key]) return KEYS[key];
  if ([...key].length !== 1) throw new Error(`press: no WebDriver key for "${key}"`);
  return key;
};

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The private HOME: GTK's settings (WebKitGTK answers
// prefers-reduced-motion from gtk-enable-animations) and the XDG
// downloads folder, where WebKitGTK saves what the page downloads.
function makeHome(reducedMotion) {
  const home = mkdtempSync(join(tmpdir(), 'dentoplex-webkit-'));
  const folders = {
    home,
    config: join(home, 'config'), data: join(home, 'data'), cache: join(home, 'cache'),
    runtime: join(home, 'runtime'), downloads: join(home, 'downloads'),
  };
  for (const folder of Object.values(folders)) mkdirSync(folder, { recursive: true, mode: 0o700 });
  const settings = `[Settings]\ngtk-enable-animations=${reducedMotion ? 'false' : 'true'}\n`;
  for (const gtk of ['gtk-3.0', 'gtk-4.0']) {
    mkdirSync(join(folders.config, gtk));
    writeFileSync(join(folders.config, gtk, 'settings.ini'), settings);
  }
  writeFileSync(join(folders.config, 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${folders.downloads}"\n`);
  return folders;
}

// Classic WebDriver has no script that runs before the page's own, so the
// listeners for page errors and policy violations go in right after each
// load, and what happened before then is not seen here: WebKit neither
// hands CSP reports to a ReportingObserver nor, for a browser under
// automation, writes its console to stdout. A page that failed that early
// never becomes ready, which the launcher reports; the same page's early
// errors and violations are Chromium's suites' to catch.
function watchPage() {
  if (window.engineWatch) return;
  const watch = { errors: [], console: [] };
  document.addEventListener('securitypolicyviolation', (e) => watch.errors.push(
    `CSP violation: ${e.effectiveDirective} refused ${e.blockedURI || 'inline code'} at ${e.sourceFile}:${e.lineNumber}`));
  addEventListener('error', (e) => watch.errors.push(`${e.message} at ${e.filename}:${e.lineno}`));
  addEventListener('unhandledrejection', (e) => watch.errors.push(`unhandled rejection: ${e.reason && e.reason.stack || e.reason}`));
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type];
    console[type] = (...args) => {
      watch.console.push(`${type}: ${args.map(String).join(' ')}`.slice(0, 500));
      if (watch.console.length > 200) watch.console.shift();
      original.apply(console, args);
    };
  }
  // The errors seen since the last call.
  watch.take = () => watch.errors.splice(0);
  Object.defineProperty(window, 'engineWatch', { value: watch });
}

// One script for executeAsyncScript: fn(arg), awaited, with the page's
// new errors. fn's source goes in the script's text, which WebDriver runs
// outside the page's policy (the page allows no eval).
function scriptFor(fn) {
  return `const arg = arguments[0], done = arguments[arguments.length - 1];
    const errors = () => window.engineWatch ? window.engineWatch.take() : [];
    Promise.resolve().then(() => (${fn})(arg)).then(
      (value) => done({ value, undefined: value === undefined, errors: errors() }),
      (error) => done({ thrown: String(error && error.stack || error), errors: errors() }));`;
}

// What went wrong where the page can tell: thrown by fn in the page.
class PageError extends Error {}

// WebDriver errors after which a click is tried again: the element is not
// there yet, is covered, or was replaced.
const NOT_YET = /no such element|not interactable|click intercepted|stale element/i;

export async function openWebKitPage({ reducedMotion = false, withoutFileSystemAccess = true } = {}) {
  const started = [];  // what close() ends, last first
  const close = async () => {
    for (const end of started.splice(0).reverse()) await end().catch(() => {});
  };
  try {
    return await open({ reducedMotion, withoutFileSystemAccess }, started, close);
  } catch (error) {
    await close();
    throw error;
  }
}

async function open({ reducedMotion, withoutFileSystemAccess }, started, close) {
  const folders = makeHome(reducedMotion);
  started.push(async () => rmSync(folders.home, { recursive: true, force: true }));
  const { server, url } = await startServer(webDir, 0);
  started.push(async () => server.close());
  const display = await startXvfb();
  started.push(display.stop);
  const sound = await startSoundServer();
  started.push(sound.stop);

  // What the driver, MiniBrowser and WebKit's processes print.
  const output = [];
  const keep = (chunk) => {
    output.push(...String(chunk).split('\n').filter(Boolean));
    output.splice(0, Math.max(0, output.length - 200));
  };
  const port = await freePort();
  const env = {
    ...process.env, ...sound.env,
    DISPLAY: display.display,
    HOME: folders.home,
    XDG_CONFIG_HOME: folders.config, XDG_DATA_HOME: folders.data, XDG_CACHE_HOME: folders.cache,
    XDG_RUNTIME_DIR: folders.runtime,
    // File names as a desktop's: under the POSIX locale "Zoé" would not
    // survive the trip to the disk.
    LC_ALL: 'C.UTF-8',
    // No accessibility bus or session bus: nothing here answers them.
    NO_AT_BRIDGE: '1', GTK_A11Y: 'none', DBUS_SESSION_BUS_ADDRESS: 'disabled:',
  };
  delete env.WAYLAND_DISPLAY;
  // Its own process group, so that close() ends the browser and WebKit's
  // processes with it.
  const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, '--host=127.0.0.1'], { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  driver.stdout.on('data', keep);
  driver.stderr.on('data', keep);
  const driverExited = new Promise((resolve) => driver.once('exit', (code, signal) => resolve(signal || code)));
  let spawnError = null;
  driver.once('error', (error) => { spawnError = error; });
  started.push(() => endGroup(driver, driverExited));
  await driverAnswers(port, driver, () => spawnError, output);

  const browser = await remote({
    // Silent: a refused click is tried again here, and failures say what
    // they saw; WebdriverIO's own log would repeat every refusal.
    hostname: '127.0.0.1', port, logLevel: 'silent',
    connectionRetryTimeout: WAIT_MS, connectionRetryCount: 1,
    capabilities: {
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {
        binary: MINIBROWSER,
        // Sound only after a gesture, as Chromium's tests run it.
        args: ['--automation', '--media-playback-requires-user-gesture=true'],
      },
      'wdio:enforceWebDriverClassic': true,
    },
  });
  started.push(() => withTimeout(browser.deleteSession(), 30_000, 'the WebDriver session to end'));
  await browser.setTimeouts(undefined, 2 * WAIT_MS, 2 * WAIT_MS);

  const errors = [];
  const evaluate = async (fn, arg) => {
    const out = await browser.executeAsyncScript(scriptFor(fn), [arg === undefined ? null : arg]);
    errors.push(...out.errors);
    if ('thrown' in out) throw new PageError(`the page threw: ${out.thrown}`);
    return out.undefined ? undefined : out.value;
  };
  const seen = () => whatWebKitSaw(evaluate, output);
  // A driver's error (not the page's own) comes between two pages: tried again.
  const waitFor = (fn, arg, what, ms) =>
    pollPage({ evaluate, seen, retried: (error) => !(error instanceof PageError) }, fn, arg, what, ms);
  const ready = async () => {
    await waitFor(() => document.readyState !== 'loading', undefined, 'the page to load');
    await evaluate(watchPage);
    // WebKit has no File System Access API; were it there, it would go
    // before the first award asks for it.
    if (withoutFileSystemAccess) await evaluate(() => { delete window.showSaveFilePicker; delete window.showOpenFilePicker; });
    await waitFor(() => document.body.dataset.ready === '1', undefined, 'the page\'s cores to load');
  };
  const goto = async (path) => {
    await browser.navigateTo(new URL(path, url).href);
    await ready();
  };
  const press = (keys) => browser.performActions([{
    type: 'key', id: 'keyboard', actions: keys.flatMap((key) => [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }]),
  }]).then(() => browser.releaseActions());

  await fitViewport(browser, evaluate);
  await goto('');
  const motion = await evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches);
  if (motion !== reducedMotion) throw new Error(`prefers-reduced-motion is ${motion}, asked for ${reducedMotion}\n${await seen()}`);
  if (!(await evaluate(() => dentoplex.panel.running))) throw new Error(`the panel did not start\n${await seen()}`);

  return {
    engine: 'webkit',
    url,
    evaluate,
    waitFor,
    click: async (selector) => {
      const until = Date.now() + WAIT_MS;
      for (;;) {
        try {
          const element = await browser.findElement('css selector', selector);
          if (element.error) throw new Error(`${element.error}: ${element.message}`);
          await browser.elementClick(Object.values(element)[0]);
          return;
        } catch (error) {
          if (!NOT_YET.test(error.message)) throw error;
          if (Date.now() > until) throw new Error(`could not click ${selector}: ${error.message.split('\n')[0]}\n${await seen()}`);
        }
        await new Promise((resolve) => setTimeout(resolve, POLL_MS));
      }
    },
    type: async (selector, text) => {
      await evaluate((s) => document.querySelector(s).focus(), selector);
      await press([...text]);
    },
    press: (key) => press([keyOf(key)]),
    goto,
    downloads: async () => filesIn(folders.downloads).filter(({ name }) => !name.endsWith('.wkdownload')),
    errors,
    seen,
    // The page's last errors are read before the browser goes.
    close: async () => {
      await evaluate(() => 0).catch(() => {});
      await close();
    },
    browser,
    downloadFolder: folders.downloads,
  };
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`no end of ${what} after ${ms / 1000} s`)), ms);
  })]).finally(() => clearTimeout(timer));
}

// Until WebKitWebDriver answers on its port; says why when it does not.
async function driverAnswers(port, driver, spawnError, output) {
  const until = Date.now() + WAIT_MS;
  for (;;) {
    if (spawnError()) throw new Error(`${WEBKIT_DRIVER} did not start: ${spawnError().message}`);
    if (driver.exitCode !== null || driver.signalCode !== null) {
      throw new Error(`${WEBKIT_DRIVER} exited (${driver.signalCode || driver.exitCode}):\n  ${output.join('\n  ')}`);
    }
    const status = await fetch(`http://127.0.0.1:${port}/status`).then((r) => r.ok, () => false);
    if (status) return;
    if (Date.now() > until) throw new Error(`${WEBKIT_DRIVER} did not answer on port ${port} in ${WAIT_MS / 1000} s`);
    await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  }
}

// Ends the driver's process group (the driver, MiniBrowser and WebKit's
// processes), asking first, then forcing, until none is left.
async function endGroup(driver, exited) {
  const alive = () => { try { process.kill(-driver.pid, 0); return true; } catch { return false; } };
  const signal = (name) => { try { process.kill(-driver.pid, name); } catch { /* gone */ } };
  signal('SIGTERM');
  const until = Date.now() + 10_000;
  while (alive() && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, POLL_MS));
  if (alive()) signal('SIGKILL');
  await exited;
  while (alive()) await new Promise((resolve) => setTimeout(resolve, POLL_MS));
}

// The window sized so that the page's viewport is Chromium's: the window
// has MiniBrowser's tool bar above the page.
async function fitViewport(browser, evaluate) {
  await browser.setWindowRect(0, 0, VIEWPORT.width, VIEWPORT.height);
  const inner = await evaluate(() => [innerWidth, innerHeight]);
  if (inner[0] !== VIEWPORT.width || inner[1] !== VIEWPORT.height) {
    await browser.setWindowRect(0, 0, 2 * VIEWPORT.width - inner[0], 2 * VIEWPORT.height - inner[1]);
  }
}

// For failure messages: the panel, the music, WebGL, the page's console
// since the listeners went in, and what the driver and browser printed.
async function whatWebKitSaw(evaluate, output) {
  const readable = (error) => `page not readable (${error.message.split('\n')[0]})`;
  const state = await evaluate(pageState).catch(readable);
  const lines = await evaluate(() => (window.engineWatch ? window.engineWatch.console.slice(-30)
    : ['(no listeners in this page)'])).catch((error) => [readable(error)]);
  return `${state}\npage console (${lines.length} lines):\n  ${lines.join('\n  ')}` +
    `\ndriver and browser output (last ${Math.min(output.length, 40)} lines):\n  ${output.slice(-40).join('\n  ')}`;
}
