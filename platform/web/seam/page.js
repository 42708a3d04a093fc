// What the page offers besides drawing: the clock, the date, the query's settings, the
// console, links, sharing, the clipboard, and the meanings fetched when first needed.
mergeInto(LibraryManager.library, {
  ptjs_now: function () {
    return performance.now() / 1000;
  },

  ptjs_today: function () {
    const d = new Date();
    return d.getFullYear() * 10000 + (d.getMonth() + 1) * 100 + d.getDate();
  },

  // The page's ?ads=off (0) or ?ads=test (2); 1 when it names none.
  ptjs_ads_mode: function () {
    const m = /[?&]ads=(off|test)(&|$)/.exec(location.search);
    return m ? (m[1] === 'off' ? 0 : 2) : 1;
  },

  // ?seed=N replays a board order (a bug report's, a test's); else a fresh one each visit.
  ptjs_seed: function () {
    const m = /[?&]seed=(\d{1,15})(&|$)/.exec(location.search);
    if (m) return Number(m[1]);
    return Math.floor(Math.random() * 4294967296) * 2048 + (Date.now() & 2047);
  },

  ptjs_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  ptjs_log__deps: ['$PT'],
  ptjs_log: function (level, ptr, len) {
    const text = `pairtrace: ${PT.str(ptr, len)}`;
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.info(text);
  },

  ptjs_open_url__deps: ['$PT'],
  ptjs_open_url: function (ptr, len) {
    const url = PT.str(ptr, len);
    if (!/^https?:\/\//i.test(url)) return;
    window.open(url, '_blank', 'noopener');
  },

  // The meanings are not in the program: they come when a level of their type first opens,
  // long before its panel shows them, and the service worker keeps them for offline play.
  ptjs_fetch_meanings__deps: ['$PT', 'malloc', 'free'],
  ptjs_fetch_meanings: function (type, ptr, len) {
    const name = PT.str(ptr, len);
    PT.meaningsAsked = PT.meaningsAsked || {};
    if (PT.meaningsAsked[name]) return;
    PT.meaningsAsked[name] = true;
    fetch(name).then((r) => {
      if (!r.ok) throw new Error(`HTTP ${r.status}`);
      return r.arrayBuffer();
    }).then((buf) => {
      const bytes = new Uint8Array(buf);
      const p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      _pt_meanings(type, p, bytes.length);
      _free(p);
    }).catch((e) => {
      PT.meaningsAsked[name] = false;
      console.warn(`pairtrace: no meanings from ${name} (${e}); the levels play without them`);
    });
  },

  // Inside a tap's handler, so the browser lets the page share: the share sheet where
  // there is one, else the clipboard.
  ptjs_can_share: function () {
    return navigator.share ? 1 : 0;
  },

  ptjs_share__deps: ['$PT', 'ptjs_clipboard_write', 'free'],
  ptjs_share: function (ptr, len) {
    // The game's own address goes with the text, so a friend can open it.
    const here = /^https?:$/.test(location.protocol) ? location.origin + location.pathname : '';
    const shared = PT.str(ptr, len);
    // A pack's link already starts with it.
    const text = shared + (here && shared.indexOf(here) < 0 ? '\n' + here : '');
    if (navigator.share) {
      navigator.share({ text }).catch(() => {});
    } else {
      const at = PT.toC(text);
      _ptjs_clipboard_write(at, lengthBytesUTF8(text));
      _free(at);
    }
  },

  // The clipboard: the asynchronous API where the page may use it, else the older ways
  // (a hidden text box for a copy, a prompt for a paste).
  ptjs_clipboard_write__deps: ['$PT'],
  ptjs_clipboard_write: function (ptr, len) {
    const text = PT.str(ptr, len);
    const fallback = () => {
      const box = document.createElement('textarea');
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

  ptjs_clipboard_read__deps: ['$PT', 'free'],
  ptjs_clipboard_read: function (id) {
    const answer = (text) => {
      if (typeof text !== 'string') {
        _pt_clipboard_text(id, 0, -1);
        return;
      }
      const p = PT.toC(text);
      _pt_clipboard_text(id, p, lengthBytesUTF8(text));
      _free(p);
    };
    const ask = () => answer(window.prompt('Paste your progress code'));
    if (navigator.clipboard && navigator.clipboard.readText) navigator.clipboard.readText().then(answer, ask);
    else ask();
  }
});
