// The game's end of the web ad adapter, linked in with --js-library. It reads the page's
// ad settings and, only when a publisher id is set, fetches h5ads.js and hands it the
// game's calls. While a full-screen ad is open the canvas takes no input and the click is
// silent (the seam's parts read PT.adOpen), and the accessible mirror is inert. Library entries stay function expressions,
// as seam/draw.js says.
mergeInto(LibraryManager.library, {
  // Calls made before h5ads.js arrived, or the reason it never will.
  $PTH5__deps: ['$PT'],
  $PTH5: {
    queue: null,
    failed: '',
    // An answer to the game: pt_h5_event takes the text (malloc'ed) and frees it.
    emit: (handle, kind, text) => _pt_h5_event(handle, kind, text ? PT.toC(text) : 0)
  },

  ptjs_h5_setting__deps: ['$PT'],
  ptjs_h5_setting: function (namePtr) {
    const m = document.querySelector(`meta[name="pairtrace-ad-${UTF8ToString(namePtr)}"]`);
    const v = m ? (m.getAttribute('content') || '').trim() : '';
    return v ? PT.toC(v) : 0;
  },

  ptjs_h5_start__deps: ['$PT', '$PTH5', '$PTM', 'ptjs_h5_call'],
  ptjs_h5_start: function (clientPtr, slotPtr, test) {
    const settings = { client: UTF8ToString(clientPtr), slot: UTF8ToString(slotPtr), test: !!test };
    const page = {
      emit: PTH5.emit,
      // beforeAd: synchronously, as the API asks. A finger already down is let go
      // off-screen, so nothing under the ad is pressed.
      pause: () => {
        PT.adOpen = true;
        PTM.cover(true);
        if (PT.pointerId !== -1) {
          PT.pointerId = -1;
          _pt_pointer(2, -1, -1);
        }
      },
      resume: () => {
        PT.adOpen = false;
        PTM.cover(false);
      }
    };
    PTH5.queue = [];
    const s = document.createElement('script');
    s.src = 'h5ads.js';
    s.onload = () => {
      const q = PTH5.queue;
      PTH5.queue = null;
      window.pairtraceH5.start(settings, page);
      q.forEach((c) => window.pairtraceH5.call(c[0], c[1]));
    };
    s.onerror = () => {
      const q = PTH5.queue;
      PTH5.queue = null;
      PTH5.failed = 'the ad adapter (h5ads.js) could not be loaded';
      PTH5.emit(0, 8, PTH5.failed);
      q.forEach((c) => _ptjs_h5_call(c[0], c[1]));
    };
    document.head.appendChild(s);
  },

  // op: 1 reward load, 2 reward show, 3 interstitial load, 4 interstitial show, 5 banner
  // load, 6 banner show, 7 banner hide, 8 banner drop (h5ads.js has the same numbers).
  ptjs_h5_call__deps: ['$PTH5'],
  ptjs_h5_call: function (op, handle) {
    if (PTH5.queue) PTH5.queue.push([op, handle]);
    else if (!PTH5.failed) window.pairtraceH5.call(op, handle);
    else if (op === 1 || op === 3 || op === 5) PTH5.emit(handle, 2, PTH5.failed);
  }
});
