// The PC speaker: a square wave for each tone the program plays.
const TONE_LEVEL = 0.18; // the window's square wave is at about this share of full scale
const AUDIO_KEEP_MS = 2000; // the audio device rests after this long without a tone

const audio = { context: null, oscillator: null, restTimer: null };

export function playTone(hz, seconds) {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !(hz > 0) || !(seconds > 0)) return;
  if (!audio.context) {
    try {
      audio.context = new Context();
    } catch {
      return; // no audio here: a silent speaker
    }
  }
  const ctx = audio.context;
  if (2 * hz > ctx.sampleRate) return;
  if (ctx.state === "suspended") ctx.resume().catch(() => {});
  if (audio.oscillator) {
    try {
      audio.oscillator.stop();
    } catch {
      // already over
    }
  }
  const oscillator = new OscillatorNode(ctx, { type: "square", frequency: hz });
  const gain = new GainNode(ctx, { gain: TONE_LEVEL });
  oscillator.connect(gain).connect(ctx.destination);
  const length = Math.min(seconds, 60);
  // One reading of the clock: it may step a render quantum between two.
  const now = ctx.currentTime;
  oscillator.start(now);
  oscillator.stop(now + length);
  audio.oscillator = oscillator;
  // An idle page keeps no audio thread rendering silence.
  clearTimeout(audio.restTimer);
  audio.restTimer = setTimeout(() => ctx.suspend().catch(() => {}), length * 1000 + AUDIO_KEEP_MS);
}
