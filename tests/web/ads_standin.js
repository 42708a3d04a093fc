// A stand-in for the AdSense script (adsbygoogle.js) in the browser tests, served in place
// of the real one so nothing leaves the machine. It keeps the Ad Placement API's documented
// contract: adConfig's onReady once initialised; adBreak answering notReady before that;
// a reward break offering its ad through beforeReward(showAdFn), then beforeAd, adViewed or
// adDismissed, afterAd; adBreakDone last in every break, with the breakStatus; an offer
// not taken when the next adBreak comes ends as "ignored". Display units (<ins
// class="adsbygoogle"> and push({})) are marked data-ad-status="filled" or "unfilled".
//
// The test chooses what happens in window.adStandIn before the page loads, and reads back
// window.adStandIn.calls: every call and callback, in order.
(function () {
  'use strict';
  var cfg = window.adStandIn = Object.assign({
    initMs: 50,          // from the script running to the API being initialised; < 0: never
    reward: 'viewed',    // 'viewed', 'dismissed' (the player closes it), or the breakStatus of no ad
    next: 'viewed',      // interstitials: 'viewed', or the breakStatus of no ad
    banner: 'filled',    // 'filled' or 'unfilled'
    answerMs: 30,        // an adBreak's round trip before its first callback
    adMs: 600            // how long an ad plays before it counts as viewed
  }, window.adStandIn || {});
  cfg.calls = [];

  var queued = Array.isArray(window.adsbygoogle) ? window.adsbygoogle.slice() : [];
  var ready = false;
  var onReady = [];
  var offer = null;   // the reward break whose showAdFn has not been called yet
  var showing = null;

  function note(s) { cfg.calls.push(s); }

  function callback(o, name, arg) {
    note(name);
    if (typeof o[name] === 'function') o[name](arg);
  }

  function done(o, status) {
    note('adBreakDone ' + status);
    if (typeof o.adBreakDone === 'function') {
      o.adBreakDone({ breakType: o.type, breakName: o.name || '', breakFormat: o.type === 'reward' ? 'reward' : 'interstitial',
                      breakStatus: status });
    }
  }

  function play(o) {
    var reward = o.type === 'reward';
    callback(o, 'beforeAd');
    var ad = showing = document.createElement('div');
    ad.id = 'standin-ad';
    ad.style.cssText = 'position:fixed;inset:0;z-index:2147483647;background:#101010;color:#fff;font:20px sans-serif;' +
                       'display:flex;align-items:center;justify-content:center';
    ad.textContent = reward ? 'Rewarded ad' : 'Interstitial ad';
    var close = document.createElement('button');
    close.id = 'standin-ad-close';
    close.textContent = 'Close';
    close.style.cssText = 'position:absolute;top:8px;right:8px;font:18px sans-serif';
    ad.appendChild(close);
    document.body.appendChild(ad);
    var over = false;
    function end(status) {
      if (over) return;
      over = true;
      ad.remove();
      showing = null;
      if (reward) callback(o, status === 'viewed' ? 'adViewed' : 'adDismissed');
      callback(o, 'afterAd');
      done(o, status);
    }
    // Closing a rewarded ad early dismisses it; an interstitial closed is still viewed.
    close.addEventListener('click', function () { end(reward ? 'dismissed' : 'viewed'); });
    if (!reward || cfg.reward === 'viewed') setTimeout(function () { end('viewed'); }, cfg.adMs);
  }

  function adBreak(o) {
    note('adBreak ' + o.type + ' ' + (o.name || ''));
    if (offer) {
      var old = offer;
      offer = null;
      done(old, 'ignored');
    }
    setTimeout(function () {
      if (!ready) return done(o, 'notReady');
      if (showing) return done(o, 'other');
      var outcome = o.type === 'reward' ? cfg.reward : cfg.next;
      if (outcome !== 'viewed' && outcome !== 'dismissed') return done(o, outcome);
      if (o.type !== 'reward') return play(o);
      offer = o;
      callback(o, 'beforeReward', function showAdFn() {
        note('showAdFn');
        if (offer !== o) return;
        offer = null;
        play(o);
      });
    }, cfg.answerMs);
  }

  function adConfig(o) {
    note('adConfig');
    if (typeof o.onReady !== 'function') return;
    if (ready) setTimeout(function () { callback(o, 'onReady'); }, 0);
    else onReady.push(o);
  }

  function displayUnits() {
    note('display');
    document.querySelectorAll('ins.adsbygoogle:not([data-adsbygoogle-status])').forEach(function (ins) {
      ins.setAttribute('data-adsbygoogle-status', 'done');
      setTimeout(function () {
        if (cfg.banner === 'filled') {
          var creative = document.createElement('div');
          creative.className = 'standin-banner';
          creative.style.cssText = 'width:100%;height:100%;background:#2a8;color:#fff;font:14px sans-serif';
          creative.textContent = 'Banner ad';
          ins.appendChild(creative);
        }
        ins.setAttribute('data-ad-status', cfg.banner);
      }, cfg.answerMs);
    });
  }

  function push(o) {
    if (o && o.type) adBreak(o);
    else if (o && ('onReady' in o || 'sound' in o || 'preloadAdBreaks' in o)) adConfig(o);
    else displayUnits();
  }

  window.adsbygoogle = { loaded: true, push: push };
  if (cfg.initMs >= 0) {
    setTimeout(function () {
      ready = true;
      onReady.splice(0).forEach(function (o) { callback(o, 'onReady'); });
    }, cfg.initMs);
  }
  queued.forEach(push);
})();
