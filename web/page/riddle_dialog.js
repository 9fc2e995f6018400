// The riddle: the core judges the answer; the right one leads to the award.
import { app, ID } from './page_state.js';
import { TEMPLATES } from './form_layout.js';
import { buildControls, dialogKeys } from './dialog_template.js';
import { openLayer, windowWithTitle } from './dialog_windows.js';
import { riddleAnswer, riddleLol } from './cores.js';
import { showSteps } from './core_steps.js';
import { awardFlow } from './award_flow.js';

export function openRiddle() {
  if (app.quit) return;
  const {win, client, close: closeBox} = windowWithTitle('Enigme ={)', 5, true);
  win.classList.add('riddle');
  const {controls, defaultButton} = buildControls(TEMPLATES.riddle, client, {darkFields: false});
  dialogKeys(win, defaultButton);
  const close = openLayer(win, false);
  closeBox.addEventListener('click', close);
  const answerField = controls[ID.IDC_ANSWER];
  let busy = false;
  controls[ID.IDC_KNOW_ANSWER].addEventListener('click', async () => {
    if (busy) return;
    busy = true;
    try {
      const typed = answerField.value;
      const steps = riddleAnswer(typed);
      if (!steps) return;
      if (await showSteps(steps)) {
        await awardFlow(typed);
        close();
      }
    } finally {
      busy = false;
    }
  });
  controls[ID.IDC_LOL].addEventListener('click', async () => {
    await showSteps(riddleLol());
    close();
  });
  answerField.focus();
}
