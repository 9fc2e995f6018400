// Texts cross between the page and the cores as Windows-1252 bytes, as the
// Windows program's ANSI calls pass them (cores.js puts them in the
// module's memory).

const CP1252_80 = '\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d\u008f' +
  '\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e\u0178';

// Characters without a Windows-1252 byte become '?', as ANSI calls make them.
export function encodeCp1252(text) {
  const bytes = [];
  for (const ch of text) {
    const c = ch.codePointAt(0);
    if (c < 0x80 || (c >= 0xa0 && c <= 0xff)) bytes.push(c);
    else {
      const at = CP1252_80.indexOf(ch);
      bytes.push(at >= 0 ? 0x80 + at : 0x3f);
    }
  }
  return new Uint8Array(bytes);
}

export function decodeCp1252(bytes) {
  let text = '';
  for (const b of bytes) text += b >= 0x80 && b < 0xa0 ? CP1252_80[b - 0x80] : String.fromCharCode(b);
  return text;
}
