// Reads the Windows program's resource script and writes the page's copy
// of its three dialog templates (sizes, fonts, controls in tab order, in
// dialog units), so that the page lays its forms out as the program does.
// The page's modules import it (an ES module): IDS, the resource numbers
// by name, and TEMPLATES, the templates by dialog.
// Usage: node form_layout.mjs resources/dentoplex.rc > form_layout.js
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const scriptPath = process.argv[2];
const script = readFileSync(scriptPath, 'utf8');
const ids = {};
for (const m of readFileSync(join(dirname(scriptPath), 'resource_ids.h'), 'utf8')
  .matchAll(/^#define\s+(\w+)\s+(-?\d+)/gm)) ids[m[1]] = Number(m[2]);

const number = (word) => {
  word = word.trim();
  if (word in ids) return ids[word];
  const value = Number(word);
  if (Number.isNaN(value)) throw new Error(`unknown number ${word}`);
  return value;
};

// Splits a CONTROL line's arguments; a quoted text stays whole ("" is a
// quote, \n a line break, as the resource compiler reads them).
function splitArguments(line) {
  const parts = [];
  let i = 0;
  while (i < line.length) {
    while (line[i] === ' ') i++;
    let part = '';
    if (line[i] === '"') {
      for (i++; i < line.length; i++) {
        if (line[i] === '"' && line[i + 1] === '"') { part += '"'; i++; }
        else if (line[i] === '"') { i++; break; }
        else if (line[i] === '\\' && line[i + 1] === 'n') { part += '\n'; i++; }
        else part += line[i];
      }
      while (i < line.length && line[i] !== ',') i++;
    } else {
      while (i < line.length && line[i] !== ',') part += line[i++];
      part = part.trim();
    }
    parts.push(part);
    i++;  // the comma
  }
  return parts;
}

const templates = {};
const names = { IDD_MAIN: 'main', IDD_CREDITS: 'credits', IDD_RIDDLE: 'riddle' };
const blocks = script.matchAll(/^(\w+) DIALOGEX 0, 0, (\d+), (\d+)\n([\s\S]*?)^BEGIN\n([\s\S]*?)^END/gm);
for (const [, name, width, height, head, body] of blocks) {
  const font = head.match(/FONT (\d+), "([^"]+)"/);
  const controls = [];
  for (const line of body.split('\n')) {
    const m = line.match(/^\s*CONTROL\s+(.*)$/);
    if (!m) continue;
    const a = splitArguments(m[1]);
    const quotedText = m[1].trimStart().startsWith('"');
    controls.push({
      text: quotedText ? a[0] : '',
      icon: quotedText ? null : number(a[0]),
      id: number(a[1]),
      kind: a[2],
      style: Number(a[3]),
      x: Number(a[4]), y: Number(a[5]), w: Number(a[6]), h: Number(a[7]),
      exStyle: a[8] !== undefined ? Number(a[8]) : 0,
    });
  }
  templates[names[name]] = {
    width: Number(width), height: Number(height),
    fontSize: Number(font[1]), fontName: font[2], controls,
  };
}
process.stdout.write('// Made by web/tools/form_layout.mjs from resources/dentoplex.rc: do not edit.\n');
process.stdout.write(`export const IDS = ${JSON.stringify(ids)};\n`);
process.stdout.write(`export const TEMPLATES = ${JSON.stringify(templates, null, 1)};\n`);
