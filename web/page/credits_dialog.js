// The credits: " Ok je vote !" closes them, " Non jamais !" is "broken".
import { app, ID } from './page_state.js';
import { TEMPLATES } from './form_layout.js';
import { buildControls, dialogKeys } from './dialog_template.js';
import { openLayer, windowWithTitle } from './dialog_windows.js';
import { messageBox } from './message_box.js';

export function openCredits() {
  if (app.quit) return;
  const {win, client} = windowWithTitle('Votez ZUZ KX737 !!!', 2, false);
  win.classList.add('credits');
  const {controls, defaultButton} = buildControls(TEMPLATES.credits, client, {darkFields: false});
  dialogKeys(win, defaultButton);
  const close = openLayer(win, false);
  controls[ID.IDC_VOTE].addEventListener('click', close);
  controls[ID.IDC_NEVER].addEventListener('click', () => messageBox(
    ' Désolé mais ce bouton est en panne veuillez utiliser l\'autre bouton ;o)', 'Non Merci !', 'error'));
  controls[ID.IDC_VOTE].focus();
}
