// The animated panel's pacing: one frame each time the browser paints
// (requestAnimationFrame), with the program's millisecond clock. While a
// box or dialog is open the panel stands still, as the Windows main loop
// does; the beat keeps coming from the music (music.js).
import { app } from './page_state.js';
import { panelFrame, panelInit, panelStartClock } from './cores.js';
import { showStillPanel } from './panel_still.js';

export const panel = {
  running: false,
  frames: 0,
  firstFrameAt: 0,  // performance.now() of the first frame
  origin: 0,
  request: 0,

  // The program's clock: milliseconds since the panel started.
  now() {
    return Math.round(performance.now() - this.origin) | 0;
  },

  start() {
    const canvas = document.getElementById('panel');
    if (!panelInit(canvas.width, canvas.height)) {
      // No WebGL: a still picture and a line saying why; the rest of the
      // page works as usual.
      showStillPanel(canvas);
      return;
    }
    this.origin = performance.now();
    panelStartClock(this.now());
    this.running = true;
    const frame = () => {
      if (!this.running) return;
      if (!app.modals) {
        panelFrame(this.now());
        if (!this.frames++) this.firstFrameAt = performance.now();
      }
      this.request = requestAnimationFrame(frame);
    };
    this.request = requestAnimationFrame(frame);
  },

  stop() {
    this.running = false;
    cancelAnimationFrame(this.request);
  },
};
