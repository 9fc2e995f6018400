// A page control that is on or off (Son, Animation): a button whose
// aria-pressed says which; each press, by click, Enter or Space, flips it,
// keeps the choice (page_choices.js) and applies it. Returns the procedure
// that sets it without keeping it (a setting of the system followed).
import { choices, keepChoice } from './page_choices.js';

export function makeToggle(id, name, apply) {
  const button = document.getElementById(id);
  const set = (on) => {
    choices[name] = on;
    button.setAttribute('aria-pressed', String(on));
    apply(on);
  };
  set(choices[name]);
  button.addEventListener('click', () => {
    set(!choices[name]);
    keepChoice(name, choices[name]);
  });
  return set;
}
