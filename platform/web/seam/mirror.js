// What screen readers and the keyboard reach (see web_main.cpp): the accessible mirror, a
// layer of real elements over the canvas, transparent and letting every pointer through,
// and the polite live region that says what changes.
mergeInto(LibraryManager.library, {
  $PTM__deps: ['$PT', '$PTSound', 'malloc', 'free'],
  $PTM: {
    root: null,
    els: null,  // key -> element, kept from frame to frame so the focus stays put
    cells: null,
    syncing: false,
    ids: 0,
    withStr: (s, f) => {
      const p = PT.toC(s);
      f(p);
      _free(p);
    },
    el: (tag, cls, keys, text) => {
      const e = document.createElement(tag);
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
    button: (onClick, onFocus, text, keys) => {
      const b = PTM.el('button', 'pt-m', keys || 'button', text);
      b.addEventListener('click', () => {
        if (PT.adOpen) return;  // a full-screen ad takes no input, as the canvas takes none
        PTSound.unlock();
        onClick();
      });
      b.addEventListener('focus', () => {
        if (!PTM.syncing) onFocus();
      });
      return b;
    },
    // A real text box over its drawn twin, seen and typed in (paste, selection and the
    // system's keyboard work as anywhere): each change goes to the game whole.
    field: (it) => {
      const e = document.createElement(it.m ? 'textarea' : 'input');
      e.className = 'pt-f';
      e.setAttribute('aria-label', it.l);
      e.maxLength = it.n;
      e.spellcheck = false;
      e.autocomplete = 'off';
      // The drawn ring follows the page's focus here too.
      e.addEventListener('focus', () => {
        if (!PTM.syncing) PTM.withStr(it.id, _pt_focus_button);
      });
      e.addEventListener('input', () => {
        e.sent = e.value;
        PTM.withStr(it.id, (p) => PTM.withStr(e.value, (v) => _pt_field_value(p, v, lengthBytesUTF8(e.value))));
      });
      return e;
    },
    buildBoard: () => {
      const wrap = PTM.el('div', '');
      const grid = PTM.el('div', '');
      grid.setAttribute('role', 'grid');
      grid.setAttribute('aria-label', 'Board: letters, arrows, Space to add a cell, Enter to check, Escape to clear');
      PTM.cells = [];
      for (let r = 0; r < 5; r++) {
        const row = PTM.el('div', '');
        row.setAttribute('role', 'row');
        for (let c = 0; c < 5; c++) {
          const cell = PTM.el('div', 'pt-m');
          cell.setAttribute('role', 'gridcell');
          const b = PTM.button(() => _pt_board(1, r, c), () => _pt_board(0, r, c), '', 'board');
          b.className = '';
          cell.appendChild(b);
          PTM.cells.push({ cell, b, label: '', s: -1 });
          row.appendChild(cell);
        }
        grid.appendChild(row);
      }
      wrap.appendChild(grid);
      const none = () => _pt_focus_button(0);
      wrap.check = PTM.button(() => _pt_board(2, 0, 0), none, 'Check the word');
      wrap.clear = PTM.button(() => _pt_board(3, 0, 0), none, 'Clear the trace');
      wrap.check.classList.add('pt-x');
      wrap.clear.classList.add('pt-x');
      wrap.appendChild(wrap.check);
      wrap.appendChild(wrap.clear);
      return wrap;
    },
    // The board's cells, and its check and clear buttons over the traced word's line.
    placeBoard: (st, it, e, place, byId) => {
      it.cells.forEach((x, k) => {
        const m = PTM.cells[k];
        place(m.cell, x.r);
        const label = `row ${((k / 5) | 0) + 1}, column ${(k % 5) + 1}: ${x.l}${x.s & 2 ? ', revealed' : ''}`;
        if (m.label !== label) m.b.textContent = m.label = label;
        if (m.s !== x.s) {
          m.s = x.s;
          m.b.setAttribute('aria-pressed', x.s & 1 ? 'true' : 'false');
        }
        // One stop for Tab on the board: the cursor's cell, else the first.
        const stop = st.c ? st.c[0] * 5 + st.c[1] === k : k === 0;
        m.b.tabIndex = stop ? 0 : -1;
        if (stop) byId.cell = m.b;
      });
      const p = it.p || it.r;
      place(e.check, [p[0], p[1], p[2] / 2, p[3]]);
      place(e.clear, [p[0] + p[2] / 2, p[1], p[2] / 2, p[3]]);
      e.check.setAttribute('aria-disabled', it.w ? 'false' : 'true');
      e.clear.setAttribute('aria-disabled', it.w ? 'false' : 'true');
    },
    apply: (st) => {
      const root = PTM.root;
      const c = PT.canvas;
      const box = c.getBoundingClientRect();
      const sx = box.width / c.width;
      const sy = box.height / c.height;
      // r: [x, y, w, h] in engine pixels, origin bottom-left.
      const place = (e, r) => {
        const s = e.style;
        s.left = `${(box.left + r[0] * sx).toFixed(1)}px`;
        s.top = `${(box.top + (c.height - r[1] - r[3]) * sy).toFixed(1)}px`;
        s.width = `${(r[2] * sx).toFixed(1)}px`;
        s.height = `${(r[3] * sy).toFixed(1)}px`;
      };
      const had = document.activeElement;
      const els = PTM.els;
      const seen = {};
      const byId = {};
      // The last element put in each container: the mirror, or a dialog in it.
      const last = new Map();
      const put = (e, parent) => {
        const prev = last.get(parent) || null;
        // Reading order is page order; an element moves only when the order changed.
        if (e.previousSibling !== prev || e.parentNode !== parent) parent.insertBefore(e, prev ? prev.nextSibling : parent.firstChild);
        last.set(parent, e);
      };
      st.i.forEach((it) => {
        const key = it.t === 'g' ? 'g' : it.t + (it.h || '') + it.id;
        let e = els[key];
        if (!e) {
          if (it.t === 'g') e = PTM.buildBoard();
          else if (it.t === 'f') e = PTM.field(it);
          else if (it.t === 'b') {
            e = PTM.button(() => PTM.withStr(it.id, _pt_press_button), () => PTM.withStr(it.id, _pt_focus_button));
            // A setting that is on or off is a switch, its state said as well as shown.
            if (it.k !== undefined) e.setAttribute('role', 'switch');
          } else {
            e = PTM.el(it.h ? 'h' + it.h : 'p', 'pt-m');
            if (it.h) e.id = 'pt-h' + ++PTM.ids;
          }
          els[key] = e;
        }
        seen[key] = true;
        if (it.t === 'g') {
          PTM.placeBoard(st, it, e, place, byId);
        } else if (it.t === 'f') {
          place(e, it.r);
          e.style.fontSize = `${(it.z * sy).toFixed(1)}px`;
          // The page's box is the one typed in: the game's value reaches it only when it
          // differs from what the box last sent (a draft brought back, a paste button).
          if (e.value !== it.v && e.sent !== it.v) e.value = it.v;
          e.sent = it.v;
          byId[it.id] = e;
        } else {
          place(e, it.r);
          if (e.textContent !== it.l) e.textContent = it.l;
          const on = String(!!it.k);
          if (it.k !== undefined && e.getAttribute('aria-checked') !== on) e.setAttribute('aria-checked', on);
          byId[it.id] = e;
        }
        let parent = root;
        if (it.d) {
          // A panel or an ad that takes every tap: a modal dialog, named by its heading.
          const dk = 'd' + it.d;
          parent = els[dk];
          if (!parent) {
            parent = els[dk] = PTM.el('div', '');
            parent.setAttribute('role', 'dialog');
            parent.setAttribute('aria-modal', 'true');
          }
          if (!seen[dk]) put(parent, root);
          seen[dk] = true;
          if (it.h && !parent.hasAttribute('aria-labelledby')) parent.setAttribute('aria-labelledby', e.id);
        }
        put(e, parent);
      });
      for (const k of Object.keys(els)) {
        if (!seen[k]) {
          els[k].remove();
          delete els[k];
        }
      }
      PTM.syncFocus(st, had, byId);
    },
    // While a web ad covers the game nothing under it can be reached or read.
    cover: (on) => {
      const root = PTM.root;
      if (!root) return;
      root.inert = on;
      if (on) root.setAttribute('aria-hidden', 'true');
      else root.removeAttribute('aria-hidden');
    },
    // One focus: the page's follows the drawn ring or the board's cursor, when it is on
    // the page itself or in the mirror (never taken from another control).
    syncFocus: (st, had, byId) => {
      const root = PTM.root;
      const a = document.activeElement;
      const inMirror = a && root.contains(a);
      if (!inMirror && a && a !== document.body && a !== PT.canvas && a !== document.documentElement) return;
      const want = st.f ? byId[st.f] : (st.c && inMirror ? byId.cell : null);
      // The focused element went (a panel opened over it, or closed): the focus goes to the
      // first button now, ring and all, once the frame is over.
      if (!want && had !== a && had && !had.isConnected) {
        const first = root.querySelector('button:not([tabindex="-1"])');
        if (first) Promise.resolve().then(() => first.focus({ preventScroll: true }));
        return;
      }
      PTM.syncing = true;
      if (want && want !== a) want.focus({ preventScroll: true });
      // The ring went (a tap, a letter typed): a button keeps no focus it does not show.
      else if (!want && inMirror && a.dataset.ptKeys === 'button' && !a.classList.contains('pt-x')) a.blur();
      PTM.syncing = false;
    }
  },

  ptjs_mirror__deps: ['$PT', '$PTM'],
  ptjs_mirror: function (ptr, len) {
    if (!PTM.root) {
      // The page's main landmark (index.html). The title it shows until the first frame
      // stays (over the frame's own, where the frame draws it) until the browser has
      // counted it as the largest paint, so the page always has one, then gives way.
      PTM.root = document.getElementById('pt-mirror');
      PTM.els = {};
      const splash = document.getElementById('pt-splash');
      const gone = () => splash.remove();
      if ((PerformanceObserver.supportedEntryTypes || []).includes('largest-contentful-paint')) {
        const o = new PerformanceObserver(() => {
          o.disconnect();
          gone();
        });
        o.observe({ type: 'largest-contentful-paint', buffered: true });
      } else requestAnimationFrame(() => requestAnimationFrame(gone));
    }
    PTM.apply(JSON.parse(PT.str(ptr, len)));
  },

  // Screen readers hear the game through one polite live region; nothing is queued while
  // the page is hidden, so a returning player is not read a backlog.
  ptjs_announce__deps: ['$PT'],
  ptjs_announce: function (ptr, len) {
    if (document.hidden) return;
    const text = PT.str(ptr, len);
    let region = document.getElementById('pt-live');
    if (!region) {
      region = document.createElement('div');
      region.id = 'pt-live';
      region.setAttribute('aria-live', 'polite');
      region.setAttribute('role', 'status');
      region.className = 'pt-sr-only';
      document.body.appendChild(region);
    }
    const p = document.createElement('p');
    p.textContent = text;
    region.appendChild(p);
    // Only recent lines stay: the region is for hearing, not a log.
    while (region.childNodes.length > 12) region.removeChild(region.firstChild);
  }
});
