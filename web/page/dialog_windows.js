// Windows with a title bar inside the page, each on a layer of its own:
// named dialogs that keep the keyboard inside while open and give the
// focus back where it was when they close. A blocking layer (message
// boxes, the save dialog) makes everything behind it inert, as a modal
// window disables its owner.
import { app, ID } from './page_state.js';
import { iconImage } from './dialog_template.js';

let windowCount = 0;

export function windowWithTitle(caption, iconGroup, closeBox, role = 'dialog') {
  const win = document.createElement('div');
  win.className = 'window framed';
  win.setAttribute('role', role);
  const bar = document.createElement('div');
  bar.className = 'titlebar';
  if (iconGroup) bar.append(iconImage(iconGroup, 16, 16));
  const title = document.createElement('span');
  title.className = 'caption';
  title.id = `caption-${++windowCount}`;
  title.textContent = caption;
  win.setAttribute('aria-labelledby', title.id);
  bar.append(title);
  let close = null;
  if (closeBox) {
    close = document.createElement('button');
    close.type = 'button';
    close.className = 'close-box';
    close.textContent = '\u00d7';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Fermer');
    bar.append(close);
  }
  const client = document.createElement('div');
  client.className = 'client';
  win.append(bar, client);
  return {win, client, close};
}

const tabStops = (win) => [...win.querySelectorAll('button, input:not([type=hidden])')]
  .filter((el) => el.tabIndex >= 0 && !el.disabled && el.checkVisibility());

// Tab and Shift+Tab go round the window's own tab stops, as in a dialog.
function keepTabInside(win) {
  win.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab') return;
    event.preventDefault();
    const stops = tabStops(win);
    if (!stops.length) return;
    const at = stops.indexOf(document.activeElement);
    const next = at < 0 ? 0 : (at + (event.shiftKey ? stops.length - 1 : 1)) % stops.length;
    stops[next].focus();
  });
}

// Where the focus goes back to: where it was, or else the main window's
// first field, as the program starts.
function giveFocusBack(back) {
  if (app.quit) return;
  if (back && back.isConnected && !back.closest('[inert]') && back.checkVisibility()) back.focus();
  else if (app.main && !document.getElementById('main-window').inert) app.main[ID.IDC_RATIO].focus();
}

// A layer above the page for one window: modal boxes block the page.
// `onQuit` ends the window when " Quitter" ends everything (by default it
// is just taken away). Returns the procedure that closes it.
export function openLayer(win, blocking, onQuit) {
  const back = document.activeElement;
  const layer = document.createElement('div');
  layer.className = 'dialog-layer' + (blocking ? ' blocking' : '');
  layer.append(win);
  let quieted = [];
  if (blocking) {
    win.setAttribute('aria-modal', 'true');
    quieted = [document.getElementById('main-window'), ...document.querySelectorAll('.dialog-layer')]
      .filter((el) => !el.inert);
    for (const el of quieted) el.inert = true;
  }
  keepTabInside(win);
  document.getElementById('desktop').append(layer);
  app.modals++;
  const close = () => {
    if (!layer.isConnected) return;
    layer.remove();
    for (const el of quieted) el.inert = false;
    app.modals--;
    app.open.delete(quitEntry);
    giveFocusBack(back);
  };
  const quitEntry = onQuit || close;
  app.open.add(quitEntry);
  return close;
}
