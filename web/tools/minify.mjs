// The page's scripts as the build serves them: the page's ES modules
// (with the cores' dentoplex.js and the made form_layout.js) bundled from
// page_start.js into that one file, and the scripts the browser loads on
// their own (the audio worklet, the offline worker and its registration)
// minified alone, so a visit fetches fewer and smaller files. The sources
// stay one concern a file in web/. Usage: node minify.mjs BUILT_PAGE_FOLDER
import { build, transform } from 'esbuild';
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join, relative } from 'node:path';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node minify.mjs BUILT_PAGE_FOLDER');
  process.exit(2);
}
const ENTRY = 'page_start.js';
const TARGET = ['chrome100', 'firefox100', 'safari15'];

// The modules page_start.js imports end up inside it: their own copies go.
const bundled = await build({
  entryPoints: [join(folder, ENTRY)], bundle: true, format: 'esm', minify: true,
  target: TARGET, write: false, metafile: true, legalComments: 'none', logLevel: 'warning',
});
const inputs = Object.keys(bundled.metafile.inputs).map((input) => basename(input));
writeFileSync(join(folder, ENTRY), bundled.outputFiles[0].contents);
for (const input of inputs) {
  if (input !== ENTRY) rmSync(join(folder, input), { force: true });
}

// The scripts loaded on their own, each minified alone.
for (const name of readdirSync(folder)) {
  if (!name.endsWith('.js') || name === ENTRY) continue;
  const path = join(folder, name);
  const { code } = await transform(readFileSync(path, 'utf8'), {
    minify: true, target: TARGET, legalComments: 'none', sourcefile: name,
  });
  writeFileSync(path, code);
}
console.log(`minify: ${ENTRY} bundles ${inputs.length} modules; scripts in ${relative(process.cwd(), folder) || '.'} minified`);
