// Starts the game (or, with ?driver, the scripted driver) and registers the offline cache.
(function () {
  'use strict';
  var query = new URLSearchParams(location.search);
  var note = document.getElementById('note');

  function say(text) {
    note.textContent = text;
  }

  function load(src, done) {
    var s = document.createElement('script');
    s.src = src;
    s.onload = done;
    s.onerror = function () {
      say('pairtrace could not load ' + src + '. Check the connection and reload.');
    };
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
    var started = false;
    function once(state) {
      if (!started) {
        started = true;
        start(state);
      }
    }
    if (!navigator.locks || !navigator.locks.request || !window.AbortController) {
      once('held');
      return;
    }
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, 1000);
    navigator.locks.request('pairtrace.store', { signal: abort.signal }, function () {
      clearTimeout(timer);
      once('held');
      return new Promise(function () {});  // held for as long as the page lives
    }).catch(function () {
      once('elsewhere');
    });
  }

  var lock = new Promise(withStoreLock);
  load('pairtrace.js', function () {
    window.PairtraceGame({
      canvas: document.getElementById('game'),
      // main() waits for the lock; the program's download and compilation do not.
      preRun: [function (m) {
        m.addRunDependency('storeLock');
        lock.then(function (state) {
          m.storeLock = state;
          m.removeRunDependency('storeLock');
        });
      }],
      onAbort: function (what) {
        say('pairtrace stopped: ' + what + '. Reload to play on; progress is kept.');
      }
    }).then(function (m) {
      // What is on screen, with centres in CSS pixels from the top-left: for tests, and
      // for checking a layout by hand.
      window.pairtraceState = function () {
        var s = JSON.parse(m.UTF8ToString(m._pt_debug_state()));
        var dpr = window.devicePixelRatio || 1;
        var h = s.screen ? s.screen[1] : 0;
        (s.cells || []).concat(s.buttons || []).forEach(function (c) {
          c.cssX = (c.x + c.w / 2) / dpr;
          c.cssY = (h - (c.y + c.h / 2)) / dpr;
        });
        return s;
      };
      window.pairtraceCells = function () {
        return window.pairtraceState().cells;
      };
    });
  });

  // The cache is filled once the game is up, so it never competes with the first frame.
  // Browsers keep service workers to HTTPS and localhost (a secure context). The worker
  // sits beside the page and covers its folder, so the game can live under any sub-path.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js', { scope: './' }).catch(function (e) {
        console.warn('pairtrace: no offline copy: ' + e);
      });
    });
  }

  // ?driver[&seed=N][&ads=off|test][&screen=WxH][&dpi=D]: the scripted driver, one line per
  // call of pairtraceDriver(line[, lineNo]), answering what the command line prints.
  function startDriver() {
    document.title = 'pairtrace scripted driver';
    var args = [];
    [['seed', '--seed'], ['ads', '--ads'], ['screen', '--screen'], ['dpi', '--dpi']].forEach(function (p) {
      if (query.has(p[0])) args.push(p[1], query.get(p[0]));
    });
    window.pairtraceDriverReady = new Promise(function (resolve, reject) {
      load('pairtrace-driver.js', function () {
        window.PairtraceDriver({
          print: function (t) { console.log(t); },
          printErr: function (t) { console.warn(t); }
        }).then(function (m) {
          window.pairtraceDriverOpen = function (options) {
            var text = Array.isArray(options) ? options.join(' ') : String(options || '');
            return m.ccall('pt_driver_open', 'string', ['string'], [text]);
          };
          window.pairtraceDriver = function (line, lineNo) {
            var bytes = new TextEncoder().encode(String(line));
            var p = m._malloc(bytes.length + 1);
            m.HEAPU8.set(bytes, p);
            try {
              return m.UTF8ToString(m._pt_driver_line(p, bytes.length, lineNo | 0));
            } finally {
              m._free(p);
            }
          };
          window.pairtraceDriverRefused = function () {
            return m._pt_driver_refused() !== 0;
          };
          window.pairtraceDriverWriteFile = function (path, text) {
            var bytes = new TextEncoder().encode(String(text));
            var p = m._malloc(bytes.length + 1);
            m.HEAPU8.set(bytes, p);
            try {
              return m.ccall('pt_driver_write_file', 'string', ['string', 'number', 'number'],
                             [String(path), p, bytes.length]);
            } finally {
              m._free(p);
            }
          };
          var why = window.pairtraceDriverOpen(args);
          say(why ? 'pairtrace driver: ' + why
                  : 'pairtrace scripted driver (' + (args.join(' ') || 'defaults') + '): call pairtraceDriver(line)');
          resolve(why);
        }, reject);
      });
    });
  }
})();
