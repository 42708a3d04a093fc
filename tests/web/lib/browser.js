// Debian's Chromium under playwright-core: never a downloaded browser.
'use strict';
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch (e) {
    throw new Error('chromium is not installed (apt-get install -y chromium)');
  }
}

const PLAIN_HOST = 'pairtrace-plain.test';

function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--no-first-run', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--disable-quic',
           // A name for 127.0.0.1 that is not a secure context: plain HTTP, no Web Locks.
           `--host-resolver-rules=MAP ${PLAIN_HOST} 127.0.0.1`],
  });
}

// A phone: 412x915 CSS pixels at 2.625 device pixels each, touch, mobile layout.
const PHONE = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

module.exports = { launch, PHONE, chromiumPath, PLAIN_HOST };
