// The page's events turned into the engine's calls (pt_pointer, pt_key, pt_resize), and
// the loop's wake-ups: a frame is asked for only when something is due.
mergeInto(LibraryManager.library, {
  // One finger (or pen, or mouse button) drives the pointer; others wait until it lifts.
  ptjs_install_page__deps: ['$PT', '$PTSound', 'ptjs_request_frame'],
  ptjs_install_page: function () {
    const c = PT.canvas;
    const down = (e) => {
      if (PT.adOpen || PT.pointerId !== -1 || !e.isPrimary || (e.pointerType === 'mouse' && e.button !== 0)) return;
      e.preventDefault();
      PTSound.unlock();
      PT.pointerId = e.pointerId;
      try { c.setPointerCapture(e.pointerId); } catch (err) { /* the pointer is already gone */ }
      const p = PT.toScreen(e);
      _pt_pointer(0, p[0], p[1]);
    };
    const move = (e) => {
      if (e.pointerId !== PT.pointerId) return;
      e.preventDefault();
      let list = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
      if (!list.length) list = [e];
      // A fast slide is seen at every sample the browser kept, so no cell is skipped.
      for (const sample of list) {
        const p = PT.toScreen(sample);
        _pt_pointer(1, p[0], p[1]);
      }
      // Traced (window.pairtraceTrace, for the benchmarks): the oldest move not drawn yet.
      if (PT.trace && PT.framePending && PT.moveAt < 0) {
        PT.moveAt = e.timeStamp;
        PT.moveSeenAt = performance.now();
      }
    };
    const up = (e) => {
      if (e.pointerId !== PT.pointerId) return;
      e.preventDefault();
      PT.pointerId = -1;
      const p = PT.toScreen(e);
      _pt_pointer(2, p[0], p[1]);
    };
    c.addEventListener('pointerdown', down);
    c.addEventListener('pointermove', move);
    c.addEventListener('pointerup', up);
    c.addEventListener('pointercancel', up);
    c.addEventListener('contextmenu', (e) => e.preventDefault());

    // Keys, in the engine's numbering (see engine/keys.h): 0 a letter, else 1 + the key.
    const named = { Enter: 2, Backspace: 3, Escape: 4, ' ': 5, ArrowUp: 8, ArrowDown: 9, ArrowLeft: 10, ArrowRight: 11 };
    window.addEventListener('keydown', (e) => {
      if (PT.adOpen || e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
      // Keys meant for the page's other controls stay theirs; the mirror's take the game's.
      const t = e.target;
      const keys = t && t.dataset ? t.dataset.ptKeys : undefined;
      if (t && t !== document.body && t !== c && t.tagName !== 'HTML' && !keys) return;
      // Tab is the browser's: it moves the focus through the mirror in reading order and
      // the drawn ring follows. A mirror button's Enter and Space click it.
      if (e.key === 'Tab' || (keys === 'button' && (e.key === 'Enter' || e.key === ' '))) return;
      let code = -1;
      let letter = 0;
      if (named[e.key] !== undefined) {
        code = named[e.key];
      } else if (/^[a-zA-Z]$/.test(e.key)) {
        code = 0;
        letter = e.key.toLowerCase().charCodeAt(0);
      }
      if (code < 0) return;
      e.preventDefault();
      PTSound.unlock();
      // Playing keys leave a button (the engine drops its ring for them) at once, so the
      // next Enter is the board's even before the mirror hears of it.
      if (keys === 'button' && code !== 4) t.blur();
      _pt_key(code, letter);
    });

    const resized = () => {
      if (PT.fit()) _pt_resize(PT.canvas.width, PT.canvas.height, 160 * PT.dpr);
    };
    window.addEventListener('resize', resized);
    window.addEventListener('orientationchange', resized);
    if (window.ResizeObserver) new ResizeObserver(resized).observe(c);
    // A zoom or a move to another screen changes the density without a resize.
    const watchDensity = () => {
      if (!window.matchMedia) return;
      const q = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
      const once = () => {
        resized();
        watchDensity();
      };
      if (q.addEventListener) q.addEventListener('change', once, { once: true });
    };
    watchDensity();
    // Timers sleep in a hidden tab; whatever fell due meanwhile runs on return.
    const wake = () => {
      if (!document.hidden) _ptjs_request_frame();
      else _pt_leaving();
    };
    document.addEventListener('visibilitychange', wake);
    window.addEventListener('pagehide', () => _pt_leaving());
    window.addEventListener('pageshow', wake);
    // A dropped 2D context comes back blank: draw it again.
    c.addEventListener('contextrestored', () => _pt_redraw());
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
    PT.wakeTimer = setTimeout(() => {
      PT.wakeTimer = 0;
      if (!PT.framePending) {
        PT.framePending = true;
        requestAnimationFrame(PT.frame);
      }
    }, Math.ceil(ms));
  }
});
