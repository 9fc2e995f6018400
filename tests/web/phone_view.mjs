// What a phone or a tablet shows of the page: the emulated devices (touch,
// three device pixels to a CSS pixel), and the page's own measure of its
// layout width, zoom, where the main window, the panel and the page's own
// controls lie, the smallest text as shown, and the layout shifts of the
// load.

export const PHONES = [
  { name: 'phone 360 x 640', width: 360, height: 640 },
  { name: 'phone 390 x 844', width: 390, height: 844 },
  { name: 'tablet 768 x 1024', width: 768, height: 1024 },
];

export const emulate = ({ width, height }) =>
  ({ viewport: { width, height }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });

export function measureView(page) {
  return page.evaluate(async () => {
    const box = (selector) => {
      const r = document.querySelector(selector).getBoundingClientRect();
      return { x: r.left, y: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    // Every visible text, fields' values included, at its size on screen.
    let smallest = { size: Infinity, text: '' };
    for (const el of document.querySelectorAll('body *')) {
      const own = el.tagName === 'INPUT' ? el.value || el.placeholder
        : [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data).join('').trim();
      const r = el.getBoundingClientRect();
      if (!own || r.width <= 1 || r.height <= 1 || !el.checkVisibility({ visibilityProperty: true })) continue;
      const size = parseFloat(getComputedStyle(el).fontSize) * visualViewport.scale;
      if (size < smallest.size) smallest = { size, text: own.slice(0, 40) };
    }
    const shifts = await new Promise((done) => {
      new PerformanceObserver((list) => done(list.getEntries())).observe({ type: 'layout-shift', buffered: true });
      setTimeout(() => done([]), 500);  // none at all: no callback
    });
    return {
      layoutWidth: document.documentElement.clientWidth,
      scrollWidth: document.documentElement.scrollWidth,
      scale: visualViewport.scale,
      visible: { width: visualViewport.width, height: visualViewport.height },
      window: box('#main-window'),
      panel: box('#panel'),
      controls: [...document.querySelectorAll('#page-controls button')].map((b) => ({ id: b.id, ...box(`#${b.id}`) })),
      smallest,
      layoutShift: shifts.filter((s) => !s.hadRecentInput).reduce((sum, s) => sum + s.value, 0),
    };
  });
}

// The accessibility checker's findings, as "rule (impact): nodes".
export async function axeViolations(page) {
  const { default: AxeBuilder } = await import('@axe-core/playwright');
  const { violations } = await new AxeBuilder({ page }).analyze();
  return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.length}`);
}
