// The main window's fields as the tests read and fill them.
import { WAIT_MS, control, whatThePageSaw } from './browser.mjs';

export const INPUTS = [11, 12, 13, 14, 15, 16, 17];
export const RESULTS = [19, 20, 21, 23, 24, 25];
export const STATUS = 205;
export const GENERATE = 402;

// What the form shows: the seven inputs, the six results, the status line.
export function readForm(page) {
  return page.evaluate(([inputs, results, status]) => {
    const at = (id) => document.querySelector(`#main-window [data-control="${id}"]`);
    return {
      inputs: inputs.map((id) => at(id).value),
      results: results.map((id) => at(id).value),
      status: at(status).textContent,
    };
  }, [INPUTS, RESULTS, STATUS]);
}

// Waits until the result fields hold `results`; says what they hold if not.
export async function waitForResults(page, results) {
  try {
    await page.waitForFunction(([ids, expected]) => ids.every(
      (id, i) => document.querySelector(`[data-control="${id}"]`).value === expected[i]), [RESULTS, results],
    { timeout: WAIT_MS });
  } catch (error) {
    const shown = await readForm(page);
    throw new Error(`results ${JSON.stringify(shown.results)}, expected ${JSON.stringify(results)}; ` +
      `status "${shown.status}"\n${await whatThePageSaw(page)}`);
  }
}

export { control };
