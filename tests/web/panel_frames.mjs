// The page's panel at fixed moments, its pixels saved or compared with
// saved ones byte for byte: a change to how the page draws that should
// leave its pictures as they were shows here as a count of differing bytes.
//   DENTOPLEX_ROOT=<clone> [DENTOPLEX_WEB_DIR=<site>] node panel_frames.mjs --save|--compare FOLDER
// Each moment is one RGBA file, bottom row first (as WebGL reads them).
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openPage, webDir } from './browser.mjs';

// Times across the camera's and the lights' swings, beats on and around
// the pulse and outside it, the scroller at its start, mid-text (a
// fraction of a glyph) and far in.
const moments = [
  { time: 0, beat: 0, scroll: 0 },
  { time: 0, beat: 1, scroll: 57.5 },
  { time: 1.3, beat: 0.2, scroll: 57.5 },
  { time: 1.3, beat: -0.3, scroll: 300 },
  { time: 7.9, beat: 0, scroll: 300 },
  { time: 7.9, beat: 0.2, scroll: 0 },
  { time: 33.3, beat: -0.3, scroll: 57.5 },
  { time: 33.3, beat: 2, scroll: 300 },
];
const fileOf = (folder, m) => join(folder, `moment-${m.time}-${m.beat}-${m.scroll}.rgba`);

const [mode, folder] = process.argv.slice(2);
if (!['--save', '--compare'].includes(mode) || !folder) {
  console.error('usage: node panel_frames.mjs --save|--compare FOLDER');
  process.exit(2);
}

// One moment drawn with the clocks left alone, read straight from the
// drawing buffer (the page keeps it).
async function drawMoment(page, m) {
  return Buffer.from(await page.evaluate((moment) => {
    dentoplex.panel.stop();
    dentoplex.cores.panelDrawMoment(moment.time, moment.beat, moment.scroll);
    const canvas = document.getElementById('panel');
    const gl = canvas.getContext('webgl');
    const pixels = new Uint8Array(canvas.width * canvas.height * 4);
    gl.readPixels(0, 0, canvas.width, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return Array.from(pixels);
  }, m));
}

const session = await openPage();
let differing = 0, failed = false;
try {
  if (mode === '--save') mkdirSync(folder, { recursive: true });
  for (const m of moments) {
    const pixels = await drawMoment(session.page, m);
    const file = fileOf(folder, m);
    if (mode === '--save') {
      writeFileSync(file, pixels);
      continue;
    }
    if (!existsSync(file)) {
      console.error(`no saved picture ${file}`);
      failed = true;
      continue;
    }
    const saved = readFileSync(file);
    if (saved.length !== pixels.length) {
      console.error(`${file}: ${saved.length} bytes saved, ${pixels.length} drawn`);
      failed = true;
      continue;
    }
    let here = 0;
    for (let i = 0; i < saved.length; i++) if (saved[i] !== pixels[i]) here++;
    if (here) console.log(`t ${m.time}, beat ${m.beat}, scroll ${m.scroll}: ${here} bytes differ`);
    differing += here;
  }
  if (session.errors.length) {
    console.error(`the page reported: ${session.errors.join('; ')}`);
    failed = true;
  }
} finally {
  await session.close();
}
if (mode === '--save') {
  console.log(`${moments.length} pictures of ${webDir} saved in ${folder}`);
} else {
  console.log(`${moments.length} pictures of ${webDir} compared with ${folder}: ${differing} bytes differ`);
}
process.exit(failed || differing ? 1 : 0);
