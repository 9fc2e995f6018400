// The one door between the page and the program's cores (WebAssembly,
// dentoplex.js): it loads them, answers the two hooks their C++ calls back
// (web_reply.cpp's steps, web_form.cpp's field texts) through the module's
// options, and turns every call into a procedure over plain texts, numbers
// and bytes. No other page script reaches the module's exports, memory or
// in-memory file system.
import createDentoplex from './dentoplex.js';
import { decodeCp1252, encodeCp1252 } from './cp1252.js';

let core = null;
// What the running call decided, in order, and the texts its form reads.
let steps = [];
let fieldTexts = [];
let awards = 0;  // score files handed over, for their folders' names

export async function loadCores() {
  core = await createDentoplex({
    // A step of a call, its texts as Windows-1252 in the module's memory.
    step: (kind, index, text, caption) => steps.push({kind, index, text: readText(text), caption: readText(caption)}),
    // Field `field`'s text in a fresh block, 0 when empty, -1 without memory.
    fieldText: (field) => (fieldTexts[field] ? allocText(fieldTexts[field]) || -1 : 0),
  });
}

// The steps of one call into the cores.
function stepsOf(call) {
  steps = [];
  call();
  const taken = steps;
  steps = [];
  return taken;
}

// A zero-terminated Windows-1252 copy in the module's memory (malloc'd), or 0.
function allocText(text) {
  const bytes = encodeCp1252(text);
  const at = core._malloc(bytes.length + 1);
  if (!at) return 0;
  core.HEAPU8.set(bytes, at);
  core.HEAPU8[at + bytes.length] = 0;
  return at;
}

// The zero-terminated text at `at` in the module's memory, or null.
function readText(at) {
  if (!at) return null;
  const heap = core.HEAPU8;
  let end = at;
  while (heap[end]) end++;
  return decodeCp1252(heap.subarray(at, end));
}

// Blocks of the module's memory for one call, freed after it; null when
// one could not be had (nothing is called then).
function withBlocks(blocks, call) {
  const at = blocks.map((b) => (typeof b === 'string' ? allocText(b) : core._malloc(b.length)));
  try {
    if (at.includes(0)) return null;
    blocks.forEach((b, i) => { if (typeof b !== 'string') core.HEAPU8.set(b, at[i]); });
    return call(...at);
  } finally {
    at.forEach((a) => { if (a) core._free(a); });
  }
}

// The seven input texts of the last run that found a design, as the
// cores read them (Windows-1252 bytes), or null before any; and who is
// told when a run finds one.
let foundTexts = null;
const foundListeners = [];

// "Générer !" on the seven input texts, in the form's order; its steps.
export function generate(texts) {
  fieldTexts = texts;
  try {
    let found = 0;
    const taken = stepsOf(() => { found = core._web_generate(); });
    if (found) {
      foundTexts = texts.map((text) => encodeCp1252(text));
      foundListeners.forEach((listener) => listener());
    }
    return taken;
  } finally {
    fieldTexts = [];
  }
}

export const foundDesignTexts = () => foundTexts;
export const onDesignFound = (listener) => foundListeners.push(listener);

// The riddle's steps for `answer` as typed; null without memory.
export function riddleAnswer(answer) {
  const length = encodeCp1252(answer).length;
  return withBlocks([answer], (at) => stepsOf(() => core._web_riddle_answer(at, length)));
}

export function riddleLol() {
  return stepsOf(() => core._web_riddle_lol());
}

// The award of the bâton for `answer` in the score file `name` (its
// `bytes`, or null for a new file) at `time` (a SYSTEMTIME's 16 bytes).
// Returns { steps, contents } with the file's new bytes after a success
// (else null), or null without memory.
export function award(name, bytes, answer, time) {
  // The core takes the nickname from the path as Windows-1252 bytes; the
  // file system reads path bytes with the browser's UTF-8 decoder (built
  // so). Each award gets a folder of its own, and the file is made under
  // the name the file system will see.
  const FS = core.FS;
  const folder = `/scores-${++awards}`;
  FS.mkdir(folder);
  const path = `${folder}/${name}`;
  const seenName = new TextDecoder('utf-8').decode(encodeCp1252(path));
  try {
    if (bytes) FS.writeFile(seenName, bytes);
    return withBlocks([path, answer, time], (pathAt, answerAt, timeAt) => {
      let outcome = 0;
      const taken = stepsOf(() => { outcome = core._web_award(pathAt, answerAt, timeAt); });
      return {steps: taken, contents: core._web_award_succeeded(outcome) ? FS.readFile(seenName) : null};
    });
  } finally {
    for (const entry of FS.readdir(folder)) {
      if (entry !== '.' && entry !== '..') FS.unlink(`${folder}/${entry}`);
    }
    FS.rmdir(folder);
  }
}

// The steps when the user's file could not be replaced with the new bytes.
export function awardWriteFailed() {
  return stepsOf(() => core._web_award_write_failed());
}

// Resource `number`'s bytes (a data file the page fetched), or nothing
// for a missing one, as a missing resource is on Windows.
export function giveResource(number, bytes) {
  if (!bytes) return;
  const at = core._web_resource_block(number, bytes.length);
  if (at) core.HEAPU8.set(bytes, at);
}

// The animated panel on the canvas "#panel"; false without WebGL.
export const panelInit = (width, height) => core._web_panel_init(width, height) !== 0;
export const panelStartClock = (now) => core._web_panel_start_clock(now);
export const panelFrame = (now) => core._web_panel_frame(now);
export const panelDrawMoment = (time, beat, scroll) => core._web_panel_draw_moment(time, beat, scroll);
export const setGears = (inputTeeth, outputTeeth, inputDiameter, outputDiameter, centreDistance, ratio) =>
  core._web_set_gears(inputTeeth, outputTeeth, inputDiameter, outputDiameter, centreDistance, ratio);

// The music's notes as mixed, the frames heard, and the beats that reached the scene.
export const musicHit = (position, instrument, note, volume) => core._web_music_hit(position, instrument, note, volume);
export const musicHeard = (played) => core._web_music_heard(played);
export const beatsHeard = () => core._web_beats_heard();

// The still picture's image (STILL_LOGO, STILL_FONT_STRIP) as
// { width, height, rgba }, or null.
export function stillImage(image) {
  const at = core._web_still_image(image);
  if (!at) return null;
  const view = new DataView(core.HEAPU8.buffer);
  const width = view.getInt32(at, true), height = view.getInt32(at + 4, true);
  const pixels = view.getUint32(at + 8, true);
  return {width, height, rgba: new Uint8ClampedArray(core.HEAPU8.buffer, pixels, width * height * 4).slice()};
}

// StillPiece: image, u0, u1, x, y, width, height, alpha.
const PIECE_FLOATS = 8;

// The still picture's pieces for a panel of width x height pixels, each
// { image, u0, u1, x, y, width, height, alpha }.
export function stillLayout(width, height) {
  const at = core._web_still_layout(width, height);
  const count = new DataView(core.HEAPU8.buffer).getInt32(at, true);
  const floats = new Float32Array(core.HEAPU8.buffer, at + 4, count * PIECE_FLOATS);
  const pieces = [];
  for (let i = 0; i < count; i++) {
    const [image, u0, u1, x, y, w, h, alpha] = floats.subarray(i * PIECE_FLOATS, (i + 1) * PIECE_FLOATS);
    pieces.push({image, u0, u1, x, y, width: w, height: h, alpha});
  }
  return pieces;
}
