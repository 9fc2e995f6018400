// The page's music player ($BUILD_DIR/web/site/music_player.wasm: the mixer and the
// core libxmp built for WebAssembly) mixes the program's module whole as
// the native and Windows mixers do: the same frames and digest
// (whole_module_digest.h). Loaded as the audio worklet loads it, with the
// same failing system calls, and mixed in 1024-frame buffers up to the
// module's last frame (the page's player loops on).
// usage: node page_player_whole_module.mjs WEB_DIR PROJECT_ROOT
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const [webDir, root] = process.argv.slice(2);
const header = readFileSync(join(root, 'tests/music/whole_module_digest.h'), 'utf8');
const recorded = (name) => BigInt(header.match(new RegExp(`${name} = (0x[0-9a-f]+|[0-9]+)`))[1]);
const frames = Number(recorded('whole_module_frames'));
const digest = recorded('whole_module_digest');

const stubs = (failure) => new Proxy({}, { get: () => () => failure });
const { instance } = await WebAssembly.instantiate(readFileSync(join(webDir, 'music_player.wasm')), {
  wasi_snapshot_preview1: stubs(52),
  env: stubs(-38),
});
const player = instance.exports;
if (player._initialize) player._initialize();
const song = readFileSync(join(root, 'resources/music.mod'));
const at = player.player_alloc(song.length);
new Uint8Array(player.memory.buffer, at, song.length).set(song);
if (!player.player_load(at, song.length, 44100)) {
  console.error('the page\'s player refuses the module');
  process.exit(1);
}

// FNV-1a over the bytes, in two 32-bit halves (BigInt would take minutes).
let high = 0xcbf29ce4, low = 0x84222325;
const mix = (byte) => {
  low ^= byte;
  // (high:low) * 0x100000001b3 = (high:low) * 0x1b3 + (low << 40)
  const lowProduct = (low & 0xffff) * 0x1b3 + (((low >>> 16) * 0x1b3) * 0x10000);
  const carry = Math.floor(lowProduct / 0x100000000);
  high = (Math.imul(high, 0x1b3) + carry + ((low << 8) >>> 0)) >>> 0;
  low = lowProduct >>> 0;
};
const out = player.player_alloc(1024 * 4);
let loud = 0;
for (let done = 0; done < frames; done += 1024) {
  const n = Math.min(1024, frames - done);
  player.player_render(out, n);
  for (const sample of new Int16Array(player.memory.buffer, out, n * 2)) {
    mix(sample & 0xff);
    mix((sample >> 8) & 0xff);
    if (Math.abs(sample) > 1000) loud++;
  }
}
const got = (BigInt(high) << 32n) | BigInt(low);
console.log(`mixed ${frames} frames, digest 0x${got.toString(16)} (recorded 0x${digest.toString(16)}), ${loud} loud samples`);
if (got !== digest || loud < frames / 10) process.exit(1);
