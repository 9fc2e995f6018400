// The installed app's icons (manifest.webmanifest): the largest image of
// the program's icon, scaled up by whole pixels to keep its Windows look,
// as PNG files app-SIZE.png. The icon's images are 32-bit colour with
// alpha, as tools/asset_generator writes them.
// Usage: node make_app_icons.mjs ICON.ico OUT_FOLDER SIZE...
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

// The largest image of an .ico: width, height and RGBA rows, top row first.
function largestImage(bytes) {
  const count = bytes.readUInt16LE(4);
  let best = null;
  for (let i = 0; i < count; i++) {
    const entry = 6 + 16 * i;
    const width = bytes[entry] || 256, height = bytes[entry + 1] || 256;
    if (!best || width * height > best.width * best.height) {
      best = { width, height, offset: bytes.readUInt32LE(entry + 12) };
    }
  }
  if (!best) throw new Error('the icon holds no image');
  const { width, height, offset } = best;
  const header = bytes.readUInt32LE(offset);
  if (header !== 40 || bytes.readUInt16LE(offset + 14) !== 32) {
    throw new Error(`the icon's ${width} x ${height} image is not a 32-bit bitmap`);
  }
  // Bottom row first, blue, green, red, alpha; the mask after it is unused.
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const from = offset + header + ((height - 1 - y) * width + x) * 4, to = (y * width + x) * 4;
      rgba[to] = bytes[from + 2];
      rgba[to + 1] = bytes[from + 1];
      rgba[to + 2] = bytes[from];
      rgba[to + 3] = bytes[from + 3];
    }
  }
  return { width, height, rgba };
}

// Nearest pixel: each source pixel becomes a block.
function scaledTo(image, size) {
  const out = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const from = (Math.floor((y * image.height) / size) * image.width + Math.floor((x * image.width) / size)) * 4;
      image.rgba.copy(out, (y * size + x) * 4, from, from + 4);
    }
  }
  return out;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const length = Buffer.alloc(4), crc = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// An 8-bit RGBA PNG, rows unfiltered.
function png(rgba, size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const [icon, out, ...sizes] = process.argv.slice(2);
const image = largestImage(readFileSync(icon));
mkdirSync(out, { recursive: true });
for (const size of sizes.map(Number)) writeFileSync(join(out, `app-${size}.png`), png(scaledTo(image, size), size));
