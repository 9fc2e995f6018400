// The music: the module mixed by libxmp (WebAssembly) inside an audio
// worklet, looped. The worklet tells which notes it mixed and at which
// frame of the audio context they sound; the page fires the beat when the
// context's clock says that frame has gone to the output.
import { musicHeard, musicHit } from './cores.js';

export const music = {
  context: null,
  node: null,
  playerBytes: null,
  muted: false,   // the Son control switched off (sound_control.js)
  hidden: false,  // the page hidden

  async loadPlayer() {
    if (!this.playerBytes) {
      const response = await fetch('music_player.wasm');
      this.playerBytes = await response.arrayBuffer();
    }
    return this.playerBytes;
  },

  // Must be called from a user gesture: the context is made and resumed
  // there (unless the sound is off), the worklet joins it when loaded.
  start(song) {
    if (!song || this.context) return;
    let context;
    try {
      context = new AudioContext({sampleRate: 44100, latencyHint: 'interactive'});
    } catch (error) {
      return;  // no sound output: the program carries on silently
    }
    this.context = context;
    this.follow();
    (async () => {
      await context.audioWorklet.addModule('music_worklet.js');
      const wasm = await this.loadPlayer();
      if (this.context !== context) return;  // stopped meanwhile
      const node = this.makeNode(context, wasm, song);
      node.port.onmessage = (event) => {
        for (const [position, instrument, note, volume] of event.data) {
          musicHit(position, instrument, note, volume);
        }
      };
      node.connect(context.destination);
      this.node = node;
      // The output clock is read at each display frame, whatever the panel does.
      const poll = () => {
        if (this.context !== context) return;
        this.reportHeard();
        requestAnimationFrame(poll);
      };
      requestAnimationFrame(poll);
    })().catch((error) => console.error('music:', error));
  },

  makeNode(context, wasm, song) {
    return new AudioWorkletNode(context, 'dentoplex-music', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
      processorOptions: {wasm, song: song.slice().buffer},
    });
  },

  // Frames of the context handed to the system's output: the clock less
  // the context's own buffering. Plain reads: in Firefox,
  // getOutputTimestamp() and outputLatency ask the sound server across
  // processes while the audio graph is locked, and read at each frame they
  // can hang the tab when the music starts.
  reportHeard() {
    if (!this.node || this.context.state !== 'running') return;
    const heard = this.context.currentTime - (this.context.baseLatency || 0);
    if (heard > 0) musicHeard(heard * this.context.sampleRate);
  },

  // The context runs while the sound is on and the page shows, and waits
  // suspended otherwise: its clock stands still, so no beat is heard.
  follow() {
    const context = this.context;
    if (!context) return;
    const step = this.muted || this.hidden ? context.suspend() : context.resume();
    step.catch(() => {});  // closed meanwhile (" Quitter")
  },

  stop() {
    if (!this.context) return;
    const context = this.context;
    this.context = null;
    this.node = null;
    context.close();
  },

  // The player's output for `frames` frames, off line: what the page plays.
  async render(song, frames) {
    const context = new OfflineAudioContext(2, frames, 44100);
    await context.audioWorklet.addModule('music_worklet.js');
    const node = this.makeNode(context, await this.loadPlayer(), song);
    node.connect(context.destination);
    const buffer = await context.startRendering();
    return [buffer.getChannelData(0), buffer.getChannelData(1)];
  },
};
