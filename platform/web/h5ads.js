// The game's ads on the web, fetched only when a publisher id is configured: rewarded and
// interstitial breaks through the H5 Games Ad Placement API, the banner as an AdSense
// display unit, all loaded from the publisher's AdSense script. The game's handles call
// in with call(op, handle); every answer goes back through page.emit(handle, kind, text).
(() => {
  'use strict';
  const SCRIPT = 'https://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js?client=';
  // How long a load waits for the API to say it is ready. Past it, a script that has run
  // is asked all the same (and answers for itself, notReady perhaps); one that has not is
  // reported as not loaded.
  const READY_WAIT_MS = 8000;
  // Answers, as h5_ads.cpp numbers them.
  const LOADED = 1, LOAD_FAILED = 2, OPENING = 3, REWARDED = 4, CLOSED = 5, BREAK_DONE = 6, READY = 7,
    SCRIPT_FAILED = 8;
  const BANNER_W = 320, BANNER_H = 50;

  let settings, page;
  let script = 'loading';  // then 'loaded' or 'failed'
  let scriptError = '';
  let apiReady = false;
  let waiting = [];
  const offers = {};   // handle -> showAdFn of a reward offered and not taken yet
  const banners = {};  // handle -> { box, want, status }

  function push(o) {
    // The AdSense script replaces the queue with its own object once it runs.
    (window.adsbygoogle = window.adsbygoogle || []).push(o);
  }

  // Runs f('') once the API is ready, or f(reason) when the script cannot be had.
  function whenReady(f) {
    if (script === 'failed' || apiReady) return f(scriptError);
    const w = { f };
    w.timer = setTimeout(() => {
      waiting.splice(waiting.indexOf(w), 1);
      f(script === 'loaded' ? '' : `the ad script did not load within ${READY_WAIT_MS / 1000} s`);
    }, READY_WAIT_MS);
    waiting.push(w);
  }

  function settle(error) {
    const ws = waiting;
    waiting = [];
    for (const w of ws) {
      clearTimeout(w.timer);
      w.f(error);
    }
  }

  function status(info) {
    return (info && info.breakStatus) || 'other';
  }

  // beforeReward offers the ad (the handle is loaded); showAdFn plays it. The reward is
  // paid on adViewed alone; adBreakDone comes last whatever happened.
  function rewardLoad(h) {
    whenReady((error) => {
      if (error) return page.emit(h, LOAD_FAILED, error);
      let offered = false;
      push({
        type: 'reward',
        name: 'more-coins',
        beforeReward: (showAdFn) => {
          offered = true;
          offers[h] = showAdFn;
          page.emit(h, LOADED);
        },
        beforeAd: () => {
          page.pause();
          page.emit(h, OPENING);
        },
        adViewed: () => page.emit(h, REWARDED),
        adDismissed: () => {},
        afterAd: () => {
          page.resume();
          page.emit(h, CLOSED);
        },
        adBreakDone: (info) => {
          delete offers[h];
          // No offer at all: the load failed, with the API's reason (notReady,
          // frequencyCapped, noAdPreloaded, other, ...).
          page.emit(h, offered ? BREAK_DONE : LOAD_FAILED, status(info));
        }
      });
    });
  }

  function rewardShow(h) {
    const show = offers[h];
    delete offers[h];
    if (show) show();
    else page.emit(h, BREAK_DONE, 'other');
  }

  // An interstitial is ready once the API is: it preloads, and decides at the break
  // itself whether an ad shows (frequencyCapped, noAdPreloaded and the like show none).
  function interLoad(h) {
    whenReady((error) => page.emit(h, error ? LOAD_FAILED : LOADED, error));
  }

  function interShow(h) {
    push({
      type: 'next',
      name: 'level-done',
      beforeAd: () => {
        page.pause();
        page.emit(h, OPENING);
      },
      afterAd: () => {
        page.resume();
        page.emit(h, CLOSED);
      },
      adBreakDone: (info) => page.emit(h, BREAK_DONE, status(info))
    });
  }

  function paint(b) {
    b.box.style.visibility = b.want && b.status === 'filled' ? 'visible' : 'hidden';
  }

  // A display unit along the bottom edge. AdSense marks it data-ad-status="filled" or
  // "unfilled"; until asked to show, it stays laid out but invisible, so it can fill.
  function bannerLoad(h) {
    bannerDrop(h);
    if (!settings.slot) return page.emit(h, LOAD_FAILED, 'no banner slot is configured');
    const box = document.createElement('div');
    box.className = 'pairtrace-banner';
    box.style.cssText = `position:fixed;left:0;right:0;bottom:0;height:${BANNER_H}px;text-align:center;visibility:hidden;z-index:1`;
    const ins = document.createElement('ins');
    ins.className = 'adsbygoogle';
    ins.style.cssText = `display:inline-block;width:${BANNER_W}px;height:${BANNER_H}px`;
    ins.setAttribute('data-ad-client', settings.client);
    ins.setAttribute('data-ad-slot', settings.slot);
    if (settings.test) ins.setAttribute('data-adtest', 'on');
    box.appendChild(ins);
    document.body.appendChild(box);
    const b = banners[h] = { box, want: false, status: '' };
    new MutationObserver(() => {
      const s = ins.getAttribute('data-ad-status');
      if (banners[h] !== b || s === b.status || (s !== 'filled' && s !== 'unfilled')) return;
      b.status = s;
      paint(b);
      if (s === 'filled') page.emit(h, LOADED);
      else page.emit(h, LOAD_FAILED, s);
    }).observe(ins, { attributes: true, attributeFilter: ['data-ad-status'] });
    whenReady((error) => {
      if (error && banners[h] === b) page.emit(h, LOAD_FAILED, error);
    });
    push({});
  }

  function bannerWant(h, on) {
    const b = banners[h];
    if (!b) return;
    b.want = on;
    paint(b);
  }

  function bannerDrop(h) {
    const b = banners[h];
    if (!b) return;
    delete banners[h];
    b.box.remove();
  }

  const ops = {
    1: rewardLoad,
    2: rewardShow,
    3: interLoad,
    4: interShow,
    5: bannerLoad,
    6: (h) => bannerWant(h, true),
    7: (h) => bannerWant(h, false),
    8: bannerDrop
  };

  window.pairtraceH5 = {
    start: (s, p) => {
      settings = s;
      page = p;
      const tag = document.createElement('script');
      tag.async = true;
      tag.crossOrigin = 'anonymous';
      tag.src = SCRIPT + encodeURIComponent(s.client);
      if (s.test) tag.setAttribute('data-adbreak-test', 'on');
      tag.onload = () => {
        script = 'loaded';
      };
      tag.onerror = () => {
        script = 'failed';
        scriptError = 'the ad script could not be loaded';
        page.emit(0, SCRIPT_FAILED, scriptError);
        settle(scriptError);
      };
      document.head.appendChild(tag);
      // The game has a click sound; ads are preloaded so the first break can show one.
      push({
        sound: 'on',
        preloadAdBreaks: 'on',
        onReady: () => {
          apiReady = true;
          page.emit(0, READY);
          settle('');
        }
      });
    },
    call: (op, h) => {
      if (ops[op]) ops[op](h);
    }
  };
})();
