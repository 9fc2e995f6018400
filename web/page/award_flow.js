// The award after the right answer: the score file chosen, the core's
// update of it in the in-memory file system, the file written back whole.
import { app } from './page_state.js';
import { allocText, encodeCp1252 } from './cp1252.js';
import { showSteps, takeSteps } from './core_steps.js';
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
  const m = app.module;
  const FS = m.FS;
  // The core takes the file's name for the nickname from the path, as
  // Windows-1252 bytes; the in-memory file system reads path bytes with
  // the browser's UTF-8 decoder (built so). Each award gets a folder of its
  // own, and the file is made under the name the file system will see.
  app.awards++;
  const folder = `/scores-${app.awards}`;
  FS.mkdir(folder);
  const path = `${folder}/${choice.name}`;
  const seenName = new TextDecoder('utf-8').decode(encodeCp1252(path));
  if (choice.bytes) FS.writeFile(seenName, choice.bytes);
  const pathAt = allocText(path), answerAt = allocText(answer), timeAt = m._malloc(16);
  if (!pathAt || !answerAt || !timeAt) return;
  m.HEAPU8.set(systemTime(new Date()), timeAt);
  let outcome = 0;
  let steps = takeSteps(() => { outcome = m._web_award(pathAt, answerAt, timeAt); });
  [pathAt, answerAt, timeAt].forEach((at) => m._free(at));
  // A refusal leaves the user's file alone; a success replaces it whole
  // before anything is said, as on Windows.
  if (m._web_award_succeeded(outcome)) {
    const contents = FS.readFile(seenName);
    try {
      await choice.write(contents);
    } catch (error) {
      steps = takeSteps(() => m._web_award_write_failed());
    }
  }
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..') FS.unlink(`${folder}/${name}`);
  }
  FS.rmdir(folder);
  await showSteps(steps);
}
