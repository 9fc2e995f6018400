// The page without network after one visit (its service worker, sw.js):
// it loads, calculates and plays with the network cut and the server
// gone; a new build, served at the same address, is found at the next
// visit and replaces every file at the one after, never mixing the two.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, test } from 'node:test';
import { dismissOverlay, openPage, waitForPage, webDir } from './browser.mjs';
import { generateExample } from './generate_example.mjs';

// Playwright's watch over the worker's own requests stalls them at times
// (its install then hangs); the server is stopped as well as the network
// cut, so the worker meets no network either.
process.env.PLAYWRIGHT_DISABLE_SERVICE_WORKER_NETWORK = '1';
const root = process.env.DENTOPLEX_ROOT;
const { startServer } = await import(join(root, 'web', 'tools', 'serve.mjs'));
let session, page, folder, server;

// Each test starts from a first visit in a browser profile of its own.
async function firstVisit() {
  session = await openPage({ serviceWorkers: 'allow' });
  page = session.page;
  server = session.server;
}
async function endVisits() {
  if (!session) return;
  await session.close();
  stopServer();
  assert.deepEqual(session.errors, []);
  session = null;
}

before(() => { folder = mkdtempSync(join(tmpdir(), 'dentoplex-offline-')); });
afterEach(endVisits);
after(() => rmSync(folder, { recursive: true, force: true }));

// The build a worker keeps: { version, files }.
const buildOf = (site) => JSON.parse(/^const BUILD = (.*);$/m.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]);

// No more answers from the server, not even on the connections it has open.
function stopServer() {
  server.close();
  server.closeAllConnections();
}

// Until the page's worker (any: the page may be a fresh visit) controls it.
async function controlled() {
  await waitForPage(page, () => navigator.serviceWorker.controller !== null, null, 'the page\'s worker to control it');
}

async function visit() {
  await page.reload();
  await waitForPage(page, () => document.body.dataset.ready === '1', null, 'the page\'s cores to load again');
}

// Until the new build's worker has cached its files and waits. Under
// Playwright a new worker starts only some 60 s after its script came (the
// debugger's hold on new targets), hence the long wait.
async function newBuildWaiting() {
  await page.evaluate(async () => { window.registrationSeen = await navigator.serviceWorker.getRegistration(); });
  await page.waitForFunction(() => registrationSeen.waiting !== null, null, { timeout: 180000 }).catch(async (error) => {
    const states = await page.evaluate(() => ['active', 'waiting', 'installing'].map(
      (role) => `${role}: ${registrationSeen[role]?.state ?? 'none'}`).join(', '));
    throw new Error(`no new build waits (${states}): ${error.message}`);
  });
}

// The page's caches by name, and the SHA-256 of each file as the page
// gets it (through its worker).
async function pageFiles(files) {
  return page.evaluate(async (names) => {
    const hashes = {};
    for (const name of names) {
      const digest = await crypto.subtle.digest('SHA-256', await (await fetch(name)).arrayBuffer());
      hashes[name] = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    }
    return { caches: await caches.keys(), hashes };
  }, files);
}

test('after one visit the page loads, calculates and plays with the network gone', async () => {
  await firstVisit();
  await controlled();
  await session.context.setOffline(true);
  stopServer();
  await visit();
  await dismissOverlay(page);
  const { shown, expected } = await generateExample(page);
  assert.deepEqual(shown, expected);
  await waitForPage(page, () => dentoplex.cores.beatsHeard() > 0, null, 'a beat heard offline');
});

test('a new build replaces every file at the visit after it is found', async () => {
  const old = buildOf(webDir);
  // The second build: the page's own file changed, the worker written anew.
  const site = join(folder, 'second build');
  // The compressed copies, which the server would send in place of the
  // changed files, are left out.
  cpSync(webDir, site, { recursive: true, filter: (file) => !/\.(br|gz)$/.test(file) });
  const index = readFileSync(join(site, 'index.html'), 'utf8');
  writeFileSync(join(site, 'index.html'), index.replace('<head>', '<head>\n<meta name="build" content="second">'));
  execFileSync(process.execPath, [join(root, 'web', 'tools', 'make_offline_worker.mjs'), join(root, 'web', 'page', 'sw.js'), site]);
  const second = buildOf(site);
  assert.notEqual(second.version, old.version);
  assert.deepEqual(second.files, old.files);

  await firstVisit();
  await controlled();
  stopServer();
  ({ server } = await startServer(site, Number(new URL(session.url).port)));
  const marker = () => page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? 'first');

  // The visit that finds the new build still runs the old one, whole.
  await visit();
  assert.equal(await marker(), 'first');
  await newBuildWaiting();
  assert.deepEqual((await pageFiles([])).caches.sort(), [`dentoplex-${old.version}`, `dentoplex-${second.version}`].sort());

  // The next one runs the new build, from its cache alone.
  await visit();
  await controlled();
  assert.equal(await marker(), 'second');
  await session.context.setOffline(true);
  stopServer();
  const kept = await pageFiles(second.files);
  assert.deepEqual(kept.caches, [`dentoplex-${second.version}`]);
  for (const file of second.files) {
    const expected = createHash('sha256').update(readFileSync(join(site, file))).digest('hex');
    assert.equal(kept.hashes[file], expected, `${file} is not the new build's`);
  }
});
