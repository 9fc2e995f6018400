// "Animation": the panel moving or held on its picture. Where the system
// asks for reduced motion the panel starts still, until the control is
// pressed. A choice made with the control on this device is the user's
// own word for this page and wins over the system's, either way, at the
// next visits; with none kept, the system's setting decides, also when it
// changes while the page is open.
import { choices, readChoice } from './page_choices.js';
import { makeToggle } from './toggle_button.js';
import { panel } from './panel.js';

const REDUCED_MOTION = '(prefers-reduced-motion: reduce)';

// Before panel.start(): the panel then starts as chosen.
export function startAnimationControl() {
  const system = matchMedia(REDUCED_MOTION);
  const kept = readChoice('animation');
  choices.animation = kept ?? !system.matches;
  const set = makeToggle('animation-control', 'animation', (on) => panel.hold(!on));
  if (kept !== null) return;
  let pressed = false;
  document.getElementById('animation-control').addEventListener('click', () => { pressed = true; });
  system.addEventListener('change', () => {
    if (!pressed) set(!system.matches);
  });
}

// After panel.start(): without WebGL there is nothing to move.
export function settleAnimationControl() {
  if (!panel.running) document.getElementById('animation-control').disabled = true;
}
