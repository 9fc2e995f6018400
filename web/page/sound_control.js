// "Son": the music heard or not, as chosen on this device (on unless
// switched off). The music also waits while the page is hidden (another
// tab, a locked phone), and comes back when it shows again if the sound
// is on.
import { choices, readChoice } from './page_choices.js';
import { makeToggle } from './toggle_button.js';
import { music } from './music.js';

export function startSoundControl() {
  choices.sound = readChoice('sound') ?? true;
  makeToggle('sound-control', 'sound', (on) => {
    music.muted = !on;
    music.follow();
  });
  const followPage = () => {
    music.hidden = document.hidden;
    music.follow();
  };
  followPage();
  document.addEventListener('visibilitychange', followPage);
}
