// The page's server (web/tools/serve.mjs) against hostile requests, and its
// compressed copies (web/tools/compress.mjs). A small site is served from a
// folder whose sibling's name starts like it (site/, site-secret/): no
// request may ever bring back the sibling's bytes, every hostile request
// gets a 4xx answer, and the server still answers / after each. Requests
// go out as raw bytes, so nothing normalises them on the way.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const root = process.env.DENTOPLEX_ROOT;
const { startServer, CONTENT_SECURITY_POLICY } = await import(join(root, 'web', 'tools', 'serve.mjs'));
const { compressFolder } = await import(join(root, 'web', 'tools', 'compress.mjs'));

const SECRET = 'hors du site: 5f0c7e1a-ce fichier ne doit jamais sortir';
const INDEX = '<!DOCTYPE html><title>site</title>\n';
const SCRIPT = `// ${'le script de la page, assez long pour valoir une copie compressée. '.repeat(40)}\n`;

let folder, site, server, port;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'dentoplex serveur été-'));
  site = join(folder, 'site');
  mkdirSync(join(site, 'data'), { recursive: true });
  mkdirSync(join(folder, 'site-secret'));
  writeFileSync(join(site, 'index.html'), INDEX);
  writeFileSync(join(site, 'page.js'), SCRIPT);
  writeFileSync(join(site, 'data', 'logo.dds'), 'DDS ');
  writeFileSync(join(folder, 'site-secret', 'secret.txt'), SECRET);
  writeFileSync(join(folder, 'secret.txt'), SECRET);
  compressFolder(site);
  ({ server } = await startServer(site, 0));
  port = server.address().port;
});

after(() => {
  server?.close();
  rmSync(folder, { recursive: true, force: true });
});

// Sends bytes as they are and reads the whole answer (the server closes).
function rawRequest(bytes) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    socket.setTimeout(30000, () => {
      socket.destroy();
      fail(new Error(`no answer within 30 s to ${JSON.stringify(bytes.slice(0, 100))}`));
    });
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', fail);
    socket.on('close', () => {
      const raw = Buffer.concat(chunks);
      const head = raw.toString('latin1').split('\r\n\r\n')[0].split('\r\n');
      const headers = Object.fromEntries(head.slice(1).map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      done({ raw, status: Number(head[0].split(' ')[1]), headers });
    });
    socket.write(bytes);
  });
}

const request = (method, target, extra = '') =>
  rawRequest(`${method} ${target} HTTP/1.1\r\nHost: localhost\r\n${extra}Connection: close\r\n\r\n`);

const HOSTILE = [
  ['malformed escape', 'GET', '/%'],
  ['malformed escape, not hex', 'GET', '/%zz'],
  ['malformed escape in a folder', 'GET', '/data/%E0%A4%A'],
  ['encoded slash after ..', 'GET', '/..%2fsite-secret%2fsecret.txt'],
  ['encoded dots', 'GET', '/%2e%2e/site-secret/secret.txt'],
  ['encoded dots and slash', 'GET', '/%2e%2e%2fsecret.txt'],
  ['encoded backslash', 'GET', '/..%5csite-secret%5csecret.txt'],
  ['plain dot segments', 'GET', '/../site-secret/secret.txt'],
  ['dot segments below a folder', 'GET', '/data/../../secret.txt'],
  ['double slash', 'GET', '//site-secret/secret.txt'],
  ['encoded NUL', 'GET', '/%00'],
  ['NUL before an extension', 'GET', '/index.html%00.png'],
  ['raw NUL byte', 'GET', '/index.html\0.png'],
  ['8 KB path', 'GET', `/${'a'.repeat(8192)}`],
  ['8 KB of dot segments', 'GET', `${'/..'.repeat(2730)}/secret.txt`],
  ['folder without index', 'GET', '/data'],
  ['folder without index, slash', 'GET', '/data/'],
  ['POST', 'POST', '/'],
  ['PUT', 'PUT', '/index.html'],
  ['DELETE', 'DELETE', '/index.html'],
  ['OPTIONS', 'OPTIONS', '*'],
  ['TRACE', 'TRACE', '/'],
  ['PROPFIND', 'PROPFIND', '/'],
];

