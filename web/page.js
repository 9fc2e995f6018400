'use strict';
// The page's front end, as thin as the Windows glue: it lays the three
// dialog templates out, hands fields and clicks to the C++ cores (compiled
// to WebAssembly) and shows what they answer: message boxes, status line,
// result fields, the award's file. Texts cross over as Windows-1252 bytes.

// Dialog base units of the Windows program's font at the default scaling
// (96 dots an inch): 8 pixels a quarter-character across, 15 an eighth of
// a line down, as its main window measures (400 x 609 pixels for 200 x 325).
const BASE_X = 8, BASE_Y = 15;
const dluX = (v) => Math.round((v * BASE_X) / 4);
const dluY = (v) => Math.round((v * BASE_Y) / 8);

const ID = DENTOPLEX_IDS;
const INPUT_IDS = [ID.IDC_RATIO, ID.IDC_CENTRE_DISTANCE, ID.IDC_POWER, ID.IDC_INPUT_SPEED,
  ID.IDC_PRESSURE_ANGLE, ID.IDC_ELASTIC_LIMIT, ID.IDC_SAFETY_FACTOR];
const RESULT_IDS = [ID.IDC_OUTPUT_SPEED, ID.IDC_INPUT_DIAMETER, ID.IDC_OUTPUT_DIAMETER,
  ID.IDC_MODULE, ID.IDC_INPUT_TEETH, ID.IDC_OUTPUT_TEETH];
const ICON_FILES = {1: 'gears', 2: 'chip', 3: 'smile', 4: 'cool', 5: 'question', 6: 'hero', 7: 'no_entry'};
// Button images: icon group and size in pixels, as each dialog sets them.
const BUTTON_IMAGES = {
  [ID.IDC_GENERATE]: [1, 32, 32], [ID.IDC_RIDDLE]: [5, 15, 15], [ID.IDC_HEROES]: [6, 16, 29],
  [ID.IDC_QUIT]: [7, 18, 18], [ID.IDC_NEVER]: [3, 15, 15], [ID.IDC_VOTE]: [4, 15, 15],
  [ID.IDC_LOL]: [3, 15, 15], [ID.IDC_KNOW_ANSWER]: [4, 15, 15],
};
const STEP = {BOX_WARNING: 1, BOX_INFORMATION: 2, BOX_ERROR: 3, STATUS: 4, RESULT: 5, GEARS: 6, AWARD: 7};
const BOX_KIND = {1: 'warning', 2: 'information', 3: 'error'};

const app = {
  module: null,
  main: null,           // controls of the main window by number
  modals: 0,            // boxes and dialogs open: the panel stands still meanwhile
  quit: false,
  layer: null,
};
window.dentoplex = app;

// --- Windows-1252 -------------------------------------------------------

const CP1252_80 = '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
  '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178';

// A text as the Windows program's ANSI calls would get it: characters
// without a Windows-1252 byte become '?'.
function encodeCp1252(text) {
  const bytes = [];
  for (const ch of text) {
    const c = ch.codePointAt(0);
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff)) bytes.push(c);
    else {
      const at = CP1252_80.indexOf(ch);
      bytes.push(at >= 0 ? 0x80 + at : 0x3f);
    }
  }
  return new Uint8Array(bytes);
}

function decodeCp1252(bytes) {
  let text = '';
  for (const b of bytes) text += b >= 0x80 && b < 0xa0 ? CP1252_80[b - 0x80] : String.fromCharCode(b);
  return text;
}

// A zero-terminated copy in the module's memory (malloc'd), or 0.
function allocText(text) {
  const bytes = encodeCp1252(text);
  const m = app.module;
  const at = m._malloc(bytes.length + 1);
  if (!at) return 0;
  m.HEAPU8.set(bytes, at);
  m.HEAPU8[at + bytes.length] = 0;
  return at;
}

// --- windows from templates ---------------------------------------------

