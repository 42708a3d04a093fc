// A static file server on 127.0.0.1 for the browser tests and the size benchmark. It
// answers conditional requests with 304, as any real host does, and counts the bytes it
// sends per path so a benchmark can say what a visit downloaded.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

function start(root, { port = 0 } = {}) {
  const log = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        log.push({ path: url.pathname, status: 404, bytes: 0 });
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Last-Modified': st.mtime.toUTCString(),
        ETag: etag,
        'Cache-Control': 'no-cache',
      };
      if (req.headers['if-none-match'] === etag) {
        log.push({ path: url.pathname, status: 304, bytes: 0 });
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = st.size;
      log.push({ path: url.pathname, status: 200, bytes: st.size });
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
        return;
      }
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: p } = server.address();
      resolve({
        url: `http://127.0.0.1:${p}/`,
        log,
        close: () => new Promise((r) => server.close(() => r())),
      });
    });
  });
}

module.exports = { start };