test('hostile requests get a 4xx answer, never a byte from outside the site, and the server goes on', async () => {
  const answers = [];
  for (const [name, method, target] of HOSTILE) {
    const answer = await request(method, target);
    answers.push(`${name}: ${answer.status}`);
    assert.ok(answer.status >= 400 && answer.status < 500, `${name} (${method} ${target.slice(0, 60)}): ${answer.status}`);
    assert.ok(!answer.raw.includes(SECRET), `${name} brought back a file from outside the site`);
    if (!['GET', 'HEAD'].includes(method)) {
      assert.equal(answer.status, 405, name);
      assert.equal(answer.headers.allow, 'GET, HEAD', name);
    }
    const index = await request('GET', '/');
    assert.equal(index.status, 200, `after ${name}, / answered ${index.status}`);
    assert.ok(index.raw.includes(INDEX), `after ${name}, / did not bring the page`);
  }
  console.log(answers.join('\n'));
});

test('a Range the file stream cannot take gets the whole file, and the server goes on', async () => {
  for (const range of ['bytes=20-5', 'bytes=-5-2', 'bytes=0-1,4-5', 'bytes=99999999999999999999-']) {
    const answer = await request('GET', '/index.html', `Range: ${range}\r\n`);
    assert.equal(answer.status, 200, range);
    assert.ok(answer.raw.includes(INDEX), range);
  }
  const part = await request('GET', '/index.html', 'Range: bytes=2-5\r\n');
  assert.equal(part.status, 206);
  assert.ok(part.raw.toString().endsWith(INDEX.slice(2, 6)));
});

test('every answer carries the security headers; the page carries the same policy', async () => {
  for (const [method, target] of [['GET', '/'], ['HEAD', '/page.js'], ['GET', '/nothing'], ['POST', '/']]) {
    const { headers } = await request(method, target);
    assert.equal(headers['content-security-policy'], CONTENT_SECURITY_POLICY, `${method} ${target}`);
    assert.equal(headers['x-content-type-options'], 'nosniff');
    assert.equal(headers['referrer-policy'], 'no-referrer');
    assert.equal(headers['cache-control'], 'no-cache');
  }
  // A meta element cannot set frame-ancestors; everything else is the same.
  const page = readFileSync(join(root, 'web', 'page', 'index.html'), 'utf8');
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
  assert.ok(meta, 'web/index.html has no Content-Security-Policy meta element');
  assert.equal(meta[1], CONTENT_SECURITY_POLICY.replace("; frame-ancestors 'none'", ''));
});

function fetchDecoded(path, acceptEncoding) {
  return new Promise((done, fail) => {
    get({ port, host: '127.0.0.1', path, headers: acceptEncoding ? { 'Accept-Encoding': acceptEncoding } : {} }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const raw = Buffer.concat(chunks);
        const encoding = response.headers['content-encoding'];
        const body = encoding === 'br' ? brotliDecompressSync(raw) : encoding === 'gzip' ? gunzipSync(raw) : raw;
        done({ response, encoding, raw, body: body.toString() });
      });
    }).on('error', fail);
  });
}

test('compressed copies go to browsers that accept them, and are redone when the file changes', async () => {
  const cases = [
    ['gzip, deflate, br, zstd', 'br'],
    ['gzip', 'gzip'],
    ['identity', undefined],
    ['', undefined],
  ];
  for (const [accept, expected] of cases) {
    const { response, encoding, raw, body } = await fetchDecoded('/page.js', accept);
    assert.equal(encoding, expected, `Accept-Encoding: ${accept}`);
    assert.equal(body, SCRIPT, `Accept-Encoding: ${accept}`);
    assert.equal(response.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.equal(response.headers.vary, 'Accept-Encoding');
    if (expected) assert.ok(raw.length < SCRIPT.length / 4, `${expected}: ${raw.length} bytes for ${SCRIPT.length}`);
  }
  // A rebuilt file gets new copies; a copy whose file is gone goes too.
  const changed = `${SCRIPT}// rebuilt, a little longer\n`;
  writeFileSync(join(site, 'page.js'), changed);
  const later = new Date(Date.now() + 5000);
  utimesSync(join(site, 'page.js'), later, later);
  writeFileSync(join(site, 'gone.js.br'), 'orphan');
  compressFolder(site);
  assert.throws(() => readFileSync(join(site, 'gone.js.br')), /ENOENT/);
  // The server lists the files anew when the file system tells it of the
  // change: until then an answer may be the old file or cut short.
  for (const accept of ['br', 'gzip', '']) {
    let seen;
    for (const start = Date.now(); Date.now() - start < 30000;) {
      seen = await fetchDecoded('/page.js', accept).then(({ body }) => body, (error) => String(error));
      if (seen === changed) break;
      await new Promise((wake) => setTimeout(wake, 50));
    }
    assert.equal(seen, changed, `after a rebuild, Accept-Encoding: ${accept}`);
  }
});
