// The page's own controls' choices (Son, Animation), kept on this device
// for the next visit. A browser that keeps nothing (private browsing, a
// full or forbidden storage) keeps the choice for this visit only.
const PREFIX = 'dentoplex.';

export const choices = {
  sound: true,       // the music heard
  animation: true,   // the panel moving
};

// The choice kept from an earlier visit: true, false, or null for none.
export function readChoice(name) {
  try {
    const kept = localStorage.getItem(PREFIX + name);
    return kept === 'on' ? true : kept === 'off' ? false : null;
  } catch (error) {
    return null;
  }
}

export function keepChoice(name, on) {
  try {
    localStorage.setItem(PREFIX + name, on ? 'on' : 'off');
  } catch (error) {
    // Nothing kept: the control still works for this visit.
  }
}
