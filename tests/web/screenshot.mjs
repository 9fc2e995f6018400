// Retakes docs/screenshot-web.png: the page in headless Chromium after
// designing the default pair, as the Windows screenshot shows the program;
// and docs/screenshot-phone.png: the same design opened from its link on
// a 390 x 844 phone (two device pixels to a CSS pixel).
// Usage: node tests/web/screenshot.mjs
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
process.env.DENTOPLEX_ROOT ||= root;
const { openPage, control, dismissOverlay } = await import('./browser.mjs');
const { emulate } = await import('./phone_view.mjs');

const session = await openPage();
const { page } = session;
await dismissOverlay(page);
const inputs = { 11: '2.4', 12: '76.5', 13: '3', 14: '1500', 15: '20', 16: '300', 17: '2' };
for (const [id, text] of Object.entries(inputs)) {
  await page.focus(control(id));
  await page.keyboard.type(text);
}
await page.keyboard.press('Enter');
await page.waitForFunction(() => document.querySelector('[data-control="25"]').value === '36');
const link = new URL(page.url()).hash;
// A moment with the logo up and the scroller running.
await page.waitForFunction(() => dentoplex.panel.frames > 150);
await page.locator('#main-window').screenshot({ path: join(root, 'docs', 'screenshot-web.png') });
await session.close();
console.log('docs/screenshot-web.png');

const phone = await openPage({ device: { ...emulate({ width: 390, height: 844 }), deviceScaleFactor: 2 } });
await phone.page.goto(phone.url + link);
await phone.page.waitForFunction(() => document.body.dataset.ready === '1');
await dismissOverlay(phone.page);
await phone.page.waitForFunction(() => document.querySelector('[data-control="25"]').value === '36');
await phone.page.waitForFunction(() => dentoplex.panel.frames > 150);
await phone.page.screenshot({ path: join(root, 'docs', 'screenshot-phone.png') });
await phone.close();
console.log('docs/screenshot-phone.png');
