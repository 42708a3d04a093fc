// Starts the game (or, with ?driver, the scripted driver) and registers the offline cache.
(() => {
  'use strict';
  const query = new URLSearchParams(location.search);
  const note = document.getElementById('note');

  function say(text) {
    note.textContent = text;
  }

  function load(src, done) {
    const s = document.createElement('script');
    s.src = src;
    s.onload = done;
    s.onerror = () => say(`pairtrace could not load ${src}. Check the connection and reload.`);
    document.body.appendChild(s);
  }

  if (!window.WebAssembly) {
    say('This browser cannot run pairtrace: it has no WebAssembly.');
    return;
  }

  if (query.has('driver')) {
    startDriver();
    return;
  }

  // One tab at a time keeps the progress: a second tab of this site plays on without saving
  // and says so. A reloaded page's old self lets go of the lock a moment after the new one
  // asks, so a page waits a little before it counts as the second tab.
  function withStoreLock(start) {
    let started = false;
    const once = (state) => {
      if (!started) {
        started = true;
        start(state);
      }
    };
    if (!navigator.locks || !navigator.locks.request || !window.AbortController) {
      withStorageLock(once);
      return;
    }
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), 1000);
    navigator.locks.request('pairtrace.store', { signal: abort.signal }, () => {
      clearTimeout(timer);
      once('held');
      return new Promise(() => {});  // held for as long as the page lives
    }).catch(() => once('elsewhere'));
  }

  // A page over plain HTTP has no Web Locks: the lock is then an entry in localStorage, the
  // holder's id and a heartbeat, taken over only once the heartbeat has stopped. A hidden
  // tab's timers may run once a minute, so a beat counts as stopped only well past that.
  function withStorageLock(once) {
    const key = 'pairtrace.store.lock';
    const beat = 1000;
    const stale = 75000;
    const me = Math.random().toString(36).slice(2) + '.' + Date.now().toString(36);
    const read = () => {
      try {
        const v = JSON.parse(window.localStorage.getItem(key));
        return v && typeof v.owner === 'string' && typeof v.at === 'number' ? v : null;
      } catch (e) {
        return null;
      }
    };
    const write = () => {
      try {
        window.localStorage.setItem(key, JSON.stringify({ owner: me, at: Date.now() }));
        return true;
      } catch (e) {
        return false;
      }
    };
    const free = (v) => !v || v.owner === me || Date.now() - v.at > stale || v.at > Date.now() + stale;
    const giveUpAt = Date.now() + 1000;
    const attempt = () => {
      if (!free(read())) {
        if (Date.now() < giveUpAt) setTimeout(attempt, 100);
        else once('elsewhere');
        return;
      }
      // No storage to write to: no store either, and its own reads and saves say so.
      if (!write()) {
        once('held');
        return;
      }
      // Two pages may write at once: the one whose entry is still there a moment later has it.
      setTimeout(() => {
        const v = read();
        if (!v || v.owner !== me) {
          if (Date.now() < giveUpAt) setTimeout(attempt, 100);
          else once('elsewhere');
          return;
        }
        once('held');
        const timer = setInterval(() => {
          const now = read();
          if (!now || now.owner === me) write();
        }, beat);
        window.addEventListener('pagehide', () => {
          clearInterval(timer);
          const now = read();
          if (now && now.owner === me) window.localStorage.removeItem(key);
        });
        // Back from the back-forward cache, the lock given up at pagehide may be another
        // tab's by now: the page starts again and asks.
        window.addEventListener('pageshow', (e) => {
          if (e.persisted) window.location.reload();
        });
      }, 250);
    };
    attempt();
  }

  const lock = new Promise(withStoreLock);
  load('pairtrace.js', () => {
    window.PairtraceGame({
      canvas: document.getElementById('game'),
      // main() waits for the lock; the program's download and compilation do not.
      preRun: [(m) => {
        m.addRunDependency('storeLock');
        lock.then((state) => {
          m.storeLock = state;
          m.removeRunDependency('storeLock');
        });
      }],
      onAbort: (what) => say(`pairtrace stopped: ${what}. Reload to play on; progress is kept.`)
    }).then((m) => {
      // What is on screen, with centres in CSS pixels from the top-left: for tests, and
      // for checking a layout by hand.
      window.pairtraceState = () => {
        const s = JSON.parse(m.UTF8ToString(m._pt_debug_state()));
        const dpr = window.devicePixelRatio || 1;
        const h = s.screen ? s.screen[1] : 0;
        for (const c of (s.cells || []).concat(s.buttons || [])) {
          c.cssX = (c.x + c.w / 2) / dpr;
          c.cssY = (h - (c.y + c.h / 2)) / dpr;
        }
        return s;
      };
      window.pairtraceCells = () => window.pairtraceState().cells;
    });
  });

  // The cache is filled once the game is up, so it never competes with the first frame.
  // Browsers keep service workers to HTTPS and localhost (a secure context). The worker
  // sits beside the page and covers its folder, so the game can live under any sub-path.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js', { scope: './' })
        .catch((e) => console.warn(`pairtrace: no offline copy: ${e}`));
    });
  }

  // ?driver[&seed=N][&ads=off|test][&screen=WxH][&dpi=D]: the scripted driver, one line per
  // call of pairtraceDriver(line[, lineNo]), answering what the command line prints.
  function startDriver() {
    document.title = 'pairtrace scripted driver';
    document.getElementById('pt-splash').remove();
    const args = [];
    for (const [key, option] of [['seed', '--seed'], ['ads', '--ads'], ['screen', '--screen'], ['dpi', '--dpi']]) {
      if (query.has(key)) args.push(option, query.get(key));
    }
    // Text copied into the driver's memory for `use`, freed after.
    const withBytes = (m, text, use) => {
      const bytes = new TextEncoder().encode(String(text));
      const p = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, p);
      try {
        return use(p, bytes.length);
      } finally {
        m._free(p);
      }
    };
    window.pairtraceDriverReady = new Promise((resolve, reject) => {
      load('pairtrace-driver.js', () => {
        window.PairtraceDriver({
          print: (t) => console.log(t),
          printErr: (t) => console.warn(t)
        }).then((m) => {
          window.pairtraceDriverOpen = (options) => {
            const text = Array.isArray(options) ? options.join(' ') : String(options || '');
            return m.ccall('pt_driver_open', 'string', ['string'], [text]);
          };
          window.pairtraceDriver = (line, lineNo) =>
            withBytes(m, line, (p, n) => m.UTF8ToString(m._pt_driver_line(p, n, lineNo | 0)));
          window.pairtraceDriverRefused = () => m._pt_driver_refused() !== 0;
          window.pairtraceDriverWriteFile = (path, text) =>
            withBytes(m, text, (p, n) =>
              m.ccall('pt_driver_write_file', 'string', ['string', 'number', 'number'], [String(path), p, n]));
          const why = window.pairtraceDriverOpen(args);
          say(why ? `pairtrace driver: ${why}`
                  : `pairtrace scripted driver (${args.join(' ') || 'defaults'}): call pairtraceDriver(line)`);
          resolve(why);
        }, reject);
      });
    });
  }
})();
