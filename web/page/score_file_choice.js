// Where the bâton goes: the browser's save dialog where it has the File
// System Access API (Chromium), as the Windows program's; otherwise a small
// dialog takes an existing file through the file chooser, or a new name,
// and the updated file comes back as a download.
import { openLayer, windowWithTitle } from './dialog_windows.js';
import { downloadFile } from './file_download.js';

const SAVE_TITLE = 'Selectione le fichier des batons cryptées ou entre ton nom !';

// Resolves with { name, bytes (null for a new file), write(bytes) }, or
// null when the user gave up.
export async function chooseScoreFile() {
  if (window.showSaveFilePicker) {
    let handle;
    try {
      handle = await window.showSaveFilePicker({suggestedName: 'batons'});
    } catch (error) {
      return null;
    }
    const file = await handle.getFile();
    // The picker makes a new file empty: an empty file is a new one.
    const bytes = file.size ? new Uint8Array(await file.arrayBuffer()) : null;
    return {
      name: handle.name, bytes,
      write: async (contents) => {
        const writable = await handle.createWritable();
        await writable.write(contents);
        await writable.close();
      },
    };
  }
  return saveDialog();
}

function download(name, contents) {
  downloadFile(name, contents, 'application/octet-stream');
}

function saveDialog() {
  return new Promise((resolve) => {
    const {win, client} = windowWithTitle(SAVE_TITLE, 0, false);
    win.classList.add('save-box');
    client.innerHTML = `
      <div class="row"><button type="button" class="pick" aria-describedby="save-pick-text">Fichier existant…</button>
        <span id="save-pick-text">le fichier de bâtons à mettre à jour (il sera téléchargé à jour)</span></div>
      <div class="row"><label>Nouveau fichier : <input type="text" class="name" placeholder="ton surnom"></label></div>
      <div class="row end"><button type="button" class="save">Enregistrer</button>
        <button type="button" class="cancel">Annuler</button></div>`;
    let settled = false, close = null;
    const finish = (choice) => {
      if (settled) return;
      settled = true;
      close();
      resolve(choice);
    };
    close = openLayer(win, true, () => finish(null));
    const input = document.getElementById('score-file-input');
    input.value = '';
    input.onchange = async () => {
      const file = input.files[0];
      if (!file) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      finish({name: file.name, bytes, write: async (contents) => download(file.name, contents)});
    };
    client.querySelector('.pick').addEventListener('click', () => input.click());
    const nameField = client.querySelector('.name');
    const save = () => {
      const name = nameField.value.replace(/[\\/]/g, '').trim();
      if (!name) return;  // as the Save dialog, nothing without a name
      finish({name, bytes: null, write: async (contents) => download(name, contents)});
    };
    client.querySelector('.save').addEventListener('click', save);
    nameField.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') { event.preventDefault(); save(); }
    });
    client.querySelector('.cancel').addEventListener('click', () => finish(null));
    // The system's save dialog, unlike the program's own, cancels on Escape.
    win.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') { event.preventDefault(); finish(null); }
    });
    nameField.focus();
  });
}
