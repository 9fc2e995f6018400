// Firefox's launcher of the page (the shape in ../engine_page.mjs):
// Debian's Firefox ESR driven by Puppeteer's core over WebDriver BiDi,
// a fresh profile, on a private Xvfb (headless Firefox gets no WebGL on a
// machine without a GPU; under X it draws on llvmpipe) with a private
// PulseAudio null sink (without a sound server its AudioContext never
// runs). The page is served by web/tools/serve.mjs on a free port.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { WAIT_MS, webDir } from '../browser.mjs';
import { filesIn, pageState, pollPage } from '../engine_page.mjs';
import { startSoundServer } from './sound_server.mjs';
import { startXvfb } from './xvfb.mjs';

const { startServer } = await import(join(process.env.DENTOPLEX_ROOT, 'web', 'tools', 'serve.mjs'));

export const FIREFOX = process.env.DENTOPLEX_FIREFOX || '/usr/bin/firefox-esr';

// On top of the quiet profile Puppeteer writes: nothing asked of a
// network the machine may not have, audio as a visitor gets it (sound
// only after a gesture), downloads straight into `downloads`.
function preferences({ downloads, reducedMotion, serviceWorkers }) {
  return {
    'app.update.disabledForTesting': true,
    'app.normandy.enabled': false,
    'browser.aboutwelcome.enabled': false,
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.newtabpage.enabled': false,
    'browser.region.update.enabled': false,
    'browser.search.update': false,
    'browser.safebrowsing.update.enabled': false,
    'browser.topsites.contile.enabled': false,
    'datareporting.healthreport.uploadEnabled': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.enabled': false,
    'toolkit.telemetry.unified': false,
    'extensions.update.enabled': false,
    'extensions.getAddons.cache.enabled': false,
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'network.dns.disablePrefetch': true,
    'network.prefetch-next': false,
    'network.http.speculative-parallel-limit': 0,
    'services.settings.server': 'http://127.0.0.1:9/',
    'media.autoplay.default': 1,
    'media.autoplay.block-webaudio': true,
    'media.autoplay.blocking_policy': 0,
    'webgl.force-enabled': true,
    'browser.download.folderList': 2,
    'browser.download.dir': downloads,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.download.start_downloads_in_tmp_dir': false,
    'browser.download.alwaysOpenPanel': false,
    'browser.download.manager.addToRecentDocs': false,
    'dom.serviceWorkers.enabled': serviceWorkers === 'allow',
    ...(reducedMotion ? { 'ui.prefersReducedMotion': 1 } : {}),
  };
}

// Runs in every document before the page's scripts: CSP violations go to
// the tests, and the File System Access API (which Firefox lacks anyway)
// is taken away when asked, as in the other engines.
function preload(withoutFileSystemAccess) {
  if (withoutFileSystemAccess) { delete window.showSaveFilePicker; delete window.showOpenFilePicker; }
  document.addEventListener('securitypolicyviolation', (e) => window.reportPolicyViolation(
    `CSP violation: ${e.effectiveDirective} refused ${e.blockedURI || 'inline code'} at ${e.sourceFile}:${e.lineNumber}`));
}

// What the page says for a failure message: its console, the panel, the
// WebGL it gets and the music's state.
async function whatFirefoxSaw(page, lines) {
  const state = await Promise.race([
    page.evaluate(pageState),
    new Promise((resolve) => setTimeout(resolve, 10_000, 'no answer from the page in 10 s')),
  ]).catch((error) => `page not readable (${error.message.split('\n')[0]})`);
  return `${state}\nconsole (${lines.length} lines):\n  ${lines.slice(-30).join('\n  ')}`;
}

export async function openFirefoxPage({ reducedMotion = false, withoutFileSystemAccess = true, serviceWorkers = 'block' } = {}) {
  if (!existsSync(join(webDir, 'index.html'))) throw new Error(`no page in ${webDir}: run tools/build.sh web`);
  const ends = [];  // what close() ends, last started first
  const close = async () => {
    const errors = [];
    for (const end of ends.reverse()) await end().catch((error) => errors.push(error));
    ends.length = 0;
    if (errors.length) throw errors[0];
  };
  try {
    const { server, url } = await startServer(webDir, 0);
    ends.push(() => new Promise((resolve) => server.close(resolve)));
    const downloads = mkdtempSync(join(tmpdir(), 'dentoplex-downloads-'));
    ends.push(async () => rmSync(downloads, { recursive: true, force: true }));
    const xvfb = await startXvfb();
    ends.push(xvfb.stop);
    const sound = await startSoundServer();
    ends.push(sound.stop);

    const env = { ...process.env, DISPLAY: xvfb.display, ...sound.env, MOZ_CRASHREPORTER_DISABLE: '1' };
    delete env.WAYLAND_DISPLAY;
    delete env.MOZ_HEADLESS;
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: false,
      env,
      defaultViewport: { width: 800, height: 760 },
      extraPrefsFirefox: preferences({ downloads, reducedMotion, serviceWorkers }),
      protocolTimeout: 2 * WAIT_MS,
    });
    ends.push(() => browser.close());

    const page = (await browser.pages())[0] || (await browser.newPage());
    page.setDefaultTimeout(WAIT_MS);
    const errors = [];
    const lines = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
    await page.exposeFunction('reportPolicyViolation', (text) => { errors.push(text); });
    await page.evaluateOnNewDocument(preload, withoutFileSystemAccess);

    const seen = () => whatFirefoxSaw(page, lines);
    const waitFor = (fn, arg, what, ms) => pollPage({ evaluate: (f, a) => page.evaluate(f, a), seen }, fn, arg, what, ms);
    const goto = async (path) => {
      await page.goto(new URL(path, url).href);
      await waitFor(() => document.body.dataset.ready === '1', null, 'the page\'s cores to load');
    };
    await goto('');
    return {
      engine: 'firefox',
      url,
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      waitFor,
      click: (selector) => page.click(selector),
      type: async (selector, text) => { await page.focus(selector); await page.keyboard.type(text); },
      press: (key) => page.keyboard.press(key),
      goto,
      downloads: async () => filesIn(downloads),
      errors,
      seen,
      close,
      page,
      browser,
      processes: { xvfb: xvfb.pid, sound: sound.pid, browser: browser.process()?.pid },
    };
  } catch (error) {
    await close().catch(() => {});
    throw error;
  }
}
