// Packs in the page: the link's fragment (never sent to a server), the page's own address
// for the links it makes, and QR codes from the QR library, which is fetched beside the page
// the first time the pack screen draws one, never in the first visit.
mergeInto(LibraryManager.library, {
  ptjs_page_address__deps: ['$PT'],
  ptjs_page_address: function () {
    return PT.toC(/^https?:$/.test(location.protocol) ? location.origin + location.pathname : '');
  },

  // Read once at the start; a link followed later (the fragment changes) opens its pack too.
  ptjs_pack_fragment__deps: ['$PT', 'free'],
  ptjs_pack_fragment: function () {
    const code = () => (/^#pack=/.test(location.hash) ? location.hash : null);
    window.addEventListener('hashchange', () => {
      const c = code();
      if (c === null) return;
      const p = PT.toC(c);
      _pt_open_pack(p, lengthBytesUTF8(c));
      _free(p);
    });
    const c = code();
    return c === null ? 0 : PT.toC(c);
  },

  ptjs_qr__deps: ['$PT', 'malloc', 'free'],
  ptjs_qr: function (id, ptr, len) {
    const text = PT.str(ptr, len);
    const answer = (size, bits) => {
      const p = _malloc(Math.max(1, bits.length));
      HEAPU8.set(bits, p);
      _pt_qr(id, size, p);
      _free(p);
    };
    const draw = () => {
      try {
        // Medium correction, as the window's: read from the back of a classroom.
        const q = window.qrcode(0, 'M');
        q.addData(text);
        q.make();
        const n = q.getModuleCount();
        const bits = new Uint8Array(n * n);
        for (let r = 0; r < n; r++) for (let c = 0; c < n; c++) bits[r * n + c] = q.isDark(r, c) ? 1 : 0;
        answer(n, bits);
      } catch (e) {
        console.warn(`pairtrace: no QR code (${e})`);
        answer(0, new Uint8Array(0));
      }
    };
    if (window.qrcode) {
      draw();
      return;
    }
    if (!PT.qrWaiting) {
      PT.qrWaiting = [];
      const s = document.createElement('script');
      s.src = 'qr.js';
      s.onload = () => PT.qrWaiting.splice(0).forEach((f) => f());
      s.onerror = () => {
        const waiting = PT.qrWaiting.splice(0);
        PT.qrWaiting = null;  // asked again next time
        s.remove();
        console.warn('pairtrace: the QR library could not be loaded');
        waiting.forEach((f) => f(true));
      };
      document.head.appendChild(s);
    }
    PT.qrWaiting.push((failed) => (failed ? answer(0, new Uint8Array(0)) : draw()));
  }
});
