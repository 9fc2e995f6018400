// What the page's tests, benchmark and screenshot tool read of it: one
// object, window.dentoplex, set once at start-up, before the cores load.
// Read-mostly: a test may stop the panel or call into the cores, and
// changes nothing else.
//
//   ready        true once the cores are loaded and the main window built
//                (document.body.dataset.ready is '1' from then on too)
//   modals       boxes and dialogs open (the panel stands still meanwhile)
//   panel        panel.js's record: running, still (held by the
//                Animation control), frames, firstFrameAt
//                (performance.now() of the first frame), now() (the
//                program's clock), stop()
//   music        music.js's record: context (null before the first
//                gesture and after " Quitter"), node (the worklet's, once
//                it plays), render(song, frames) (the player's output off
//                line), stop()
//   cores        cores.js's procedures: generate(texts), riddleAnswer(text),
//                beatsHeard(), panelFrame(now), panelDrawMoment(time,
//                beat, scroll), setGears(...), stillImage(image), ...
//   templates    the dialog templates from the resource script
//                (form_layout.js): main, credits, riddle
//   controls     the page's own controls' state, read-only: sound (the
//                Son control on), animation (the Animation control on)
import { app } from './page_state.js';
import { TEMPLATES } from './form_layout.js';
import * as cores from './cores.js';
import { panel } from './panel.js';
import { music } from './music.js';
import { choices } from './page_choices.js';

export function offerPageSurface() {
  window.dentoplex = Object.freeze({
    get ready() { return app.ready; },
    get modals() { return app.modals; },
    panel,
    music,
    cores,
    templates: TEMPLATES,
    controls: Object.freeze({
      get sound() { return choices.sound; },
      get animation() { return choices.animation; },
    }),
  });
}
