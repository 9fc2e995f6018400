// The main window: the form of the main dialog template, "Générer !", the
// panel in its frame, and the buttons that open the other windows.
import { app, ID, INPUT_IDS } from './page_state.js';
import { TEMPLATES } from './form_layout.js';
import { buildControls, dialogKeys, dluX, dluY } from './dialog_template.js';
import * as cores from './cores.js';
import { showSteps } from './core_steps.js';
import { keepDesignInAddress } from './design_link.js';
import { makeDraggable } from './window_drag.js';
import { openCredits } from './credits_dialog.js';
import { openRiddle } from './riddle_dialog.js';
import { quit } from './quit.js';

let generating = false;
export async function generate() {
  if (generating) return;  // the box of the run before is still open
  generating = true;
  try {
    const texts = INPUT_IDS.map((id) => app.main[id].value);
    keepDesignInAddress(texts);
    await showSteps(cores.generate(texts));
  } finally {
    generating = false;
  }
}

// A design from a link: its texts in the fields, then "Générer !" (not
// while the box of a run is still open: the fields stay as they are).
export function generateFrom(texts) {
  if (generating) return;
  INPUT_IDS.forEach((id, i) => { app.main[id].value = texts[i]; });
  generate();
}

export function buildMainWindow() {
  const win = document.getElementById('main-window');
  const client = document.createElement('div');
  client.className = 'client';
  win.append(client);
  const {controls, defaultButton} = buildControls(TEMPLATES.main, client, {darkFields: true});
  app.main = controls;
  dialogKeys(win, defaultButton);
  controls[ID.IDC_STATUS].setAttribute('role', 'status');

  // The panel fills the frame inside its one-pixel edge.
  const frame = controls[ID.IDC_FRAME];
  const canvas = document.createElement('canvas');
  canvas.id = 'panel';
  canvas.width = dluX(190) - 2;
  canvas.height = dluY(90) - 2;
  canvas.style.setProperty('--w', String(canvas.width));
  canvas.style.setProperty('--h', String(canvas.height));
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', 'Animation : les deux engrenages calculés tournant en prise au rythme ' +
    'de la musique, avec le logo et un texte défilant.');
  frame.append(canvas);
  // The frame's own click (its edge) opens the credits; the panel ignores clicks.
  frame.addEventListener('click', (event) => {
    const r = canvas.getBoundingClientRect();
    const onPanel = event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top && event.clientY < r.bottom;
    if (!onPanel) openCredits();
  });

  controls[ID.IDC_GENERATE].addEventListener('click', generate);
  controls[ID.IDC_HEROES].addEventListener('click', openCredits);
  controls[ID.IDC_RIDDLE].addEventListener('click', openRiddle);
  controls[ID.IDC_QUIT].addEventListener('click', quit);
  makeDraggable(win, client);
  controls[ID.IDC_RATIO].focus();
}