function iconImage(group, width, height) {
  const img = document.createElement('img');
  img.src = `icons/${ICON_FILES[group]}.ico`;
  img.alt = '';
  img.width = width;
  img.height = height;
  return img;
}

// Builds a template's controls into `client`; returns them by number
// (numberless ones are left out) and the default button.
function buildControls(template, client, options) {
  const controls = {};
  let defaultButton = null;
  client.style.width = `${dluX(template.width)}px`;
  client.style.height = `${dluY(template.height)}px`;
  for (const c of template.controls) {
    let el;
    const kind = c.kind.toLowerCase();
    if (kind === 'static' && (c.style & 0xf) === 3) {
      if (c.icon === 32514) {  // the system's question icon
        el = document.createElement('div');
        el.className = 'icon information';
        el.textContent = '?';
      } else {
        el = iconImage(c.icon, 32, 32);
      }
    } else if (kind === 'static') {
      el = document.createElement('div');
      el.className = 'label';
      el.textContent = c.text;
      if ((c.style & 0xf) === 1) el.classList.add('status');
      if (c.exStyle & 0x20000) el.classList.add('static-edge');
    } else if (kind === 'edit') {
      el = document.createElement('input');
      el.type = 'text';
      el.autocomplete = 'off';
      el.spellcheck = false;
      if (c.style & 0x800) el.readOnly = true;
      else if (options.darkFields) el.classList.add('dark');
    } else {
      el = document.createElement('button');
      el.type = 'button';
      const image = BUTTON_IMAGES[c.id];
      if (image) {
        const img = iconImage(image[0], image[1], image[2]);
        img.style.maxHeight = `${dluY(c.h) - 4}px`;
        img.style.width = 'auto';
        el.append(img);
      }
      el.append(document.createTextNode(c.text));
      if ((c.style & 0xf) === 1) {
        el.classList.add('default');
        defaultButton = el;
      }
    }
    el.classList.add('control');
    el.style.left = `${dluX(c.x)}px`;
    el.style.top = `${dluY(c.y)}px`;
    // An icon static takes its icon's size, whatever the template says.
    const icon = kind === 'static' && (c.style & 0xf) === 3;
    el.style.width = icon ? '32px' : `${dluX(c.w)}px`;
    el.style.height = icon ? '32px' : `${dluY(c.h)}px`;
    if (c.id !== -1) {
      el.dataset.control = String(c.id);
      controls[c.id] = el;
    }
    client.append(el);
  }
  return {controls, defaultButton};
}

// The dialog manager's keys: Enter presses the focused button or else the
// default one; Escape does nothing at all.
function dialogKeys(root, defaultButton) {
  root.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
    } else if (event.key === 'Enter') {
      event.preventDefault();
      event.stopPropagation();
      const focused = document.activeElement;
      if (focused && focused.tagName === 'BUTTON' && root.contains(focused)) focused.click();
      else if (defaultButton) defaultButton.click();
    }
  });
}

function windowWithTitle(caption, iconGroup, closeBox) {
  const win = document.createElement('div');
  win.className = 'window framed';
  win.setAttribute('role', 'dialog');
  win.setAttribute('aria-label', caption);
  const bar = document.createElement('div');
  bar.className = 'titlebar';
  if (iconGroup) bar.append(iconImage(iconGroup, 16, 16));
  const title = document.createElement('span');
  title.className = 'caption';
  title.textContent = caption;
  title.style.flex = '1';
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

// A layer above the page for one window: modal boxes block the page.
// `onQuit` ends the window when " Quitter" ends everything (by default it
// is just taken away). Returns the procedure that closes it.
function openLayer(win, blocking, onQuit) {
  const layer = document.createElement('div');
  layer.className = 'dialog-layer' + (blocking ? ' blocking' : '');
  layer.append(win);
  document.body.append(layer);
  app.modals++;
  const close = () => {
    if (!layer.isConnected) return;
    layer.remove();
    app.modals--;
    app.open.delete(quitEntry);
  };
  const quitEntry = onQuit || close;
  app.open.add(quitEntry);
  return close;
}

// A message box with one OK button; resolves when it is closed (OK, Enter,
// Space or Escape, as Windows closes a box that has only OK).
function messageBox(text, caption, kind) {
  return new Promise((resolve) => {
    const {win, client} = windowWithTitle(caption, 0, false);
    win.classList.add('message-box');
    win.dataset.kind = kind;
    const icon = document.createElement('div');
    icon.className = `icon ${kind}`;
    if (kind === 'error') icon.textContent = '\u00d7';
    if (kind === 'information') icon.textContent = 'i';
    const body = document.createElement('div');
    body.className = 'text';
    body.textContent = text;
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
      } else if (event.key === 'Tab') {
        event.preventDefault();
      }
    });
    ok.focus();
  });
}
app.open = new Set();  // what " Quitter" must end

