// The animated panel's pacing: one frame each time the browser paints
// (requestAnimationFrame), with the program's millisecond clock. While a
// box or dialog is open the panel stands still, as the Windows main loop
// does; the beat keeps coming from the music (music.js). The Animation
// control holds it on its picture (animation_control.js).
import { app } from './page_state.js';
import { panelFrame, panelInit, panelStartClock } from './cores.js';
import { coverWithStill, showStillPanel } from './panel_still.js';

export const panel = {
  running: false,   // started (WebGL) and not stopped
  still: false,     // held on its picture
  frames: 0,
  firstFrameAt: 0,  // performance.now() of the first frame
  origin: 0,
  heldAt: 0,
  request: 0,
  cover: null,      // the still picture shown until a first frame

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
    this.origin = this.heldAt = performance.now();
    panelStartClock(this.now());
    this.running = true;
    // Started still: a picture until it moves, not an empty frame.
    if (this.still) this.cover = coverWithStill(canvas);
    else this.loop();
  },

  loop() {
    const frame = () => {
      if (!this.running || this.still) return;
      if (!app.modals) {
        panelFrame(this.now());
        if (!this.frames++) this.firstFrameAt = performance.now();
        if (this.cover) {
          this.cover.remove();
          this.cover = null;
        }
      }
      this.request = requestAnimationFrame(frame);
    };
    this.request = requestAnimationFrame(frame);
  },

  // Held, the panel keeps its picture; let go, it goes on from that
  // picture, its clock not counting the time held.
  hold(still) {
    if (still === this.still) return;
    this.still = still;
    if (!this.running) return;
    if (still) {
      this.heldAt = performance.now();
      cancelAnimationFrame(this.request);
    } else {
      this.origin += performance.now() - this.heldAt;
      this.loop();
    }
  },

  stop() {
    this.running = false;
    cancelAnimationFrame(this.request);
  },
};
