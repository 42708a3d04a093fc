// Sound and touch feedback: the click and the buzz made on the spot through Web Audio, and
// the phone's vibration.
mergeInto(LibraryManager.library, {
  $PTSound__deps: ['$PT'],
  $PTSound: {
    audio: null,
    // One made-on-the-spot tone: `type` from f0 to f1 Hz over `sweep` seconds, rising to
    // `peak` in `attack` and gone by `length`. False when there is no running audio, or
    // an ad has the sound.
    tone: (type, f0, f1, sweep, peak, attack, length) => {
      const ac = PTSound.audio;
      if (!ac || ac.state !== 'running' || PT.adOpen) return false;
      const t = ac.currentTime;
      const osc = ac.createOscillator();
      const gain = ac.createGain();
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
    // Browsers start audio only inside a tap or a key's handler.
    unlock: () => {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try {
        if (!PTSound.audio) PTSound.audio = new AC();
        if (PTSound.audio.state === 'suspended') PTSound.audio.resume();
      } catch (e) {
        PTSound.audio = null;
      }
    }
  },

  // A short, bright tick: a falling triangle tone through a fast decay.
  ptjs_click__deps: ['$PTSound'],
  ptjs_click: function () {
    PTSound.tone('triangle', 1900, 700, 0.04, 0.35, 0.003, 0.06);
  },

  // A short, low buzz: a falling square tone.
  ptjs_no__deps: ['$PTSound'],
  ptjs_no: function () {
    PTSound.tone('square', 220, 150, 0.12, 0.12, 0.005, 0.14);
  },

  ptjs_vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  }
});
