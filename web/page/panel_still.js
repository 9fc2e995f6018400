// The panel where the browser gives no WebGL: a still picture of the
// overlay (the logo and the scroller's first line on the panel's
// background) drawn with a canvas 2D context from the page's own images,
// which the program's readers decode (web_panel_still.cpp), and one line
// saying that the animation needs WebGL. Loaded only then, by panel.js.

export const STILL_NOTE = 'L\'animation a besoin de WebGL.';

const STILL_LOGO = 0, STILL_FONT_STRIP = 1;
const PIECE_FLOATS = 8;  // StillPiece: image, u0, u1, x, y, width, height, alpha

// One of the two images on a canvas of its own, or null.
function imageCanvas(module, image) {
  const at = module._web_still_image(image);
  if (!at) return null;
  const view = new DataView(module.HEAPU8.buffer);
  const width = view.getInt32(at, true), height = view.getInt32(at + 4, true);
  const pixels = view.getUint32(at + 8, true);
  const rgba = new Uint8ClampedArray(module.HEAPU8.buffer, pixels, width * height * 4).slice();
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
  return canvas;
}

function drawStill(context, module) {
  const { width, height } = context.canvas;
  context.fillStyle = 'rgb(42, 42, 42)';
  context.fillRect(0, 0, width, height);
  const images = [imageCanvas(module, STILL_LOGO), imageCanvas(module, STILL_FONT_STRIP)];
  const at = module._web_still_layout(width, height);
  const count = new DataView(module.HEAPU8.buffer).getInt32(at, true);
  const pieces = new Float32Array(module.HEAPU8.buffer, at + 4, count * PIECE_FLOATS);
  for (let i = 0; i < count; i++) {
    const [image, u0, u1, x, y, w, h, alpha] = pieces.subarray(i * PIECE_FLOATS, (i + 1) * PIECE_FLOATS);
    const source = images[image];
    if (!source) continue;  // left out, as the animated panel leaves out a missing image
    context.globalAlpha = alpha;
    context.drawImage(source, u0 * source.width, 0, (u1 - u0) * source.width, source.height, x, y, w, h);
  }
  context.globalAlpha = 1;
}

// Draws the still picture into the panel's canvas and puts the line over
// its top, above the logo.
export function showStillPanel(canvas, module) {
  const context = canvas.getContext('2d');
  if (context) drawStill(context, module);
  const note = document.createElement('p');
  note.className = 'panel-still-note';
  note.textContent = STILL_NOTE;
  Object.assign(note.style, {
    position: 'absolute', left: '0', right: '0', top: '6px', margin: '0', textAlign: 'center',
    color: 'rgb(242, 242, 242)', fontSize: '13px', lineHeight: '16px', pointerEvents: 'none',
  });
  canvas.after(note);
}
