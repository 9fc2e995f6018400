// "Générer !" on the first worked example that finds a pair, for the tests
// that check the form still works in a browser set up otherwise (offline,
// without WebGL): the result fields shown against what the program gives.
import { control, helper } from './browser.mjs';

const INPUTS = [11, 12, 13, 14, 15, 16, 17];
const RESULTS = [19, 20, 21, 23, 24, 25];
const example = JSON.parse(helper('examples')).find((e) => e.outcome === 'found' && !e.message);

// Resolves with { shown, expected } once the fields show the results, or
// after 10 s with what they show then.
export async function generateExample(page) {
  for (let k = 0; k < INPUTS.length; k++) await page.fill(control(INPUTS[k]), example.text[k]);
  await page.click(control(402));
  await page.waitForFunction(([ids, expected]) => ids.every(
    (id, i) => document.querySelector(`[data-control="${id}"]`).value === expected[i]), [RESULTS, example.result],
  { timeout: 10000 }).catch(() => {});
  const shown = await Promise.all(RESULTS.map((id) => page.inputValue(control(id))));
  return { shown, expected: example.result };
}
