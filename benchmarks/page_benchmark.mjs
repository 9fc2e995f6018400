// The browser edition's figures (a benchmark, not a test): load to first
// panel frame on localhost, the bytes a full visit moves on the wire, and
// the panel's frame time in headless Chromium (software WebGL).
// Usage: node benchmarks/page_benchmark.mjs [frames] [--identity]
//   --identity   asks for every file uncompressed (the figure without the
//                build's Brotli and gzip copies)
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

process.env.DENTOPLEX_ROOT ||= join(dirname(fileURLToPath(import.meta.url)), '..');
const { openPage } = await import('../tests/web/browser.mjs');
const args = process.argv.slice(2);
const identity = args.includes('--identity');
const frames = Number(args.find((a) => !a.startsWith('--')) || 300);
const GOAL = 150000;

// Chromium's own count of each response: bytes received for it (headers
// and body as they came, compressed or not), and its body once decoded.
function watchNetwork(cdp) {
  const requests = new Map();
  cdp.on('Network.requestWillBeSent', ({ requestId, request }) => {
    requests.set(requestId, { url: request.url, wire: 0, decoded: 0, encoding: '', done: false });
  });
  cdp.on('Network.responseReceived', ({ requestId, response }) => {
    const entry = requests.get(requestId);
    if (entry) entry.encoding = response.headers['Content-Encoding'] || response.headers['content-encoding'] || '';
  });
  cdp.on('Network.dataReceived', ({ requestId, dataLength }) => {
    const entry = requests.get(requestId);
    if (entry) entry.decoded += dataLength;
  });
  cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    const entry = requests.get(requestId);
    if (entry) Object.assign(entry, { wire: encodedDataLength, done: true });
  });
  cdp.on('Network.loadingFailed', ({ requestId }) => {
    const entry = requests.get(requestId);
    if (entry) entry.done = true;
  });
  return requests;
}

const runs = [];
for (let run = 0; run < 3; run++) {
  const session = await openPage({ withoutFileSystemAccess: false });
  const { page, url } = session;
  // The visit is made again from an empty cache, past any service worker,
  // with Chromium counting from the first request.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.clearBrowserCache');
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  if (identity) await cdp.send('Network.setExtraHTTPHeaders', { headers: { 'Accept-Encoding': 'identity' } });
  const requests = watchNetwork(cdp);
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.ready === '1');
  await page.waitForFunction(() => dentoplex.panel.firstFrameAt > 0);
  const firstFrame = await page.evaluate(() => dentoplex.panel.firstFrameAt);
  // The first click brings the music player and its worklet; a dialog the
  // icons not on the main window.
  await page.click('#start-overlay');
  await page.waitForFunction(() => dentoplex.music.node !== null);
  await page.click('#main-window [data-control="403"]');
  await page.locator('.window.riddle').waitFor();
  await page.locator('.window.riddle .close-box').click();
  // The audio context fetches the worklet's script where Chromium's page
  // count does not see it: the page fetches it once more, uncached, in its
  // place.
  await page.evaluate(() => fetch('music_worklet.js', { cache: 'no-store' }).then((r) => r.arrayBuffer()));
  const waitStart = Date.now();
  while ([...requests.values()].some((r) => !r.done)) {
    if (Date.now() - waitStart > 60000) {
      throw new Error(`requests still open after 60 s: ${[...requests.values()].filter((r) => !r.done).map((r) => r.url)}`);
    }
    await new Promise((wake) => setTimeout(wake, 100));
  }
  const sizes = [...requests.values()].filter((r) => r.url.startsWith(url))
    .map((r) => ({ ...r, name: `/${r.url.slice(url.length)}` }));
  // Frame time: the C++ frame's own cost (draw calls submitted), then the
  // pace the browser keeps (requestAnimationFrame to requestAnimationFrame).
  // The panel's own loop gives way to one that times each frame it draws,
  // on the panel's clock, as the panel's loop draws them.
  const timing = await page.evaluate((n) => new Promise((done) => {
    const { panel, cores } = dentoplex;
    panel.stop();
    const costs = [], stamps = [];
    const frame = () => {
      const start = performance.now();
      cores.panelFrame(panel.now());
      costs.push(performance.now() - start);
      stamps.push(start);
      if (costs.length === n) done({ costs, stamps });
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }), frames);
  const sorted = [...timing.costs].sort((a, b) => a - b);
  const span = timing.stamps[timing.stamps.length - 1] - timing.stamps[0];
  runs.push({
    firstFrame,
    wire: sizes.reduce((sum, r) => sum + r.wire, 0),
    decoded: sizes.reduce((sum, r) => sum + r.decoded, 0),
    sizes,
    meanCost: timing.costs.reduce((a, b) => a + b, 0) / timing.costs.length,
    p95Cost: sorted[Math.floor(sorted.length * 0.95)],
    interval: span / (timing.stamps.length - 1),
  });
  await session.close();
}

const last = runs[runs.length - 1];
console.log(`Responses of a full visit (${identity ? 'uncompressed, as asked' : 'as a browser gets them'}):`);
console.log('      wire   decoded  encoding  file');
for (const r of last.sizes) {
  console.log(`  ${String(r.wire).padStart(8)}  ${String(r.decoded).padStart(8)}  ${(r.encoding || '-').padEnd(8)}  ${r.name}`);
}
console.log(`On the wire: ${last.wire} bytes (${(last.wire / 1000).toFixed(0)} KB) in ${last.sizes.length} responses; ` +
  `${last.decoded} bytes decoded; goal <= ${GOAL / 1000} KB on the wire` + (last.wire <= GOAL ? ' (met)' : ' (NOT met)'));
for (const [i, r] of runs.entries()) {
  console.log(`Run ${i + 1}: load to first frame ${r.firstFrame.toFixed(0)} ms; frame cost mean ${r.meanCost.toFixed(2)} ms, ` +
    `95th percentile ${r.p95Cost.toFixed(2)} ms; frame interval ${r.interval.toFixed(2)} ms (${(1000 / r.interval).toFixed(1)} frames/s)`);
}
