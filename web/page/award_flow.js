// The award after the right answer: the score file chosen, the core's
// update of it, the file written back whole.
import { app } from './page_state.js';
import { award, awardWriteFailed } from './cores.js';
import { showSteps } from './core_steps.js';
import { chooseScoreFile } from './score_file_choice.js';

// The time of the award as Windows keeps it: a SYSTEMTIME, eight 16-bit
// little-endian numbers, local time.
function systemTime(date) {
  const values = [date.getFullYear(), date.getMonth() + 1, date.getDay(), date.getDate(),
    date.getHours(), date.getMinutes(), date.getSeconds(), date.getMilliseconds()];
  const bytes = new Uint8Array(16);
  values.forEach((v, i) => { bytes[2 * i] = v & 0xff; bytes[2 * i + 1] = v >> 8; });
  return bytes;
}

export async function awardFlow(answer) {
  const choice = await chooseScoreFile();
  if (!choice || app.quit) return;
  const done = award(choice.name, choice.bytes, answer, systemTime(new Date()));
  if (!done) return;
  let steps = done.steps;
  // A refusal leaves the user's file alone; a success replaces it whole
  // before anything is said, as on Windows.
  if (done.contents) {
    try {
      await choice.write(done.contents);
    } catch (error) {
      steps = awardWriteFailed();
    }
  }
  await showSteps(steps);
}