function setStatus(text) {
  app.main[ID.IDC_STATUS].textContent = text;
}

// Shows what a C++ procedure decided, in its order, each box closed
// before the next step; returns the award step's presence.
async function showSteps(steps) {
  let award = false;
  for (const step of steps) {
    if (app.quit) return false;
    if (BOX_KIND[step.kind]) await messageBox(step.text, step.caption, BOX_KIND[step.kind]);
    else if (step.kind === STEP.STATUS) setStatus(step.text);
    else if (step.kind === STEP.RESULT) app.main[RESULT_IDS[step.index]].value = step.text;
    else if (step.kind === STEP.AWARD) award = true;
  }
  return award;
}

function takeSteps(call) {
  app.module.steps = [];
  call();
  const steps = app.module.steps;
  app.module.steps = [];
  return steps;
}

// --- the main window --------------------------------------------------------

let generating = false;
async function generate() {
  if (generating) return;  // the box of the run before is still open
  generating = true;
  try {
    await showSteps(takeSteps(() => app.module._web_generate()));
  } finally {
    generating = false;
  }
}

function buildMainWindow() {
  const win = document.getElementById('main-window');
  const client = document.createElement('div');
  client.className = 'client';
  win.append(client);
  const {controls, defaultButton} = buildControls(DENTOPLEX_TEMPLATES.main, client, {darkFields: true});
  app.main = controls;
  dialogKeys(win, defaultButton);

  // The panel fills the frame inside its one-pixel edge.
  const frame = controls[ID.IDC_FRAME];
  const canvas = document.createElement('canvas');
  canvas.id = 'panel';
  canvas.width = dluX(190) - 2;
  canvas.height = dluY(90) - 2;
  canvas.style.left = '0px';
  canvas.style.top = '0px';
  frame.append(canvas);
  // The frame's own click (its edge) opens the credits; the panel ignores clicks.
  frame.addEventListener('click', (event) => {
    const r = canvas.getBoundingClientRect();
    const onPanel = event.clientX >= r.left && event.clientX < r.right && event.clientY >= r.top && event.clientY < r.bottom;
    if (!onPanel) openCredits();
  });

  controls[ID.IDC_GENERATE].addEventListener('click', generate);
  controls[ID.IDC_HEROES].addEventListener('click', openCredits);
  controls[ID.IDC_RIDDLE].addEventListener('click', openRiddle);
  controls[ID.IDC_QUIT].addEventListener('click', quit);
  makeDraggable(win, client);
  controls[ID.IDC_RATIO].focus();
}

// No title bar: the background and the labels move the window.
function makeDraggable(win, client) {
  let from = null, offset = {x: 0, y: 0};
  client.addEventListener('mousedown', (event) => {
    const t = event.target;
    if (event.button !== 0 || !(t === client || t.classList.contains('label')) || t.id === 'panel') return;
    if (t.dataset.control === String(ID.IDC_FRAME)) return;
    from = {x: event.clientX - offset.x, y: event.clientY - offset.y};
    event.preventDefault();
  });
  window.addEventListener('mousemove', (event) => {
    if (!from) return;
    offset = {x: event.clientX - from.x, y: event.clientY - from.y};
    win.style.transform = `translate(${offset.x}px, ${offset.y}px)`;
  });
  window.addEventListener('mouseup', () => { from = null; });
}

