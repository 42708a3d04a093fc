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
    frame: function () {
      PT.framePending = false;
      _pt_frame();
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

  ptjs_seed: function () {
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

  ptjs_open_url__deps: ['$PT'],
  ptjs_open_url: function (ptr, len) {
    var url = PT.str(ptr, len);
    if (!/^https?:\/\//i.test(url)) return;
    window.open(url, '_blank', 'noopener');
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
      // Keys meant for the page's own controls (the accessible buttons) stay theirs.
      var t = e.target;
      if (t && t !== document.body && t !== c && t.tagName !== 'HTML' && !(t.dataset && t.dataset.ptKeys)) return;
      var code = -1, letter = 0;
      if (e.key === 'Tab') code = e.shiftKey ? 7 : 6;
      else if (named[e.key] !== undefined) code = named[e.key];
      else if (/^[a-zA-Z]$/.test(e.key)) { code = 0; letter = e.key.toLowerCase().charCodeAt(0); }
      if (code < 0) return;
      e.preventDefault();
      PT.unlockAudio();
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
