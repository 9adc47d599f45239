// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound: the game's FM chip (tessal_chip.wasm: the desktop's chip, timed writes and
// output stage) run in the audio worklet at the chip's own 49716 Hz; the browser converts to
// the device's rate.
class ChipProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.chip);
    const imports = {};
    for (const wanted of WebAssembly.Module.imports(module)) {
      imports[wanted.module] = imports[wanted.module] || {};
      // The module tells of its memory's growth (nothing to do: views are made per block)
      // and would call proc_exit only on a fault.
      imports[wanted.module][wanted.name] = wanted.name === 'proc_exit' ? function (code) {
        throw new Error('the FM chip stopped (' + code + ')');
      } : function () {};
    }
    this.chip = new WebAssembly.Instance(module, imports).exports;
    if (this.chip._initialize) this.chip._initialize();
    this.chip.tessal_chip_reset();
    this.offset = null;  // the game's clock minus the audio clock, once the game has written
    this.blocks = 0;
    this.peak = 0;
    this.reportAt = 0;
    this.fading = false;  // told to fade out, and not yet silent
    this.port.onmessage = (e) => this.receive(e.data);
  }

  receive(message) {
    if (message.reset) {
      this.chip.tessal_chip_reset();
      this.fading = false;
    }
    const writes = message.writes;
    if (writes) {
      for (let i = 0; i + 2 < writes.length; i += 3) {
        this.chip.tessal_chip_write(writes[i], writes[i + 1], writes[i + 2]);
      }
    }
    if (message.offset !== undefined) this.offset = message.offset;
    if (message.volume !== undefined) this.chip.tessal_chip_volume(message.volume / 100);
    if (message.fadeOut) {
      this.chip.tessal_chip_fade_out();
      this.fading = true;
    }
    if (message.fadeIn) {
      this.chip.tessal_chip_fade_in();
      this.fading = false;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    if (this.offset !== null) this.render(out);  // silence until the game has written
    // The page is told once the fade has run: a whole block of silence.
    if (this.fading && out.every((s) => s === 0)) {
      this.fading = false;
      this.port.postMessage({ faded: true });
    }
    return true;
  }

  render(out) {
    const at = this.chip.tessal_chip_render(out.length, currentTime + this.offset);
    out.set(new Float32Array(this.chip.memory.buffer, at, out.length));
    let peak = this.peak;
    for (let i = 0; i < out.length; ++i) peak = Math.max(peak, Math.abs(out[i]));
    this.peak = peak;
    ++this.blocks;
    if (currentTime >= this.reportAt) {
      this.port.postMessage({ blocks: this.blocks, peak: this.peak });
      this.peak = 0;
      this.reportAt = currentTime + 1;
    }
  }
}

registerProcessor('tessal-chip', ChipProcessor);
