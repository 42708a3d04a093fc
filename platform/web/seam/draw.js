// The browser side of the seam, linked into the game with --js-library, one file per part:
// this one draws on a 2D canvas, text in the system's sans-serif face, and holds what the
// parts share ($PT); input.js turns the page's events into the engine's calls, mirror.js
// is what screen readers reach, sound.js the click and the buzz, page.js the page's other
// services, store.js localStorage. Emscripten names a library entry by rewriting its
// `function` keyword, so the entries stay function expressions; their insides and the
// shared objects' helpers are modern JavaScript.
mergeInto(LibraryManager.library, {
  $PT__deps: ['malloc'],
  $PT: {
    canvas: null,
    ctx: null,
    // Filled at the first ptjs_screen: the library's objects are copied as source text,
    // which keeps numbers and functions but not Maps.
    colours: null,
    widths: null,
    caps: null,
    framePending: false,
    wakeTimer: 0,
    firstFrame: false,
    pointerId: -1,
    dpr: 1,
    // A full-screen web ad is open (h5ads_lib.js): no pointer, no keys, no click.
    adOpen: false,
    // The oldest traced move not drawn yet, and when the page was handed it (input.js).
    moveAt: -1,
    moveSeenAt: 0,

    colour: (rgba) => {
      let s = PT.colours.get(rgba);
      if (s === undefined) {
        s = `rgba(${rgba >>> 24},${(rgba >>> 16) & 255},${(rgba >>> 8) & 255},${((rgba & 255) / 255).toFixed(3)})`;
        PT.colours.set(rgba, s);
      }
      return s;
    },
    font: (size, bold) =>
      `${bold ? 'bold ' : ''}${size.toFixed(2)}px system-ui,-apple-system,"Segoe UI",Roboto,"Noto Sans","Liberation Sans",Arial,sans-serif`,
    // The capitals' height of a font: text is centred on them, as letters on tiles should be.
    capHeight: (font, size) => {
      let h = PT.caps.get(font);
      if (h === undefined) {
        PT.ctx.font = font;
        const m = PT.ctx.measureText('H');
        h = m.actualBoundingBoxAscent > 0 ? m.actualBoundingBoxAscent : size * 0.72;
        PT.caps.set(font, h);
      }
      return h;
    },
    str: (ptr, len) => (len ? UTF8ToString(ptr, len) : ''),
    // A copy of `text` in the program's memory, malloc'ed: whoever ends with it frees it.
    toC: (text) => {
      const n = lengthBytesUTF8(text);
      const p = _malloc(n + 1);
      stringToUTF8(text, p, n + 1);
      return p;
    },
    // The canvas follows the viewport at the device's pixel density.
    fit: () => {
      const c = PT.canvas;
      const dpr = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(c.clientWidth * dpr));
      const h = Math.max(1, Math.round(c.clientHeight * dpr));
      PT.dpr = dpr;
      if (w === c.width && h === c.height) return false;
      c.width = w;
      c.height = h;
      PT.caps.clear();
      return true;
    },
    // Client coordinates to engine pixels: origin bottom-left, y up.
    toScreen: (e) => {
      const c = PT.canvas;
      const r = c.getBoundingClientRect();
      const x = (e.clientX - r.left) * c.width / (r.width || 1);
      const y = c.height - (e.clientY - r.top) * c.height / (r.height || 1);
      return [x, y];
    },
    frame: () => {
      PT.framePending = false;
      _pt_frame();
      PT.moveAt = -1;
    }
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

  ptjs_begin_frame__deps: ['$PT'],
  ptjs_begin_frame: function (rgba) {
    const ctx = PT.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = PT.colour(rgba);
    ctx.fillRect(0, 0, PT.canvas.width, PT.canvas.height);
  },

  ptjs_round_rect__deps: ['$PT'],
  ptjs_round_rect: function (x, y, w, h, radius, rgba) {
    if (w <= 0 || h <= 0) return;
    const ctx = PT.ctx;
    const top = PT.canvas.height - y - h;
    const r = Math.max(0, Math.min(radius, w / 2, h / 2));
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
    const ctx = PT.ctx;
    const font = PT.font(size, bold);
    const cap = PT.capHeight(font, size);
    ctx.font = font;
    ctx.fillStyle = PT.colour(rgba);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(PT.str(ptr, len), cx, PT.canvas.height - cy + cap / 2);
  },

  // Layout measures the same strings every frame; widths are kept until the cache fills.
  ptjs_measure__deps: ['$PT'],
  ptjs_measure: function (ptr, len, size, bold) {
    const font = PT.font(size, bold);
    const text = PT.str(ptr, len);
    const key = `${font}\n${text}`;
    let w = PT.widths.get(key);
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
    const ctx = PT.ctx;
    const h = PT.canvas.height;
    const base = xy >> 2;
    ctx.strokeStyle = PT.colour(rgba);
    ctx.lineWidth = width;
    ctx.lineCap = 'round';
    ctx.lineJoin = 'round';
    ctx.beginPath();
    ctx.moveTo(HEAPF32[base], h - HEAPF32[base + 1]);
    for (let i = 1; i < count; i++) ctx.lineTo(HEAPF32[base + 2 * i], h - HEAPF32[base + 2 * i + 1]);
    ctx.stroke();
  },

  ptjs_present__deps: ['$PT'],
  ptjs_present: function () {
    // A traced move, from its event to the end of the frame that draws it.
    if (PT.moveAt >= 0) {
      const end = performance.now();
      performance.measure('pairtrace-move', { start: PT.moveAt, end });
      // The part after the page was handed the event: the game's own share.
      performance.measure('pairtrace-move-handled', { start: PT.moveSeenAt, end });
    }
    if (!PT.firstFrame) {
      PT.firstFrame = true;
      if (window.performance && performance.mark) performance.mark('pairtrace-first-frame');
      document.documentElement.setAttribute('data-drawn', '1');
    }
  }
});
