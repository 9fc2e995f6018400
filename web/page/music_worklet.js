'use strict';
// The audio worklet's player: loads the music module (standalone
// WebAssembly: the mixer and libxmp) and mixes 16-bit stereo into the
// output, 128 frames a call. Notes it starts go to the page with the
// context frame where they sound.

// The few system calls the standalone module imports (libxmp can also load
// from files): none is needed to mix from memory, so each fails at once.
function systemStubs(failure) {
  return new Proxy({}, {get: () => () => failure});
}

class DentoplexMusic extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const {wasm, song} = options.processorOptions;
    const instance = new WebAssembly.Instance(new WebAssembly.Module(wasm), {
      wasi_snapshot_preview1: systemStubs(52),  // WASI's ENOSYS
      env: systemStubs(-38),                    // -ENOSYS, as Emscripten's system calls return
    });
    this.player = instance.exports;
    if (this.player._initialize) this.player._initialize();
    const bytes = new Uint8Array(song);
    const at = this.player.player_alloc(bytes.length);
    new Uint8Array(this.player.memory.buffer, at, bytes.length).set(bytes);
    this.loaded = at !== 0 && this.player.player_load(at, bytes.length, sampleRate) !== 0;
    this.capacity = 128;
    this.out = this.player.player_alloc(this.capacity * 4);
    this.frames = 0;
    this.first = -1;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    if (!this.loaded) return true;
    if (this.first < 0) this.first = currentFrame;
    const frames = left.length;
    if (frames > this.capacity) {
      this.capacity = frames;
      this.out = this.player.player_alloc(frames * 4);
      if (!this.out) return true;
    }
    this.player.player_render(this.out, frames);
    const samples = new Int16Array(this.player.memory.buffer, this.out, frames * 2);
    for (let i = 0; i < frames; i++) {
      left[i] = samples[2 * i] / 32768;
      right[i] = samples[2 * i + 1] / 32768;
    }
    const count = this.player.player_hit_count();
    if (count) {
      const hits = [];
      for (let i = 0; i < count; i++) {
        hits.push([this.first + this.player.player_hit_position(i), this.player.player_hit_instrument(i),
          this.player.player_hit_note(i), this.player.player_hit_volume(i)]);
      }
      this.player.player_hits_done();
      this.port.postMessage(hits);
    }
    return true;
  }
}

registerProcessor('dentoplex-music', DentoplexMusic);
