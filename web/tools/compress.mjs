// Writes Brotli and gzip copies (file.br, file.gz) beside the built page's
// files, at the best compression Node's zlib has, for web/tools/serve.mjs (or any
// server that sends precompressed files) to give to browsers that accept
// them: the text and WebAssembly files, and the data and icons where a copy
// is worth it (not the PNG-compressed ones). A copy is rewritten when its
// file is newer; copies whose file is gone are removed, so none is ever
// served stale.
// Usage: node compress.mjs DIR
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

// Formats that are compressed already.
const PACKED = new Set(['.png', '.jpg', '.jpeg', '.webp', '.gif', '.woff2']);
// A copy that saves less than this is not worth a second file.
const WORTH = 0.9;

const COPIES = [
  {suffix: '.br', compress: (bytes, text) => brotliCompressSync(bytes, {params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
    [constants.BROTLI_PARAM_MODE]: text ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  }})},
  {suffix: '.gz', compress: (bytes) => gzipSync(bytes, {level: constants.Z_BEST_COMPRESSION, memLevel: 9})},
];
const TEXT = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.svg', '.txt']);

function* filesUnder(folder) {
  for (const entry of readdirSync(folder, {withFileTypes: true})) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* filesUnder(path);
    else if (entry.isFile()) yield path;
  }
}

const modified = (path) => { try { return statSync(path).mtimeMs; } catch { return -1; } };

export function compressFolder(folder) {
  const written = [];
  const all = [...filesUnder(folder)];
  const present = new Set(all);
  for (const path of all) {
    const copy = COPIES.find((c) => path.endsWith(c.suffix));
    if (copy) {
      if (!present.has(path.slice(0, -copy.suffix.length))) rmSync(path);
      continue;
    }
    if (PACKED.has(extname(path))) continue;
    const source = modified(path);
    let bytes = null;
    for (const {suffix, compress} of COPIES) {
      const target = path + suffix;
      if (modified(target) >= source) continue;
      bytes ??= readFileSync(path);
      const packed = compress(bytes, TEXT.has(extname(path)));
      if (packed.length <= bytes.length * WORTH) {
        writeFileSync(target, packed);
        written.push([target, bytes.length, packed.length]);
      } else {
        rmSync(target, {force: true});
      }
    }
  }
  return written;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node compress.mjs DIR');
    process.exit(2);
  }
  const written = compressFolder(folder);
  if (written.length > 0) console.log(`compress: ${written.length} compressed copies written`);
}
