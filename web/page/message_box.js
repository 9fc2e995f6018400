// The program's message boxes: an alert dialog with one OK button that
// takes the focus and gives it back when closed.
import { openLayer, windowWithTitle } from './dialog_windows.js';

// Resolves when the box is closed (OK, Enter, Space or Escape, as Windows
// closes a box that has only OK).
export function messageBox(text, caption, kind) {
  return new Promise((resolve) => {
    const {win, client} = windowWithTitle(caption, 0, false, 'alertdialog');
    win.classList.add('message-box');
    win.dataset.kind = kind;
    const icon = document.createElement('div');
    icon.className = `icon ${kind}`;
    icon.setAttribute('aria-hidden', 'true');
    if (kind === 'error') icon.textContent = '\u00d7';
    if (kind === 'information') icon.textContent = 'i';
    const body = document.createElement('div');
    body.className = 'text';
    body.id = `${win.getAttribute('aria-labelledby')}-text`;
    body.textContent = text;
    win.setAttribute('aria-describedby', body.id);
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.className = 'control default';
    ok.textContent = 'OK';
    buttons.append(ok);
    client.append(icon, body, buttons);
    let close = null;
    const done = () => { close(); resolve(); };
    close = openLayer(win, true, done);
    ok.addEventListener('click', done);
    win.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' || event.key === 'Enter') {
        event.preventDefault();
        event.stopPropagation();
        done();
      }
    });
    ok.focus();
  });
}
