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
const webDir = process.env.DENTOPLEX_WEB_DIR || join(root, 'build', 'web');
const { startServer } = await import(join(root, 'web', 'serve.mjs'));

export const CHROMIUM = process.env.DENTOPLEX_CHROMIUM || '/usr/bin/chromium';

export function helper(...args) {
  return execFileSync(process.env.DENTOPLEX_WEB_HELPER, args, { encoding: 'utf8' });
}

// Opens the page and waits until the program's cores are loaded. With
// `music: false` the start overlay is dismissed by a click before
// anything else; the page's File System Access API can be taken away so
// that the award goes through the file chooser and a download.
export async function openPage({ withoutFileSystemAccess = true } = {}) {
  if (!existsSync(join(webDir, 'index.html'))) throw new Error(`no page in ${webDir}: run tools/build-web.sh`);
  const { server, url } = await startServer(webDir, 0);
  const profile = mkdtempSync(join(tmpdir(), 'dentoplex-chromium-'));
  const downloads = mkdtempSync(join(tmpdir(), 'dentoplex-downloads-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    acceptDownloads: true,
    downloadsPath: downloads,
    viewport: { width: 800, height: 760 },
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required'],
  });
  if (withoutFileSystemAccess) {
    await context.addInitScript(() => { delete window.showSaveFilePicker; delete window.showOpenFilePicker; });
  }
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // A Content-Security-Policy violation fails a test as a page error does.
  await page.exposeFunction('reportPolicyViolation', (text) => errors.push(text));
  await page.addInitScript(() => document.addEventListener('securitypolicyviolation', (e) => reportPolicyViolation(
    `CSP violation: ${e.effectiveDirective} refused ${e.blockedURI || 'inline code'} at ${e.sourceFile}:${e.lineNumber}`)));
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === '1');
  const close = async () => {
    await context.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
    rmSync(downloads, { recursive: true, force: true });
  };
  return { page, url, errors, close };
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
