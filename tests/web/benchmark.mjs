// The browser edition's figures (a benchmark, not a test): load to first
// panel frame on localhost, the page's total transfer size (no compression
// on the local server), and the panel's frame time in headless Chromium
// (software WebGL). Usage: node tests/web/benchmark.mjs [frames]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

process.env.DENTOPLEX_ROOT ||= join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { openPage } = await import('./browser.mjs');
const frames = Number(process.argv[2] || 300);

const runs = [];
for (let run = 0; run < 3; run++) {
  const session = await openPage({ withoutFileSystemAccess: false });
  const { page } = session;
  await page.waitForFunction(() => Panel.firstFrameAt > 0);
  const firstFrame = await page.evaluate(() => Panel.firstFrameAt);
  // The first click brings the music player and its worklet; a dialog the
  // icons not on the main window.
  await page.click('#start-overlay');
  await page.waitForFunction(() => Music.node !== null);
  await page.click('#main-window [data-control="403"]');
  await page.locator('.window.riddle').waitFor();
  await page.locator('.window.riddle .close-box').click();
  // Everything the page fetched, as served (bytes before any compression).
  // Each file once (a repeated icon comes from the cache); the worklet's
  // script is fetched by the audio context, outside the page's list.
  const sizes = await page.evaluate(async () => {
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    const seen = new Map(entries.map((e) => [e.name.replace(location.origin, ''), e.decodedBodySize]));
    const worklet = await fetch('music_worklet.js');
    seen.set('/music_worklet.js', (await worklet.arrayBuffer()).byteLength);
    return [...seen];
  });
  // Frame time: the C++ frame's own cost (draw calls submitted), then the
  // pace the browser keeps (requestAnimationFrame to requestAnimationFrame).
  const timing = await page.evaluate((n) => new Promise((done) => {
    const module = dentoplex.module;
    const draw = module._web_panel_frame;
    const costs = [], stamps = [];
    module._web_panel_frame = (now) => {
      const start = performance.now();
      draw(now);
      costs.push(performance.now() - start);
      stamps.push(start);
      if (costs.length === n) {
        module._web_panel_frame = draw;
        done({ costs, stamps });
      }
    };
  }), frames);
  const sorted = [...timing.costs].sort((a, b) => a - b);
  const span = timing.stamps[timing.stamps.length - 1] - timing.stamps[0];
  runs.push({
    firstFrame,
    total: sizes.reduce((sum, [, size]) => sum + size, 0),
    sizes,
    meanCost: timing.costs.reduce((a, b) => a + b, 0) / timing.costs.length,
    p95Cost: sorted[Math.floor(sorted.length * 0.95)],
    interval: span / (timing.stamps.length - 1),
  });
  await session.close();
}

const last = runs[runs.length - 1];
console.log('Files served (bytes, uncompressed):');
for (const [name, size] of last.sizes) console.log(`  ${String(size).padStart(8)}  ${name}`);
console.log(`Total transfer: ${last.total} bytes (${(last.total / 1048576).toFixed(3)} MiB; goal <= 1 MiB)`);
for (const [i, r] of runs.entries()) {
  console.log(`Run ${i + 1}: load to first frame ${r.firstFrame.toFixed(0)} ms; frame cost mean ${r.meanCost.toFixed(2)} ms, ` +
    `95th percentile ${r.p95Cost.toFixed(2)} ms; frame interval ${r.interval.toFixed(2)} ms (${(1000 / r.interval).toFixed(1)} frames/s)`);
}
