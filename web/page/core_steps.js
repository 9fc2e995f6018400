// What a C++ procedure decided, shown in its order: message boxes, the
// status line, result fields, the award. Each call into the cores
// (cores.js) returns the steps it decided (web_reply.cpp).
import { app, ID, RESULT_IDS } from './page_state.js';
import { messageBox } from './message_box.js';

const STEP = {BOX_WARNING: 1, BOX_INFORMATION: 2, BOX_ERROR: 3, STATUS: 4, RESULT: 5, GEARS: 6, AWARD: 7};
const BOX_KIND = {[STEP.BOX_WARNING]: 'warning', [STEP.BOX_INFORMATION]: 'information', [STEP.BOX_ERROR]: 'error'};

export function setStatus(text) {
  app.main[ID.IDC_STATUS].textContent = text;
}

// Each box is closed before the next step; returns the award step's presence.
export async function showSteps(steps) {
  let award = false;
  for (const step of steps) {
    if (app.quit) return false;
    if (BOX_KIND[step.kind]) await messageBox(step.text, step.caption, BOX_KIND[step.kind]);
    else if (step.kind === STEP.STATUS) setStatus(step.text);
    else if (step.kind === STEP.RESULT) app.main[RESULT_IDS[step.index]].value = step.text;
    else if (step.kind === STEP.AWARD) award = true;
  }
  return award;
}