// --- credits ------------------------------------------------------------------

function openCredits() {
  if (app.quit) return;
  const {win, client} = windowWithTitle('Votez ZUZ KX737 !!!', 2, false);
  win.classList.add('credits');
  const {controls, defaultButton} = buildControls(DENTOPLEX_TEMPLATES.credits, client, {darkFields: false});
  dialogKeys(win, defaultButton);
  const close = openLayer(win, false);
  controls[ID.IDC_VOTE].addEventListener('click', close);
  controls[ID.IDC_NEVER].addEventListener('click', () => messageBox(
    ' Désolé mais ce bouton est en panne veuillez utiliser l\'autre bouton ;o)', 'Non Merci !', 'error'));
  controls[ID.IDC_VOTE].focus();
}

// --- riddle and award -----------------------------------------------------------

function openRiddle() {
  if (app.quit) return;
  const {win, client, close: closeBox} = windowWithTitle('Enigme ={)', 5, true);
  win.classList.add('riddle');
  client.style.fontFamily = '"Palatino Linotype", "URW Palladio L", "P052", serif';
  const {controls, defaultButton} = buildControls(DENTOPLEX_TEMPLATES.riddle, client, {darkFields: false});
  dialogKeys(win, defaultButton);
  const close = openLayer(win, false);
  closeBox.addEventListener('click', close);
  const answerField = controls[ID.IDC_ANSWER];
  let busy = false;
  controls[ID.IDC_KNOW_ANSWER].addEventListener('click', async () => {
    if (busy) return;
    busy = true;
    try {
      const typed = answerField.value;
      const bytes = encodeCp1252(typed);
      const at = allocText(typed);
      if (!at) return;
      const steps = takeSteps(() => app.module._web_riddle_answer(at, bytes.length));
      app.module._free(at);
      if (await showSteps(steps)) {
        await awardFlow(typed);
        close();
      }
    } finally {
      busy = false;
    }
  });
  controls[ID.IDC_LOL].addEventListener('click', async () => {
    await showSteps(takeSteps(() => app.module._web_riddle_lol()));
    close();
  });
  answerField.focus();
}

const SAVE_TITLE = 'Selectione le fichier des batons cryptées ou entre ton nom !';

