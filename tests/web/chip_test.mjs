// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's FM chip under Node.js gives the desktop's samples, sample for sample:
// one register log of the title song (title_song.opl, made by the desktop's runner) through
// the page's tessal_chip.wasm and through the desktop's chip (tessal2-chip-render), on one
// schedule; the chip's own samples alike, and the output stage's made from them alike to the
// bit.
//
//   node chip_test.mjs CHIP_WASM RENDER
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [wasm, render] = process.argv.slice(2).map((p) => p && resolve(p));
if (!wasm || !render) {
  console.error('usage: node chip_test.mjs CHIP_WASM RENDER');
  process.exit(2);
}
const logFile = fileURLToPath(new URL('title_song.opl', import.meta.url));
const kRate = 49716, kBlock = 128, kLatency = 0.040, kSeconds = 20;

// As tessal2-chip-render asks: the block's time plus the latency, moved by up to 2.5 ms.
const askedAt = (k) => kLatency + (k * kBlock) / kRate + (((k * 7919) % 11) - 5) * 0.0005;

const folder = mkdtempSync(join(tmpdir(), 'tessal2-chip-'));
try {
  const log = readFileSync(logFile, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'))
      .map((line) => {
        const [seconds, reg, value] = line.split(' ');
        return [Number(seconds), parseInt(reg, 16), parseInt(value, 16)];
      });
  execFileSync(render, [logFile, String(kSeconds), join(folder, 'chip.raw'),
    join(folder, 'out.raw')]);
  const chipRaw = readFileSync(join(folder, 'chip.raw')), outRaw = readFileSync(join(folder, 'out.raw'));
  const desktop = new Int16Array(chipRaw.buffer.slice(chipRaw.byteOffset, chipRaw.byteOffset + chipRaw.length));
  const desktopOut = new Float32Array(outRaw.buffer.slice(outRaw.byteOffset, outRaw.byteOffset + outRaw.length));

  const chip = (await WebAssembly.instantiate(readFileSync(wasm), {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: { proc_exit(code) { throw new Error(`proc_exit(${code})`); } },
  })).instance.exports;
  chip._initialize();
  chip.tessal_chip_reset();
  const blocks = desktop.length / kBlock;
  let next = 0, peak = 0, loudest = 0;
  for (let k = 0; k < blocks; ++k) {
    const now = askedAt(k);
    while (next < log.length && log[next][0] <= now) {
      chip.tessal_chip_write(log[next][1], log[next][2], log[next][0]);
      ++next;
    }
    const out = new Float32Array(chip.memory.buffer, chip.tessal_chip_render(kBlock, now), kBlock);
    const ours = new Int16Array(chip.memory.buffer, chip.tessal_chip_samples(), kBlock);
    for (let i = 0; i < kBlock; ++i) {
      const n = k * kBlock + i;
      if (ours[i] !== desktop[n]) {
        assert.fail(`chip sample ${n}: the page's chip gives ${ours[i]}, the desktop's ${desktop[n]}`);
      }
      if (!Object.is(out[i], desktopOut[n])) {
        assert.fail(`output sample ${n}: the page's stage gives ${out[i]}, the desktop's ${desktopOut[n]}`);
      }
      peak = Math.max(peak, Math.abs(desktop[n]));
      loudest = Math.max(loudest, Math.abs(desktopOut[n]));
    }
  }
  assert.ok(log.length > 500, `the title song makes writes (${log.length})`);
  assert.ok(peak > 1000 && loudest > 0.05, `the song sounds (chip peak ${peak}, output ${loudest})`);
  console.log(`chip test: ${desktop.length} samples of ${log.length} writes alike, chip and output ` +
              `stage (peaks ${peak} and ${loudest.toFixed(3)})`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
