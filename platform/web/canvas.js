// The browser side of the seam, linked into the game with --js-library: drawing on a 2D
// canvas, text in the system's sans-serif face, the click through Web Audio, localStorage,
// and the page's events turned into the engine's calls (pt_pointer, pt_resize, pt_frame).
mergeInto(LibraryManager.library, {
  $PT: {
    canvas: null,
    ctx: null,
    // Filled at the first ptjs_screen: the library's objects are copied as source text,
    // which keeps numbers and functions but not Maps.
    colours: null,
    widths: null,
    caps: null,
    audio: null,
    framePending: false,
    wakeTimer: 0,
    firstFrame: false,
    pointerId: -1,
    dpr: 1,
    // A full-screen web ad is open (h5ads_lib.js): no pointer, no keys, no click.
    adOpen: false,

    colour: function (rgba) {
      var s = PT.colours.get(rgba);
      if (s === undefined) {
        s = 'rgba(' + (rgba >>> 24) + ',' + ((rgba >>> 16) & 255) + ',' + ((rgba >>> 8) & 255) + ',' +
            ((rgba & 255) / 255).toFixed(3) + ')';
        PT.colours.set(rgba, s);
      }
      return s;
    },
    font: function (size, bold) {
      return (bold ? 'bold ' : '') + size.toFixed(2) + 'px system-ui,-apple-system,"Segoe UI",Roboto,"Noto Sans","Liberation Sans",Arial,sans-serif';
    },
    // The capitals' height of a font: text is centred on them, as letters on tiles should be.
    capHeight: function (font, size) {
      var h = PT.caps.get(font);
      if (h === undefined) {
        PT.ctx.font = font;
        var m = PT.ctx.measureText('H');
        h = m.actualBoundingBoxAscent > 0 ? m.actualBoundingBoxAscent : size * 0.72;
        PT.caps.set(font, h);
      }
      return h;
    },
    str: function (ptr, len) {
      return len ? UTF8ToString(ptr, len) : '';
    },
    // The canvas follows the viewport at the device's pixel density.
    fit: function () {
      var c = PT.canvas;
      var dpr = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(c.clientWidth * dpr));
      var h = Math.max(1, Math.round(c.clientHeight * dpr));
      PT.dpr = dpr;
      if (w === c.width && h === c.height) return false;
      c.width = w;
      c.height = h;
      PT.caps.clear();
      return true;
    },
    // Client coordinates to engine pixels: origin bottom-left, y up.
    toScreen: function (e) {
      var c = PT.canvas;
      var r = c.getBoundingClientRect();
      var x = (e.clientX - r.left) * c.width / (r.width || 1);
      var y = c.height - (e.clientY - r.top) * c.height / (r.height || 1);
      return [x, y];
    },
    // One made-on-the-spot tone: `type` from f0 to f1 Hz over `sweep` seconds, rising to
    // `peak` in `attack` and gone by `length`. False when there is no running audio, or
    // an ad has the sound.
    tone: function (type, f0, f1, sweep, peak, attack, length) {
      var ac = PT.audio;
      if (!ac || ac.state !== 'running' || PT.adOpen) return false;
      var t = ac.currentTime;
      var osc = ac.createOscillator();
      var gain = ac.createGain();
      osc.type = type;
      osc.frequency.setValueAtTime(f0, t);
      osc.frequency.exponentialRampToValueAtTime(f1, t + sweep);
      gain.gain.setValueAtTime(0.0001, t);
      gain.gain.exponentialRampToValueAtTime(peak, t + attack);
      gain.gain.exponentialRampToValueAtTime(0.0001, t + length);
      osc.connect(gain);
      gain.connect(ac.destination);
      osc.start(t);
      osc.stop(t + length + 0.01);
      return true;
    },
    unlockAudio: function () {
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try {
        if (!PT.audio) PT.audio = new AC();
        if (PT.audio.state === 'suspended') PT.audio.resume();
      } catch (e) {
        PT.audio = null;
      }
    },
    moveAt: -1,
    frame: function () {
      PT.framePending = false;
      _pt_frame();
      PT.moveAt = -1;
    },

    // The accessible mirror (see web_main.cpp): a layer of real elements over the canvas,
    // transparent and letting every pointer through, for screen readers and the keyboard.
    mirror: null,
    mirrorEls: null,  // key -> element, kept from frame to frame so the focus stays put
    cells: null,
    syncing: false,
    withStr: function (s, f) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      f(p);
      _free(p);
    },
    el: function (tag, cls, keys, text) {
      var e = document.createElement(tag);
      e.className = cls;
      if (keys) {
        e.type = 'button';
        e.dataset.ptKeys = keys;
      }
      if (text) e.textContent = text;
      return e;
    },
    // A mirror button: a click (or Enter or Space, or a screen reader's activation) is a tap
    // on its twin; taking the focus moves the drawn ring.
    button: function (onClick, onFocus, text, keys) {
      var b = PT.el('button', 'pt-m', keys || 'button', text);
      b.addEventListener('click', function () {
        if (PT.adOpen) return;  // a full-screen ad takes no input, as the canvas takes none
        PT.unlockAudio();
        onClick();
      });
      b.addEventListener('focus', function () { if (!PT.syncing) onFocus(); });
      return b;
    },
    buildBoard: function () {
      var wrap = PT.el('div', '');
      var grid = PT.el('div', '');
      grid.setAttribute('role', 'grid');
      grid.setAttribute('aria-label', 'Board: letters, arrows, Space to add a cell, Enter to check, Escape to clear');
      PT.cells = [];
      for (var r = 0; r < 5; r++) {
        var row = PT.el('div', '');
        row.setAttribute('role', 'row');
        for (var c = 0; c < 5; c++) {
          var cell = PT.el('div', 'pt-m');
          cell.setAttribute('role', 'gridcell');
          (function (r, c) {
            var b = PT.button(function () { _pt_board(1, r, c); }, function () { _pt_board(0, r, c); }, '', 'board');
            b.className = '';
            cell.appendChild(b);
            PT.cells.push({ cell: cell, b: b, label: '', s: -1 });
          })(r, c);
          row.appendChild(cell);
        }
        grid.appendChild(row);
      }
      wrap.appendChild(grid);
      var none = function () { _pt_focus_button(0); };
      wrap.check = PT.button(function () { _pt_board(2, 0, 0); }, none, 'Check the word');
      wrap.clear = PT.button(function () { _pt_board(3, 0, 0); }, none, 'Clear the trace');
      wrap.check.classList.add('pt-x');
      wrap.clear.classList.add('pt-x');
      wrap.appendChild(wrap.check);
      wrap.appendChild(wrap.clear);
      return wrap;
    },
    mirrorApply: function (st) {
      var root = PT.mirror, c = PT.canvas, box = c.getBoundingClientRect();
      var sx = box.width / c.width, sy = box.height / c.height;
      // r: [x, y, w, h] in engine pixels, origin bottom-left.
      var place = function (e, r) {
        var s = e.style;
        s.left = (box.left + r[0] * sx).toFixed(1) + 'px';
        s.top = (box.top + (c.height - r[1] - r[3]) * sy).toFixed(1) + 'px';
        s.width = (r[2] * sx).toFixed(1) + 'px';
        s.height = (r[3] * sy).toFixed(1) + 'px';
      };
      var had = document.activeElement;
      var els = PT.mirrorEls, seen = {}, prev = null, byId = {};
      st.i.forEach(function (it) {
        var key = it.t === 'g' ? 'g' : it.t + it.id;
        var e = els[key];
        if (!e) {
          if (it.t === 'g') e = PT.buildBoard();
          else if (it.t === 'b') {
            e = PT.button(function () { PT.withStr(it.id, _pt_press_button); },
                          function () { PT.withStr(it.id, _pt_focus_button); });
          } else e = PT.el('p', 'pt-m');
          els[key] = e;
        }
        seen[key] = true;
        if (it.t === 'g') {
          it.cells.forEach(function (x, k) {
            var m = PT.cells[k];
            place(m.cell, x.r);
            var label = 'row ' + ((k / 5 | 0) + 1) + ', column ' + (k % 5 + 1) + ': ' + x.l + (x.s & 2 ? ', revealed' : '');
            if (m.label !== label) m.b.textContent = m.label = label;
            if (m.s !== x.s) {
              m.s = x.s;
              m.b.setAttribute('aria-pressed', x.s & 1 ? 'true' : 'false');
            }
            // One stop for Tab on the board: the cursor's cell, else the first.
            var stop = st.c ? st.c[0] * 5 + st.c[1] === k : k === 0;
            m.b.tabIndex = stop ? 0 : -1;
            if (stop) byId.cell = m.b;
          });
          var p = it.p || it.r, half = [p[0], p[1], p[2] / 2, p[3]];
          place(e.check, half);
          place(e.clear, [p[0] + p[2] / 2, p[1], p[2] / 2, p[3]]);
          e.check.setAttribute('aria-disabled', it.w ? 'false' : 'true');
          e.clear.setAttribute('aria-disabled', it.w ? 'false' : 'true');
        } else {
          place(e, it.r);
          if (e.textContent !== it.l) e.textContent = it.l;
          byId[it.id] = e;
        }
        // Reading order is page order; an element moves only when the order changed.
        if (e.previousSibling !== prev || e.parentNode !== root) root.insertBefore(e, prev ? prev.nextSibling : root.firstChild);
        prev = e;
      });
      for (var k in els) {
        if (!seen[k]) {
          els[k].remove();
          delete els[k];
        }
      }
      // One focus: the page's follows the drawn ring or the board's cursor, when it is on
      // the page itself or in the mirror (never taken from another control).
      var a = document.activeElement;
      var inMirror = a && root.contains(a);
      if (!inMirror && a && a !== document.body && a !== c && a !== document.documentElement) return;
      var want = st.f ? byId[st.f] : (st.c && inMirror ? byId.cell : null);
      // The focused element went (a panel opened over it, or closed): the focus goes to the
      // first button now, ring and all, once the frame is over.
      if (!want && had !== a && had && !had.isConnected) {
        var first = root.querySelector('button:not([tabindex="-1"])');
        if (first) Promise.resolve().then(function () { first.focus({ preventScroll: true }); });
        return;
      }
      PT.syncing = true;
      if (want && want !== a) want.focus({ preventScroll: true });
      // The ring went (a tap, a letter typed): a button keeps no focus it does not show.
      else if (!want && inMirror && a.dataset.ptKeys === 'button' && !a.classList.contains('pt-x')) a.blur();
      PT.syncing = false;
    }
  },

  ptjs_begin_frame__deps: ['$PT'],
  ptjs_begin_frame: function (rgba) {
    var ctx = PT.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = PT.colour(rgba);
    ctx.fillRect(0, 0, PT.canvas.width, PT.canvas.height);
  },

  ptjs_round_rect__deps: ['$PT'],
  ptjs_round_rect: function (x, y, w, h, radius, rgba) {
    if (w <= 0 || h <= 0) return;
    var ctx = PT.ctx;
    var top = PT.canvas.height - y - h;
    var r = Math.max(0, Math.min(radius, w / 2, h / 2));
    ctx.fillStyle = PT.colour(rgba);
    if (r < 0.5) {
      ctx.fillRect(x, top, w, h);
      return;
    }
    ctx.beginPath();
    ctx.moveTo(x + r, top);
    ctx.arcTo(x + w, top, x + w, top + h, r);
    ctx.arcTo(x + w, top + h, x, top + h, r);
    ctx.arcTo(x, top + h, x, top, r);
    ctx.arcTo(x, top, x + w, top, r);
    ctx.closePath();
    ctx.fill();
  },

  ptjs_text__deps: ['$PT'],
  ptjs_text: function (cx, cy, ptr, len, size, rgba, bold) {
    var ctx = PT.ctx;
    var font = PT.font(size, bold);
    var cap = PT.capHeight(font, size);
    ctx.font = font;
    ctx.fillStyle = PT.colour(rgba);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(PT.str(ptr, len), cx, PT.canvas.height - cy + cap / 2);
  },

  // Layout measures the same strings every frame; widths are kept until the cache fills.
  ptjs_measure__deps: ['$PT'],
  ptjs_measure: function (ptr, len, size, bold) {
    var font = PT.font(size, bold);
    var text = PT.str(ptr, len);
    var key = font + '\n' + text;
    var w = PT.widths.get(key);
    if (w === undefined) {
      if (PT.widths.size > 4096) PT.widths.clear();
      PT.ctx.font = font;
      w = PT.ctx.measureText(text).width;
      PT.widths.set(key, w);
    }
    return w;
  },

  ptjs_polyline__deps: ['$PT'],
  ptjs_polyline: function (xy, count, width, rgba) {
    if (count < 2) return;
    var ctx = PT.ctx;
    var h = PT.canvas.height;
    var base = xy >> 2;
    ctx.strokeStyle = PT.colour(rgba);
    ctx.lineWidth = width;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    ctx.beginPath();
    ctx.moveTo(HEAPF32[base], h - HEAPF32[base + 1]);
    for (var i = 1; i < count; i++) ctx.lineTo(HEAPF32[base + 2 * i], h - HEAPF32[base + 2 * i + 1]);
    ctx.stroke();
  },

  ptjs_present__deps: ['$PT'],
  ptjs_present: function () {
    // A traced move, from its event to the end of the frame that draws it.
    if (PT.moveAt >= 0) {
      var end = performance.now();
      performance.measure('pairtrace-move', { start: PT.moveAt, end: end });
      // The part after the page was handed the event: the game's own share.
      performance.measure('pairtrace-move-handled', { start: PT.moveSeenAt, end: end });
    }
    if (!PT.firstFrame) {
      PT.firstFrame = true;
      if (window.performance && performance.mark) performance.mark('pairtrace-first-frame');
      document.documentElement.setAttribute('data-drawn', '1');
    }
  },

  ptjs_now: function () {
    return performance.now() / 1000;
  },

  // The page's ?ads=off (0) or ?ads=test (2); 1 when it names none.
  ptjs_ads_mode: function () {
    var m = /[?&]ads=(off|test)(&|$)/.exec(location.search);
    return m ? (m[1] === 'off' ? 0 : 2) : 1;
  },

  // ?seed=N replays a board order (a bug report's, a test's); else a fresh one each visit.
  ptjs_seed: function () {
    var m = /[?&]seed=(\d{1,15})(&|$)/.exec(location.search);
    if (m) return Number(m[1]);
    return Math.floor(Math.random() * 4294967296) * 2048 + (Date.now() & 2047);
  },

  // A short, bright tick: a falling triangle tone through a fast decay, made on the spot.
  ptjs_click__deps: ['$PT'],
  ptjs_click: function () {
    PT.tone('triangle', 1900, 700, 0.04, 0.35, 0.003, 0.06);
  },

  // A short, low buzz: a falling square tone.
  ptjs_no__deps: ['$PT'],
  ptjs_no: function () {
    if (PT.tone('square', 220, 150, 0.12, 0.12, 0.005, 0.14)) PT.noCues = (PT.noCues || 0) + 1;
  },

  ptjs_vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  // Screen readers hear the game through one polite live region; nothing is queued while
  // the page is hidden, so a returning player is not read a backlog.
  ptjs_announce__deps: ['$PT'],
  ptjs_announce: function (ptr, len) {
    if (document.hidden) return;
    var text = PT.str(ptr, len);
    var region = document.getElementById('pt-live');
    if (!region) {
      region = document.createElement('div');
      region.id = 'pt-live';
      region.setAttribute('aria-live', 'polite');
      region.setAttribute('role', 'status');
      region.className = 'pt-sr-only';
      document.body.appendChild(region);
    }
    var p = document.createElement('p');
    p.textContent = text;
    region.appendChild(p);
    // Only recent lines stay: the region is for hearing, not a log.
    while (region.childNodes.length > 12) region.removeChild(region.firstChild);
  },

  ptjs_mirror__deps: ['$PT', 'malloc', 'free'],
  ptjs_mirror: function (ptr, len) {
    if (!PT.mirror) {
      PT.mirror = document.createElement('div');
      PT.mirror.id = 'pt-mirror';
      PT.mirrorEls = {};
      PT.canvas.parentNode.insertBefore(PT.mirror, PT.canvas.nextSibling);
    }
    PT.mirrorApply(JSON.parse(PT.str(ptr, len)));
  },

  ptjs_open_url__deps: ['$PT'],
  ptjs_open_url: function (ptr, len) {
    var url = PT.str(ptr, len);
    if (!/^https?:\/\//i.test(url)) return;
    window.open(url, '_blank', 'noopener');
  },

  // The meanings are not in the program: they come when a level of their type first opens,
  // long before its panel shows them, and the service worker keeps them for offline play.
  ptjs_fetch_meanings__deps: ['$PT', 'malloc', 'free'],
  ptjs_fetch_meanings: function (type, ptr, len) {
    var name = PT.str(ptr, len);
    PT.meaningsAsked = PT.meaningsAsked || {};
    if (PT.meaningsAsked[name]) return;
    PT.meaningsAsked[name] = true;
    fetch(name).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (buf) {
      var bytes = new Uint8Array(buf);
      var p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      _pt_meanings(type, p, bytes.length);
      _free(p);
    }).catch(function (e) {
      PT.meaningsAsked[name] = false;
      console.warn('pairtrace: no meanings from ' + name + ' (' + e + '); the levels play without them');
    });
  },

  // Inside a tap's handler, so the browser lets the page share: the share sheet where
  // there is one, else the clipboard.
  ptjs_share__deps: ['$PT', 'ptjs_clipboard_write'],
  ptjs_share: function (ptr, len) {
    if (navigator.share) {
      navigator.share({ text: PT.str(ptr, len) }).catch(function () {});
    } else {
      _ptjs_clipboard_write(ptr, len);
    }
  },

  ptjs_today: function () {
    var d = new Date();
    return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
  },

  ptjs_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  ptjs_log__deps: ['$PT'],
  ptjs_log: function (level, ptr, len) {
    var text = 'pairtrace: ' + PT.str(ptr, len);
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.info(text);
  },

  // The clipboard: the asynchronous API where the page may use it, else the older ways
  // (a hidden text box for a copy, a prompt for a paste).
  ptjs_clipboard_write__deps: ['$PT'],
  ptjs_clipboard_write: function (ptr, len) {
    var text = PT.str(ptr, len);
    var fallback = function () {
      var box = document.createElement('textarea');
      box.value = text;
      box.setAttribute('readonly', '');
      box.style.position = 'fixed';
      box.style.opacity = '0';
      document.body.appendChild(box);
      box.select();
      try { document.execCommand('copy'); } catch (e) { /* the dialog shows the code as well */ }
      document.body.removeChild(box);
    };
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(fallback);
    else fallback();
  },

  ptjs_clipboard_read__deps: ['malloc', 'free'],
  ptjs_clipboard_read: function (id) {
    var answer = function (text) {
      if (typeof text !== 'string') {
        _pt_clipboard_text(id, 0, -1);
        return;
      }
      var n = lengthBytesUTF8(text);
      var p = _malloc(n + 1);
      stringToUTF8(text, p, n + 1);
      _pt_clipboard_text(id, p, n);
      _free(p);
    };
    var ask = function () { answer(window.prompt('Paste your progress code')); };
    if (navigator.clipboard && navigator.clipboard.readText) navigator.clipboard.readText().then(answer, ask);
    else ask();
  },

  ptjs_store_get__deps: ['malloc', '$PT'],
  ptjs_store_get: function (keyPtr, outPtr, lenPtr) {
    var value, code = 0;
    try {
      value = window.localStorage.getItem(UTF8ToString(keyPtr));
      if (value === null) return 1;
    } catch (e) {
      value = 'localStorage cannot be read (' + (e && e.name ? e.name : e) + ')';
      code = 2;
    }
    var n = lengthBytesUTF8(value);
    var p = _malloc(n + 1);
    stringToUTF8(value, p, n + 1);
    HEAPU32[outPtr >> 2] = p;
    HEAPU32[lenPtr >> 2] = n;
    return code;
  },

  ptjs_store_set__deps: ['malloc'],
  ptjs_store_set: function (keyPtr, ptr, len) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPtr), len ? UTF8ToString(ptr, len) : '');
      return 0;
    } catch (e) {
      var why = 'localStorage refused the write (' + (e && e.name ? e.name : e) + ')';
      var n = lengthBytesUTF8(why);
      var p = _malloc(n + 1);
      stringToUTF8(why, p, n + 1);
      return p;
    }
  },

  // Numbered after the newest copy; only the newest few stay, so copies cannot fill the
  // origin's quota and stop every save.
  ptjs_store_free_key__deps: ['malloc'],
  ptjs_store_free_key: function (keyPtr) {
    var base = UTF8ToString(keyPtr) + '.damaged.';
    var keep = 5, newest = 0, found = [];
    try {
      for (var i = 0; i < window.localStorage.length; i++) {
        var k = window.localStorage.key(i);
        if (k && k.lastIndexOf(base, 0) === 0 && /^[1-9][0-9]*$/.test(k.slice(base.length))) {
          var n = Number(k.slice(base.length));
          found.push(n);
          if (n > newest) newest = n;
        }
      }
      found.forEach(function (n) {
        if (n <= newest + 1 - keep) window.localStorage.removeItem(base + n);
      });
    } catch (e) {
      // The write that follows reports the failure.
    }
    var key = base + (newest + 1);
    var n = lengthBytesUTF8(key);
    var p = _malloc(n + 1);
    stringToUTF8(key, p, n + 1);
    return p;
  },

  // 1 when another tab of this site holds the store (boot.js asked the Web Locks API).
  ptjs_store_lock: function () {
    return Module['storeLock'] === 'elsewhere' ? 1 : 0;
  },

  ptjs_screen__deps: ['$PT'],
  ptjs_screen: function (wPtr, hPtr, dpiPtr) {
    if (!PT.canvas) {
      PT.colours = new Map();
      PT.widths = new Map();
      PT.caps = new Map();
      PT.canvas = Module['canvas'] || document.getElementById('game');
      PT.trace = !!window.pairtraceTrace;
      PT.ctx = PT.canvas.getContext('2d', { alpha: false });
    }
    PT.fit();
    HEAP32[wPtr >> 2] = PT.canvas.width;
    HEAP32[hPtr >> 2] = PT.canvas.height;
    HEAPF32[dpiPtr >> 2] = 160 * PT.dpr;
  },

  // One finger (or pen, or mouse button) drives the pointer; others wait until it lifts.
  ptjs_install_page__deps: ['$PT', 'ptjs_request_frame'],
  ptjs_install_page: function () {
    var c = PT.canvas;
    function down(e) {
      if (PT.adOpen || PT.pointerId !== -1 || !e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0)) return;
      e.preventDefault();
      PT.unlockAudio();
      PT.pointerId = e.pointerId;
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is already gone */ }
      var p = PT.toScreen(e);
      _pt_pointer(0, p[0], p[1]);
    }
    function move(e) {
      if (e.pointerId !== PT.pointerId) return;
      e.preventDefault();
      var list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (!list.length) list = [e];
      // A fast slide is seen at every sample the browser kept, so no cell is skipped.
      for (var i = 0; i < list.length; i++) {
        var p = PT.toScreen(list[i]);
        _pt_pointer(1, p[0], p[1]);
      }
      // Traced (window.pairtraceTrace, for the benchmarks): the oldest move not drawn yet.
      if (PT.trace && PT.framePending && PT.moveAt < 0) {
        PT.moveAt = e.timeStamp;
        PT.moveSeenAt = performance.now();
      }
    }
    function up(e) {
      if (e.pointerId !== PT.pointerId) return;
      e.preventDefault();
      PT.pointerId = -1;
      var p = PT.toScreen(e);
      _pt_pointer(2, p[0], p[1]);
    }
    c.addEventListener('pointerdown', down);
    c.addEventListener('pointermove', move);
    c.addEventListener('pointerup', up);
    c.addEventListener('pointercancel', up);
    c.addEventListener('contextmenu', function (e) { e.preventDefault(); });

    // Keys, in the engine's numbering (see engine/keys.h): 0 a letter, else 1 + the key.
    var named = { Enter: 2, Backspace: 3, Escape: 4, ' ': 5, ArrowUp: 8, ArrowDown: 9, ArrowLeft: 10, ArrowRight: 11 };
    window.addEventListener('keydown', function (e) {
      if (PT.adOpen || e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
      // Keys meant for the page's other controls stay theirs; the mirror's take the game's.
      var t = e.target;
      var keys = t && t.dataset ? t.dataset.ptKeys : undefined;
      if (t && t !== document.body && t !== c && t.tagName !== 'HTML' && !keys) return;
      // Tab is the browser's: it moves the focus through the mirror in reading order and
      // the drawn ring follows. A mirror button's Enter and Space click it.
      if (e.key === 'Tab' || (keys === 'button' && (e.key === 'Enter' || e.key === ' '))) return;
      var code = -1, letter = 0;
      if (named[e.key] !== undefined) code = named[e.key];
      else if (/^[a-zA-Z]$/.test(e.key)) { code = 0; letter = e.key.toLowerCase().charCodeAt(0); }
      if (code < 0) return;
      e.preventDefault();
      PT.unlockAudio();
      // Playing keys leave a button (the engine drops its ring for them) at once, so the
      // next Enter is the board's even before the mirror hears of it.
      if (keys === 'button' && code !== 4) t.blur();
      _pt_key(code, letter);
    });

    function resized() {
      if (PT.fit()) _pt_resize(PT.canvas.width, PT.canvas.height, 160 * PT.dpr);
    }
    window.addEventListener('resize', resized);
    window.addEventListener('orientationchange', resized);
    if (window.ResizeObserver) new ResizeObserver(resized).observe(c);
    // A zoom or a move to another screen changes the density without a resize.
    (function watchDensity() {
      if (!window.matchMedia) return;
      var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var once = function () {
        resized();
        watchDensity();
      };
      if (q.addEventListener) q.addEventListener('change', once, { once: true });
    })();
    // Timers sleep in a hidden tab; whatever fell due meanwhile runs on return.
    var wake = function () { if (!document.hidden) _ptjs_request_frame(); };
    document.addEventListener('visibilitychange', wake);
    window.addEventListener('pageshow', wake);
    // A dropped 2D context comes back blank: draw it again.
    c.addEventListener('contextrestored', function () { _pt_redraw(); });
  },

  ptjs_request_frame__deps: ['$PT'],
  ptjs_request_frame: function () {
    if (PT.wakeTimer) {
      clearTimeout(PT.wakeTimer);
      PT.wakeTimer = 0;
    }
    if (PT.framePending) return;
    PT.framePending = true;
    requestAnimationFrame(PT.frame);
  },

  ptjs_wake_after__deps: ['$PT'],
  ptjs_wake_after: function (ms) {
    if (PT.wakeTimer) {
      clearTimeout(PT.wakeTimer);
      PT.wakeTimer = 0;
    }
    if (ms < 0 || PT.framePending) return;
    // Rounded up, so the wake-up never comes a hair early and spins.
    PT.wakeTimer = setTimeout(function () {
      PT.wakeTimer = 0;
      if (!PT.framePending) {
        PT.framePending = true;
        requestAnimationFrame(PT.frame);
      }
    }, Math.ceil(ms));
  }
});
