// The progress store in localStorage, its damaged copies, and the lock boot.js asked for.
mergeInto(LibraryManager.library, {
  ptjs_store_get__deps: ['$PT'],
  ptjs_store_get: function (keyPtr, outPtr, lenPtr) {
    let value;
    let code = 0;
    try {
      value = window.localStorage.getItem(UTF8ToString(keyPtr));
      if (value === null) return 1;
    } catch (e) {
      value = `localStorage cannot be read (${e && e.name ? e.name : e})`;
      code = 2;
    }
    HEAPU32[outPtr >> 2] = PT.toC(value);
    HEAPU32[lenPtr >> 2] = lengthBytesUTF8(value);
    return code;
  },

  ptjs_store_set__deps: ['$PT'],
  ptjs_store_set: function (keyPtr, ptr, len) {
    try {
      window.localStorage.setItem(UTF8ToString(keyPtr), len ? UTF8ToString(ptr, len) : '');
      return 0;
    } catch (e) {
      return PT.toC(`localStorage refused the write (${e && e.name ? e.name : e})`);
    }
  },

  // Numbered after the newest copy; only the newest few stay, so copies cannot fill the
  // origin's quota and stop every save.
  ptjs_store_free_key__deps: ['$PT'],
  ptjs_store_free_key: function (keyPtr) {
    const base = `${UTF8ToString(keyPtr)}.damaged.`;
    const keep = 5;
    let newest = 0;
    const found = [];
    try {
      for (let i = 0; i < window.localStorage.length; i++) {
        const k = window.localStorage.key(i);
        if (k && k.lastIndexOf(base, 0) === 0 && /^[1-9][0-9]*$/.test(k.slice(base.length))) {
          const n = Number(k.slice(base.length));
          found.push(n);
          if (n > newest) newest = n;
        }
      }
      for (const n of found) {
        if (n <= newest + 1 - keep) window.localStorage.removeItem(base + n);
      }
    } catch (e) {
      // The write that follows reports the failure.
    }
    return PT.toC(base + (newest + 1));
  },

  // 1 when another tab of this site holds the store (boot.js asked the Web Locks API).
  ptjs_store_lock: function () {
    return Module['storeLock'] === 'elsewhere' ? 1 : 0;
  }
});
