// Start-up: the cores (WebAssembly) and their data, the main window, the
// panel, the page's own controls (Son, Animation, Partager, Plan SVG and
// Plan DXF), a design from the address, and the overlay whose first tap,
// click or key starts the music (browsers play nothing before a gesture).
import { app, ID } from './page_state.js';
import { giveResource, loadCores } from './cores.js';
import { panel } from './panel.js';
import { music } from './music.js';
import { buildMainWindow, generateFrom } from './main_window.js';
import { readDesignAddress } from './design_link.js';
import { keepFieldsInView } from './field_in_view.js';
import { offerPageSurface } from './page_surface.js';
import { startSoundControl } from './sound_control.js';
import { settleAnimationControl, startAnimationControl } from './animation_control.js';
import { startShareControl } from './share_control.js';
import { startDrawingControl } from './drawing_control.js';

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) return null;
  return new Uint8Array(await response.arrayBuffer());
}

// An address holding a design fills the form and runs "Générer !"; any
// other address leaves the form as it is.
function openDesignAddress() {
  const texts = readDesignAddress(location.hash);
  if (texts && !app.quit) generateFrom(texts);
}

function waitForGesture(song) {
  const overlay = document.getElementById('start-overlay');
  let started = false;
  const begin = (event) => {
    if (started) return;
    started = true;
    // The gesture only starts the music: it is not also a key for a field.
    event.preventDefault();
    event.stopPropagation();
    overlay.hidden = true;
    document.removeEventListener('keydown', begin, true);
    music.start(song);
    if (!app.modals) app.main[ID.IDC_RATIO].focus();
  };
  // A click on the overlay leaves the focus where it is (a box opened by
  // the address under it keeps it).
  overlay.addEventListener('mousedown', (event) => event.preventDefault());
  overlay.addEventListener('click', begin);
  document.addEventListener('keydown', begin, true);
  overlay.focus();
}

async function start() {
  const [, logo, font, song] = await Promise.all([
    loadCores(),
    fetchBytes('data/logo.dds'), fetchBytes('data/font_strip.png'), fetchBytes('data/music.mod'),
  ]);
  giveResource(ID.IDR_LOGO, logo);
  giveResource(ID.IDR_FONT_STRIP, font);
  buildMainWindow();
  startSoundControl();
  startAnimationControl();
  panel.start();
  settleAnimationControl();
  startShareControl();
  startDrawingControl();
  keepFieldsInView();
  waitForGesture(song);
  openDesignAddress();
  window.addEventListener('hashchange', openDesignAddress);
  app.ready = true;
  document.body.dataset.ready = '1';
}

offerPageSurface();
start();
