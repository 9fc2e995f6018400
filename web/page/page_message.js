// The line under the page's controls (#page-message), a polite live
// region: emptied first, so that the same line said twice is announced
// twice, and emptied again after a while.
const SHOWN_MS = 8000;

let hideLater = 0;

export function sayOnPage(text) {
  const line = document.getElementById('page-message');
  clearTimeout(hideLater);
  line.textContent = '';
  setTimeout(() => {
    line.textContent = text;
    hideLater = setTimeout(() => { line.textContent = ''; }, SHOWN_MS);
  }, 50);
}
