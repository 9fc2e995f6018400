// "Générer !" on the first worked example that finds a pair, for the tests
// that check the form still works in a browser set up otherwise (offline,
// without WebGL): the result fields shown against what the program gives.
import { helper } from './browser.mjs';
import { GENERATE, INPUTS, RESULTS, control, waitForResults } from './form_reading.mjs';

const example = JSON.parse(helper('examples')).find((e) => e.outcome === 'found' && !e.message);

// Resolves with { shown, expected } once the fields show the results; a
// wait that fails says what the form and the page showed.
export async function generateExample(page) {
  for (let k = 0; k < INPUTS.length; k++) await page.fill(control(INPUTS[k]), example.text[k]);
  await page.click(control(GENERATE));
  await waitForResults(page, example.result);
  const shown = await Promise.all(RESULTS.map((id) => page.inputValue(control(id))));
  return { shown, expected: example.result };
}
