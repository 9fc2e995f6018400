// Prints how the built page lies on a desktop window and on phones and a
// tablet (Chromium's emulation): layout width and zoom, the main window's
// and the panel's edges, the smallest text as shown, the load's layout
// shift, and the accessibility checker's findings on the form.
// Usage: node tests/web/layout_figures.mjs
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
process.env.DENTOPLEX_ROOT ||= root;
const { openPage } = await import('./browser.mjs');
const { PHONES, axeViolations, emulate, measureView } = await import('./phone_view.mjs');

const views = [{ name: 'desktop 800 x 760', device: {} }, ...PHONES.map((p) => ({ name: p.name, device: emulate(p) }))];
for (const view of views) {
  const session = await openPage({ device: view.device });
  const m = await measureView(session.page);
  const at = (r) => `x ${r.x.toFixed(1)} to ${r.right.toFixed(1)}, y ${r.y.toFixed(1)} to ${r.bottom.toFixed(1)}`;
  console.log(`${view.name}: layout ${m.layoutWidth} px (content ${m.scrollWidth}), zoom ${m.scale.toFixed(3)}; ` +
    `window ${at(m.window)}; panel ${at(m.panel)}; smallest text ${m.smallest.size.toFixed(2)} px ` +
    `("${m.smallest.text}"); layout shift ${m.layoutShift.toFixed(3)}`);
  if (!view.device.isMobile) {
    const violations = await axeViolations(session.page);
    console.log(`  axe on the form: ${violations.length ? violations.join(', ') : 'no violation'}`);
  }
  await session.close();
}
