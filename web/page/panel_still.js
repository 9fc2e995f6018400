// The panel where the browser gives no WebGL: a still picture of the
// overlay (the logo and the scroller's first line on the panel's
// background) drawn with a canvas 2D context from the page's own images,
// which the program's readers decode (web_panel_still.cpp), and one line
// saying that the animation needs WebGL. Shown only then, by panel.js;
// the same picture, without the line, covers the panel that starts still
// (reduced motion) until its first frame.
import { stillImage, stillLayout } from './cores.js';

export const STILL_NOTE = 'L\'animation a besoin de WebGL.';

const STILL_LOGO = 0, STILL_FONT_STRIP = 1;

// One of the two images on a canvas of its own, or null.
function imageCanvas(image) {
  const decoded = stillImage(image);
  if (!decoded) return null;
  const canvas = document.createElement('canvas');
  canvas.width = decoded.width;
  canvas.height = decoded.height;
  canvas.getContext('2d').putImageData(new ImageData(decoded.rgba, decoded.width, decoded.height), 0, 0);
  return canvas;
}

function drawStill(context) {
  const { width, height } = context.canvas;
  context.fillStyle = 'rgb(42, 42, 42)';
  context.fillRect(0, 0, width, height);
  const images = [imageCanvas(STILL_LOGO), imageCanvas(STILL_FONT_STRIP)];
  for (const piece of stillLayout(width, height)) {
    const source = images[piece.image];
    if (!source) continue;  // left out, as the animated panel leaves out a missing image
    context.globalAlpha = piece.alpha;
    context.drawImage(source, piece.u0 * source.width, 0, (piece.u1 - piece.u0) * source.width, source.height,
      piece.x, piece.y, piece.width, piece.height);
  }
  context.globalAlpha = 1;
}

// Draws the still picture into the panel's canvas and puts the line over
// its top, above the logo.
export function showStillPanel(canvas) {
  const context = canvas.getContext('2d');
  if (context) drawStill(context);
  const note = document.createElement('p');
  note.className = 'panel-still-note';
  note.textContent = STILL_NOTE;
  Object.assign(note.style, {
    position: 'absolute', left: '0', right: '0', top: '6px', margin: '0', textAlign: 'center',
    color: 'rgb(242, 242, 242)', fontSize: '13px', lineHeight: '16px', pointerEvents: 'none',
  });
  canvas.after(note);
}

// A canvas over the panel's, with the still picture; panel.js takes it
// away at the first frame.
export function coverWithStill(canvas) {
  const cover = document.createElement('canvas');
  cover.className = 'panel-cover';
  cover.width = canvas.width;
  cover.height = canvas.height;
  for (const size of ['--w', '--h']) cover.style.setProperty(size, canvas.style.getPropertyValue(size));
  cover.setAttribute('aria-hidden', 'true');
  const context = cover.getContext('2d');
  if (context) drawStill(context);
  canvas.after(cover);
  return cover;
}
