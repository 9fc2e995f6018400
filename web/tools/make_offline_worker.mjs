// Writes the service worker of one build (sw.js into the built folder):
// the worker's source with the build's files, every file of the folder but
// the worker and the compressed copies a server sends in their place, and
// their hash, under which the worker keeps them. Run it once every other
// file is in place.
// Usage: node make_offline_worker.mjs WORKER_SOURCE BUILT_FOLDER
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const WORKER = 'sw.js';
const BUILD_LINE = /^const BUILD = .*;$/m;

// The folder's files, by their address relative to it, in a fixed order.
function listFiles(folder, prefix = '') {
  const files = [];
  for (const entry of readdirSync(join(folder, prefix), { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) files.push(...listFiles(folder, `${name}/`));
    else if (entry.isFile()) files.push(name);
  }
  return files.sort();
}

const [source, folder] = process.argv.slice(2);
const worker = readFileSync(source, 'utf8');
if (!BUILD_LINE.test(worker)) throw new Error(`${source}: no "const BUILD = ...;" line to fill in`);
const files = listFiles(folder).filter((file) => file !== WORKER && !/\.(br|gz)$/.test(file));
const hash = createHash('sha256').update(worker);
for (const file of files) {
  const bytes = readFileSync(join(folder, file));
  hash.update(`\0${file}\0${bytes.length}\0`).update(bytes);
}
const build = { version: hash.digest('hex').slice(0, 16), files };
writeFileSync(join(folder, WORKER), worker.replace(BUILD_LINE, () => `const BUILD = ${JSON.stringify(build)};`));
