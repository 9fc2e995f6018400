// Serves the built page ($BUILD_DIR/web/site) for people and for the browser tests.
// The files go out through sirv in its default mode: it lists the folder's
// files and serves only those, so no encoded "..", separator or malformed
// escape can reach anything else. This file adds what sirv leaves to its
// caller: GET and HEAD only, the page's security headers, a safe Range, and
// a fresh file list after a rebuild.
// Usage: node serve.mjs DIR [--port N] [--host ADDRESS]
//        (port 0: any free port; host 127.0.0.1 unless given)
import { existsSync, watch } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import sirv from 'sirv';

// Scripts and WebAssembly from the page's own origin only, no inline script
// or style attribute, no eval ('wasm-unsafe-eval' lets WebAssembly compile
// and nothing else). web/index.html carries the same policy as a meta
// element for static hosts, less frame-ancestors, which only a header can set.
export const CONTENT_SECURITY_POLICY = [
  "default-src 'self'",
  "script-src 'self' 'wasm-unsafe-eval'",
  "style-src 'self'",
  "img-src 'self'",
  "connect-src 'self'",
  "worker-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
  "frame-ancestors 'none'",
].join('; ');

const SECURITY_HEADERS = {
  'Content-Security-Policy': CONTENT_SECURITY_POLICY,
  'X-Content-Type-Options': 'nosniff',
  'Referrer-Policy': 'no-referrer',
};

// Types sirv does not know, or knows without a charset.
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.ico': 'image/x-icon',
  '.dds': 'application/octet-stream', '.mod': 'application/octet-stream',
};

const ALLOWED_METHODS = 'GET, HEAD';

// Every file is checked again by the browser (no-cache, validated by its
// ETag), so a rebuilt page is never mixed with a cached one. The compressed
// copies that the build writes beside the files (file.br, file.gz) go to
// browsers that accept them.
function fileHandler(root) {
  return sirv(root, {
    etag: true,
    brotli: true,
    gzip: true,
    setHeaders(response, pathname) {
      const type = TYPES[extname(pathname)];
      if (type) response.setHeader('Content-Type', type);
    },
    onNoMatch(request, response) {
      response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('not found\n');
    },
  });
}

// One range, start to end or start onwards, within reason: anything else
// is dropped so that the whole file goes out (a server may ignore Range).
// sirv would hand a reversed range to the file stream, which throws.
function keepSimpleRange(request) {
  const range = request.headers.range;
  if (range === undefined) return;
  const match = /^bytes=(\d{1,15})-(\d{0,15})$/.exec(range);
  if (!match || (match[2] !== '' && Number(match[2]) < Number(match[1]))) delete request.headers.range;
}

// Resolves with { server, url } once listening (127.0.0.1 unless told).
export function startServer(root, port = 0, host = '127.0.0.1') {
  root = resolve(root);
  let files = fileHandler(root);
  // sirv lists the files once, with their sizes: a rebuild while serving
  // (tools/build.sh web beside ./run.sh --web) makes the list anew at the
  // next request.
  let stale = false;
  let watcher = null;
  try {
    watcher = watch(root, {recursive: true}, () => { stale = true; });
    watcher.on('error', () => { stale = true; });
    watcher.unref();
  } catch {
    watcher = null;
  }
  const server = createServer((request, response) => {
    for (const [name, value] of Object.entries(SECURITY_HEADERS)) response.setHeader(name, value);
    response.setHeader('Cache-Control', 'no-cache');
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {'Allow': ALLOWED_METHODS, 'Content-Type': 'text/plain; charset=utf-8'})
        .end('method not allowed\n');
      return;
    }
    // A file that vanishes between the listing and the read (a rebuild)
    // ends that answer, not the server.
    response.on('pipe', (source) => source.on('error', () => response.destroy()));
    keepSimpleRange(request);
    try {
      if (stale || !watcher) {
        files = fileHandler(root);
        stale = false;
      }
      files(request, response);
    } catch {
      if (!response.headersSent) response.writeHead(500).end();
      else response.destroy();
    }
  });
  server.on('close', () => watcher?.close());
  return new Promise((done, fail) => {
    server.on('error', fail);
    server.listen(port, host, () => {
      const shown = host === '127.0.0.1' ? 'localhost' : host.includes(':') ? `[${host}]` : host;
      done({server, url: `http://${shown}:${server.address().port}/`});
    });
  });
}

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2];
  if (!root || root.startsWith('--')) {
    console.error('usage: node serve.mjs DIR [--port N] [--host ADDRESS]');
    process.exit(2);
  }
  if (!existsSync(join(root, 'index.html'))) {
    console.error(`serve: no page in ${root} (tools/build.sh web builds one)`);
    process.exit(1);
  }
  const port = Number(option('--port', '8737'));
  const host = option('--host', '127.0.0.1');
  try {
    const {url} = await startServer(root, port, host);
    console.log(`Darezazedi Dentoplex (web): ${url}  (Ctrl+C to stop)`);
  } catch (error) {
    console.error(`serve: cannot listen on ${host} port ${port}: ${error.code || error.message}`);
    process.exit(1);
  }
}
