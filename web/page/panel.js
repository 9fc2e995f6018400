'use strict';
// The animated panel's pacing: one frame each time the browser paints
// (requestAnimationFrame), with the program's millisecond clock. While a
// box or dialog is open the panel stands still, as the Windows main loop
// does; the beat keeps coming from the music (music.js).
const Panel = {
  module: null,
  running: false,
  frames: 0,
  firstFrameAt: 0,  // performance.now() of the first frame
  origin: 0,
  request: 0,
  still: null,      // without WebGL: the still picture's promise

  now() {
    return Math.round(performance.now() - this.origin) | 0;
  },

  start(module) {
    this.module = module;
    const canvas = document.getElementById('panel');
    if (!module._web_panel_init(canvas.width, canvas.height)) {
      // No WebGL: a still picture and a line saying why; the rest of the
      // page works as usual.
      this.still = import('./panel_still.js').then((still) => still.showStillPanel(canvas, module));
      return;
    }
    this.origin = performance.now();
    module._web_panel_start_clock(this.now());
    this.running = true;
    const frame = () => {
      if (!this.running) return;
      if (!window.dentoplex.modals) {
        module._web_panel_frame(this.now());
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
