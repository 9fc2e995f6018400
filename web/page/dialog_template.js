// A dialog template's controls laid out as the program's dialogs are, in
// pixels of its font at 96 dots an inch, and the dialog manager's keys.
// CSS scales those pixels as a whole on narrow screens (--u, one pixel at
// full size), so the controls only carry their template's numbers.
import { ID } from './page_state.js';

// Dialog base units of the Windows program's font at the default scaling:
// 8 pixels a quarter-character across, 15 an eighth of a line down, as its
// main window measures (400 x 609 pixels for 200 x 325).
const BASE_X = 8, BASE_Y = 15;
export const dluX = (v) => Math.round((v * BASE_X) / 4);
export const dluY = (v) => Math.round((v * BASE_Y) / 8);

// A single-line edit control's own limit, in characters.
export const EDIT_LIMIT = 30000;

const ICON_FILES = {1: 'gears', 2: 'chip', 3: 'smile', 4: 'cool', 5: 'question', 6: 'hero', 7: 'no_entry'};
// Button images: icon group and size in pixels, as each dialog sets them.
const BUTTON_IMAGES = {
  [ID.IDC_GENERATE]: [1, 32, 32], [ID.IDC_RIDDLE]: [5, 15, 15], [ID.IDC_HEROES]: [6, 16, 29],
  [ID.IDC_QUIT]: [7, 18, 18], [ID.IDC_NEVER]: [3, 15, 15], [ID.IDC_VOTE]: [4, 15, 15],
  [ID.IDC_LOL]: [3, 15, 15], [ID.IDC_KNOW_ANSWER]: [4, 15, 15],
};

export function iconImage(group, width, height) {
  const img = document.createElement('img');
  img.src = `icons/${ICON_FILES[group]}.ico`;
  img.alt = '';
  img.width = width;
  img.height = height;
  return img;
}

// Position and size in full-size pixels; the style sheet scales them.
export function place(el, x, y, width, height) {
  el.classList.add('placed');
  for (const [name, value] of [['--x', x], ['--y', y], ['--w', width], ['--h', height]]) {
    el.style.setProperty(name, String(value));
  }
}

let labelCount = 0;

// Builds a template's controls into `client`; returns them by number
// (numberless ones are left out) and the default button. As Windows names
// an edit control after the static texts just before it, so does the page.
export function buildControls(template, client, options) {
  const controls = {};
  let defaultButton = null;
  let labels = [];
  client.classList.add('template');
  client.style.setProperty('--w', String(dluX(template.width)));
  client.style.setProperty('--h', String(dluY(template.height)));
  for (const c of template.controls) {
    let el;
    const kind = c.kind.toLowerCase();
    const icon = kind === 'static' && (c.style & 0xf) === 3;
    if (icon) {
      if (c.icon === 32514) {  // the system's question icon
        el = document.createElement('div');
        el.className = 'icon information';
        el.textContent = '?';
        el.setAttribute('aria-hidden', 'true');
      } else {
        el = iconImage(c.icon, 32, 32);
      }
    } else if (kind === 'static') {
      el = document.createElement('div');
      el.className = 'label';
      el.textContent = c.text;
      if ((c.style & 0xf) === 1) el.classList.add('status');
      if (c.exStyle & 0x20000) el.classList.add('static-edge');
      if (c.text && c.id === -1) {
        el.id = `label-${++labelCount}`;
        labels.push(el.id);
      }
    } else if (kind === 'edit') {
      el = document.createElement('input');
      el.type = 'text';
      el.autocomplete = 'off';
      el.spellcheck = false;
      el.maxLength = EDIT_LIMIT;
      if (c.style & 0x800) el.readOnly = true;
      else if (options.darkFields) el.classList.add('dark');
      if (labels.length) el.setAttribute('aria-labelledby', labels.join(' '));
    } else {
      el = document.createElement('button');
      el.type = 'button';
      const image = BUTTON_IMAGES[c.id];
      if (image) {
        const img = iconImage(image[0], image[1], image[2]);
        img.style.setProperty('--max-h', String(dluY(c.h) - 4));
        el.append(img);
      }
      el.append(document.createTextNode(c.text));
      if ((c.style & 0xf) === 1) {
        el.classList.add('default');
        defaultButton = el;
      }
    }
    if (!(kind === 'static' && !icon)) labels = [];
    el.classList.add('control');
    // An icon static takes its icon's size, whatever the template says.
    place(el, dluX(c.x), dluY(c.y), icon ? 32 : dluX(c.w), icon ? 32 : dluY(c.h));
    if (c.id !== -1) {
      el.dataset.control = String(c.id);
      controls[c.id] = el;
    }
    client.append(el);
  }
  return {controls, defaultButton};
}

// The dialog manager's keys: Enter presses the focused button or else the
// default one; Escape does nothing at all.
export function dialogKeys(root, defaultButton) {
  root.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      event.stopPropagation();
      const focused = document.activeElement;
      if (focused && focused.tagName === 'BUTTON' && root.contains(focused)) focused.click();
      else if (defaultButton) defaultButton.click();
    }
  });
}
