// " Quitter": every window ends, the music and the panel stop, and a
// closing screen stays (a page cannot close its own tab).
import { app } from './page_state.js';
import { panel } from './panel.js';
import { music } from './music.js';

export function quit() {
  if (app.quit) return;
  app.quit = true;
  for (const end of [...app.open]) end();
  panel.stop();
  music.stop();
  document.getElementById('main-window').hidden = true;
  document.getElementById('start-overlay').hidden = true;
  document.getElementById('closing-screen').hidden = false;
}
