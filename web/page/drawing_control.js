// "Plan SVG", "Plan DXF": the true-size drawing of the last design that
// "Générer !" found (cores.js says which), saved as a file under its
// default name. Two buttons rather than one with a choice of format: one
// press gives one file, and each button names its format to screen
// readers and fingers alike. Before a found design they stay in the tab
// order, marked unavailable, and a press says why. The drawing's code
// (drawing_cores.js and its WebAssembly) is fetched at the first press
// only: a visit that saves no drawing does not carry it. The offline
// worker caches it with every other file of the build.
import { foundDesignTexts, onDesignFound } from './cores.js';
import { downloadFile } from './file_download.js';
import { sayOnPage } from './page_message.js';

const BUTTONS = [
  { id: 'drawing-svg-control', format: 'svg', type: 'image/svg+xml' },
  { id: 'drawing-dxf-control', format: 'dxf', type: 'image/vnd.dxf' },
];
// The buttons' description (aria-describedby), as it stands.
const HELP = 'drawing-help';
const NOT_YET = 'Le plan des engrenages s\'enregistre une fois que « Générer ! » a trouvé un engrenage.';
const READY = 'Enregistre le plan à taille réelle des engrenages du dernier calcul réussi.';
const FAILED = 'Le plan des engrenages n\'a pas pu être fait : ';
// Named through a variable, the bundler leaves this import to the
// browser: the door stays out of the page's one script.
const DOOR = './drawing_cores.js';

function settle() {
  const ready = foundDesignTexts() !== null;
  for (const { id } of BUTTONS) document.getElementById(id).setAttribute('aria-disabled', String(!ready));
  document.getElementById(HELP).textContent = ready ? READY : NOT_YET;
}

let saving = false;

async function save(format, type) {
  const texts = foundDesignTexts();
  if (!texts) {
    sayOnPage(NOT_YET);
    return;
  }
  if (saving) return;  // the first press's file is still being made
  saving = true;
  try {
    const { makeDrawing } = await import(DOOR);
    const file = await makeDrawing(texts, format);
    if (!file) sayOnPage(FAILED + 'le calcul ne trouve plus l\'engrenage ou la mémoire manque.');
    else if (file.refused) sayOnPage(file.refused);
    else downloadFile(file.name, file.bytes, type);
  } catch (error) {
    // Its code could not be fetched (no network, no offline copy yet).
    sayOnPage(FAILED + error.message);
  } finally {
    saving = false;
  }
}

export function startDrawingControl() {
  for (const { id, format, type } of BUTTONS) {
    document.getElementById(id).addEventListener('click', () => save(format, type));
  }
  onDesignFound(settle);
  settle();
}
