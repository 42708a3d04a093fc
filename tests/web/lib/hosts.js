// Other programs serving the game in a test: Python's plain static server, or
// scripts/web-serve.sh. Started, waited for until they answer, stopped.
'use strict';
const http = require('http');
const net = require('net');
const os = require('os');
const { spawn } = require('child_process');

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// One GET: { status, type, body } or the connection's error.
function get(url) {
  return new Promise((resolve, reject) => {
    const req = http.get(url, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'], body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.setTimeout(5000, () => req.destroy(new Error('no answer from ' + url)));
  });
}

// This machine's IPv4 addresses that other machines could reach.
function lanAddresses() {
  return Object.values(os.networkInterfaces()).flat()
    .filter((i) => i && i.family === 'IPv4' && !i.internal).map((i) => i.address);
}

// Runs a server program and resolves once `url` answers; its output is kept for checks.
async function startServer(cmd, args, url, { env, cwd } = {}) {
  const proc = spawn(cmd, args, { cwd, env: { ...process.env, PYTHONUNBUFFERED: '1', ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  const host = { stdout: '', stderr: '', exited: null };
  proc.stdout.on('data', (d) => { host.stdout += d; });
  proc.stderr.on('data', (d) => { host.stderr += d; });
  const exited = new Promise((r) => proc.on('exit', (code, signal) => { host.exited = { code, signal }; r(); }));
  host.stop = async () => {
    if (!host.exited) proc.kill('SIGTERM');
    await exited;
  };
  const end = Date.now() + 15000;
  for (;;) {
    if (host.exited) throw new Error(`${cmd} ${args.join(' ')} exited (${JSON.stringify(host.exited)}):\n${host.stdout}${host.stderr}`);
    try {
      await get(url);
      return host;
    } catch (e) {
      if (Date.now() > end) {
        await host.stop();
        throw new Error(`${cmd} never answered on ${url}:\n${host.stdout}${host.stderr}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}

module.exports = { freePort, get, lanAddresses, startServer };
