// Retakes the docs' pictures of the page in headless Chromium:
//   web       docs/screenshot-web.png: the main window after designing the
//             default pair, as the Windows screenshot shows the program
//   phone     docs/screenshot-phone.png: the same design opened from its
//             link on a 390 x 844 phone (two device pixels to a CSS pixel)
//   controls  docs/controls-desktop.png and docs/controls-phone.png: the
//             page's own controls under the window, at 800 pixels across
//             and on that phone, Son switched off and the address just
//             copied by Partager
// Usage: node tests/web/screenshot.mjs [web] [phone] [controls]  (all unless told)
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
process.env.DENTOPLEX_ROOT ||= root;
const { openPage, control, dismissOverlay } = await import('./browser.mjs');
const { emulate } = await import('./phone_view.mjs');

const asked = process.argv.slice(2);
const wanted = (name) => !asked.length || asked.includes(name);
const PHONE = { ...emulate({ width: 390, height: 844 }), deviceScaleFactor: 2 };
const inputs = { 11: '2.4', 12: '76.5', 13: '3', 14: '1500', 15: '20', 16: '300', 17: '2' };
const designed = (page) => page.waitForFunction(() => document.querySelector('[data-control="25"]').value === '36');
// A moment with the logo up and the scroller running.
const moving = (page) => page.waitForFunction(() => dentoplex.panel.frames > 150);

// The default pair designed by typing, on a desktop window; its link.
async function designByTyping() {
  const session = await openPage();
  const { page } = session;
  await dismissOverlay(page);
  for (const [id, text] of Object.entries(inputs)) {
    await page.focus(control(id));
    await page.keyboard.type(text);
  }
  await page.keyboard.press('Enter');
  await designed(page);
  return { session, link: new URL(page.url()).hash };
}

// The same design from its link on the phone.
async function designOnPhone(link) {
  const session = await openPage({ device: PHONE });
  await session.page.goto(session.url + link);
  await session.page.waitForFunction(() => document.body.dataset.ready === '1');
  await dismissOverlay(session.page);
  await designed(session.page);
  return session;
}

// Son off, the address copied, then the part of the page from the panel
// down to the line under the controls.
async function shootControls(session, file) {
  const { page, context, url } = session;
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(url).origin });
  await moving(page);
  await page.click('#sound-control');
  await page.evaluate(() => { delete navigator.share; });
  await page.click('#share-control');
  await page.waitForFunction(() => document.getElementById('page-message').textContent !== '');
  const said = await page.textContent('#page-message');
  if (!said.startsWith('Adresse copiée')) throw new Error(`Partager said "${said}"`);
  const clip = await page.evaluate(() => {
    const win = document.getElementById('main-window').getBoundingClientRect();
    const panel = document.getElementById('panel').getBoundingClientRect();
    const line = document.getElementById('page-message').getBoundingClientRect();
    const x = Math.max(0, win.left - 16), right = Math.min(innerWidth, win.right + 16);
    return { x, y: panel.top - 12, width: right - x, height: line.bottom + 8 - (panel.top - 12) };
  });
  await page.screenshot({ path: join(root, 'docs', file), clip });
  console.log(`docs/${file}`);
}

const { session, link } = await designByTyping();
try {
  if (wanted('web')) {
    await moving(session.page);
    await session.page.locator('#main-window').screenshot({ path: join(root, 'docs', 'screenshot-web.png') });
    console.log('docs/screenshot-web.png');
  }
  if (wanted('controls')) await shootControls(session, 'controls-desktop.png');
} finally {
  await session.close();
}

if (wanted('phone') || wanted('controls')) {
  const phone = await designOnPhone(link);
  try {
    if (wanted('phone')) {
      await moving(phone.page);
      await phone.page.screenshot({ path: join(root, 'docs', 'screenshot-phone.png') });
      console.log('docs/screenshot-phone.png');
    }
    if (wanted('controls')) await shootControls(phone, 'controls-phone.png');
  } finally {
    await phone.close();
  }
}
