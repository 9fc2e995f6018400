// "Partager": the design's address (design_link.js keeps it in the
// address after "Générer !"; before, the page's own) through the system's
// share sheet where the browser has one, else copied to the clipboard
// with a short line saying so. A share the user cancels says nothing.
import { sharedAddress } from './design_link.js';
import { sayOnPage } from './page_message.js';

const COPIED = 'Adresse copiée dans le presse-papiers.';
const NOT_COPIED = 'L\'adresse n\'a pas pu être copiée : ';

async function copy(address) {
  try {
    await navigator.clipboard.writeText(address);
    sayOnPage(COPIED);
  } catch (error) {
    // No clipboard either: the address itself, to copy by hand.
    sayOnPage(NOT_COPIED + address);
  }
}

async function share() {
  const address = sharedAddress();
  if (navigator.share) {
    try {
      await navigator.share({ title: document.title, url: address });
      return;
    } catch (error) {
      if (error.name === 'AbortError') return;
      // Refused (no share target, a policy): the clipboard instead.
    }
  }
  await copy(address);
}

export function startShareControl() {
  document.getElementById('share-control').addEventListener('click', share);
}
