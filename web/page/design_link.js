// A design as a link: the seven inputs after '#' in the address, under
// plain names, e.g. #rapport=2.4&entraxe=76.5&... The part after '#' never
// goes to the server. Whatever an address holds is only ever text for the
// fields, cut as an edit control cuts a paste.
import { EDIT_LIMIT } from './dialog_template.js';

// In the order of the fields (INPUT_IDS).
const NAMES = ['rapport', 'entraxe', 'puissance', 'vitesse', 'angle', 'resistance', 'securite'];

export function designAddress(texts) {
  return '#' + NAMES.map((name, i) => `${name}=${encodeURIComponent(texts[i])}`).join('&');
}

// The address's part after '#' for a design kept in the address, without a
// new entry in the history. An address too long for the browser to take
// stays as it was.
export function keepDesignInAddress(texts) {
  try {
    history.replaceState(history.state, '', designAddress(texts));
  } catch (error) {
    console.warn('design link:', error.message);
  }
}

// An edit control keeps a paste up to its first line break and its limit.
const asPasted = (text) => text.split(/[\r\n]/, 1)[0].slice(0, EDIT_LIMIT);

// The seven texts of a design address (`location.hash`), or null when it
// is not one: each name exactly once, nothing else, every escape whole.
export function readDesignAddress(hash) {
  if (!hash.startsWith('#') || hash.length < 2) return null;
  const texts = new Array(NAMES.length).fill(null);
  for (const part of hash.slice(1).split('&')) {
    const equals = part.indexOf('=');
    const at = NAMES.indexOf(part.slice(0, equals));
    if (equals < 0 || at < 0 || texts[at] !== null) return null;
    try {
      texts[at] = asPasted(decodeURIComponent(part.slice(equals + 1)));
    } catch (error) {
      return null;  // a broken escape
    }
  }
  return texts.includes(null) ? null : texts;
}

// The address that shares what the page shows: the design's once
// "Générer !" has put it in the address, else the page's own.
export function sharedAddress() {
  return readDesignAddress(location.hash) ? location.href : location.href.split('#')[0];
}
