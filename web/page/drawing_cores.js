// The one door between the page and the gear drawing's WebAssembly
// (gear_drawing.wasm, web_drawing.cpp): fetched with this module the first
// time a drawing is saved (drawing_control.js imports it then), never on
// the page's visit. Standalone WebAssembly: this module loads it itself.
// It imports nothing from the page, whose other modules are bundled into
// one script.

// DrawingFormat's values (drawing/gear_drawing.h).
const FORMATS = { svg: 0, dxf: 1 };

// The few system calls the standalone module could import: none is
// needed to make a file in memory, so each fails at once.
function systemStubs(failure) {
  return new Proxy({}, { get: () => () => failure });
}

let drawing = null;

// The module, fetched once; a failed fetch (offline before any save) is
// tried again at the next press.
async function loadDrawing() {
  if (drawing) return;
  const response = await fetch(new URL('gear_drawing.wasm', import.meta.url));
  if (!response.ok) throw new Error(`gear_drawing.wasm: ${response.status}`);
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), {
    wasi_snapshot_preview1: systemStubs(52),  // WASI's ENOSYS
    env: systemStubs(-38),                    // -ENOSYS, as Emscripten's system calls return
  });
  if (instance.exports._initialize) instance.exports._initialize();
  drawing = instance.exports;
}

const heap = () => new Uint8Array(drawing.memory.buffer);

// The zero-terminated Windows-1252 text at `at`.
function readText(at) {
  const bytes = heap();
  let end = at;
  while (bytes[end]) end++;
  return new TextDecoder('windows-1252').decode(bytes.subarray(at, end));
}

// The drawing of the design the seven input texts find (each Windows-1252
// bytes, as the cores' module read them), as 'svg' or 'dxf':
// { name, bytes }; { refused } with the drawing's own French sentence
// when the file would pass its size limit; null when they find no
// design or memory ran out.
export async function makeDrawing(texts, format) {
  await loadDrawing();
  const blocks = [];
  try {
    const table = drawing.drawing_alloc(4 * texts.length);
    if (!table) return null;
    blocks.push(table);
    for (const [k, text] of texts.entries()) {
      const at = drawing.drawing_alloc(text.length + 1);
      if (!at) return null;
      blocks.push(at);
      heap().set(text, at);
      heap()[at + text.length] = 0;
      new DataView(drawing.memory.buffer).setUint32(table + 4 * k, at, true);
    }
    const made = drawing.drawing_make(table, FORMATS[format]);
    if (made === -2) return { refused: readText(drawing.drawing_refusal()) };
    if (made !== 1) return null;
    const at = drawing.drawing_bytes();
    return { name: readText(drawing.drawing_name()), bytes: heap().slice(at, at + drawing.drawing_size()) };
  } finally {
    blocks.forEach((at) => drawing.drawing_free(at));
  }
}