// Where the bâton goes: { name, bytes (null for a new file), write(bytes) }
// or null when the user gave up. With the File System Access API, the
// browser's own save dialog, as the Windows program's; otherwise a small
// dialog: an existing file through the file chooser, or a new name.
async function chooseScoreFile() {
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
  const url = URL.createObjectURL(new Blob([contents], {type: 'application/octet-stream'}));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function saveDialog() {
  return new Promise((resolve) => {
    const {win, client} = windowWithTitle(SAVE_TITLE, 0, false);
    win.classList.add('save-box');
    client.innerHTML = `
      <div class="row"><button type="button" class="pick">Fichier existant…</button>
        <span>le fichier de bâtons à mettre à jour (il sera téléchargé à jour)</span></div>
      <div class="row"><label>Nouveau fichier : <input type="text" class="name" placeholder="ton surnom"></label></div>
      <div class="row" style="justify-content:flex-end"><button type="button" class="save">Enregistrer</button>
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
    win.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') { event.preventDefault(); finish(null); }
    });
    nameField.focus();
  });
}

// The time of the award as Windows keeps it: a SYSTEMTIME, eight 16-bit
// little-endian numbers, local time.
function systemTime(date) {
  const values = [date.getFullYear(), date.getMonth() + 1, date.getDay(), date.getDate(),
    date.getHours(), date.getMinutes(), date.getSeconds(), date.getMilliseconds()];
  const bytes = new Uint8Array(16);
  values.forEach((v, i) => { bytes[2 * i] = v & 0xff; bytes[2 * i + 1] = v >> 8; });
  return bytes;
}

async function awardFlow(answer) {
  const choice = await chooseScoreFile();
  if (!choice || app.quit) return;
  const m = app.module;
  const FS = m.FS;
  // The core takes the file's name for the nickname from the path, as
  // Windows-1252 bytes; the in-memory file system reads path bytes with
  // the browser's UTF-8 decoder (built so). Each award gets a folder of its
  // own, and the file is made under the name the file system will see.
  app.awards = (app.awards || 0) + 1;
  const folder = `/scores-${app.awards}`;
  FS.mkdir(folder);
  const path = `${folder}/${choice.name}`;
  const seenName = new TextDecoder('utf-8').decode(encodeCp1252(path));
  if (choice.bytes) FS.writeFile(seenName, choice.bytes);
  const pathAt = allocText(path), answerAt = allocText(answer), timeAt = m._malloc(16);
  if (!pathAt || !answerAt || !timeAt) return;
  m.HEAPU8.set(systemTime(new Date()), timeAt);
  let outcome = 0;
  let steps = takeSteps(() => { outcome = m._web_award(pathAt, answerAt, timeAt); });
  [pathAt, answerAt, timeAt].forEach((at) => m._free(at));
  // A refusal leaves the user's file alone; a success replaces it whole
  // before anything is said, as on Windows.
  if (m._web_award_succeeded(outcome)) {
    const contents = FS.readFile(seenName);
    try {
      await choice.write(contents);
    } catch (error) {
      steps = takeSteps(() => m._web_award_write_failed());
    }
  }
  for (const name of FS.readdir(folder)) {
    if (name !== '.' && name !== '..') FS.unlink(`${folder}/${name}`);
  }
  FS.rmdir(folder);
  await showSteps(steps);
}

// --- quit -----------------------------------------------------------------------

function quit() {
  if (app.quit) return;
  app.quit = true;
  for (const end of [...app.open]) end();
  Panel.stop();
  Music.stop();
  document.getElementById('main-window').hidden = true;
  document.getElementById('start-overlay').hidden = true;
  document.getElementById('closing-screen').hidden = false;
}

// --- start-up ---------------------------------------------------------------------

async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) return null;
  return new Uint8Array(await response.arrayBuffer());
}

function giveResource(number, bytes) {
  if (!bytes) return;  // left out, as a missing resource is on Windows
  const at = app.module._web_resource_block(number, bytes.length);
  if (at) app.module.HEAPU8.set(bytes, at);
}

async function start() {
  const [module, logo, font, song] = await Promise.all([
    createDentoplex({steps: []}),
    fetchBytes('data/logo.dds'), fetchBytes('data/font_strip.png'), fetchBytes('data/music.mod'),
  ]);
  app.module = module;
  module.steps = [];
  module.cp1252 = (at) => {
    if (!at) return null;
    const heap = module.HEAPU8;
    let end = at;
    while (heap[end]) end++;
    return decodeCp1252(heap.subarray(at, end));
  };
  module.fieldText = (field) => {
    const text = app.main[INPUT_IDS[field]].value;
    if (!text) return 0;
    return allocText(text) || -1;
  };
  giveResource(ID.IDR_LOGO, logo);
  giveResource(ID.IDR_FONT_STRIP, font);
  buildMainWindow();
  Panel.start(module);

  // Browsers play nothing before a gesture: the first click or key starts
  // the music and takes the overlay away.
  const overlay = document.getElementById('start-overlay');
  let started = false;
  const begin = (event) => {
    if (started) return;
    started = true;
    if (event) event.preventDefault();
    overlay.hidden = true;
    document.removeEventListener('keydown', begin, true);
    Music.start(module, song);
    app.main[ID.IDC_RATIO].focus();
  };
  overlay.addEventListener('click', begin);
  document.addEventListener('keydown', begin, true);
  overlay.focus();
  app.ready = true;
  document.body.dataset.ready = '1';
}

start();
