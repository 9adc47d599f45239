// SPDX-License-Identifier: GPL-3.0-or-later
// A quiet 440 Hz sine: the least a page that makes sound in a worklet does.
class Tone extends AudioWorkletProcessor {
  constructor() {
    super();
    this.phase = 0;
  }
  process(inputs, outputs) {
    const out = outputs[0][0];
    const step = 2 * Math.PI * 440 / sampleRate;
    for (let i = 0; i < out.length; ++i) {
      out[i] = 0.1 * Math.sin(this.phase);
      this.phase += step;
    }
    this.phase %= 2 * Math.PI;
    return true;
  }
}
registerProcessor('tone', Tone);
