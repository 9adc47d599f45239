// SPDX-License-Identifier: GPL-3.0-or-later
// The web build's figures (bench/benchmarks.sh runs this after scripts/web.sh --build-only):
// the download size, navigation to the first lit frame, the browser's CPU on the title with
// music against a page that only plays a worklet tone (and a blank page), before the sound
// starts and after the farewell, and pointer motion to a changed canvas. All in headless Chromium on this machine.
//
//   node bench/web_bench.mjs SITE [SECONDS [NATIVE_BUILD]]
//
// With a native build (its tessal2-replay, tessal2-chip-render and data/), also the FM chip's
// own cost: a round of each song (the runner's register logs, as bench/opl_bench.cpp plays
// them) through libadplug's Nuked OPL3 and through the fast generate, both as WebAssembly
// (build-wasm/bench/tessal_chip_bench.wasm) under Node.js, in turns; and 60 s of the title song
// through the page's whole tessal_chip.wasm and through the desktop's chip.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { at, launch, serve, sleep, until } from '../tests/web/browser.mjs';

const site = resolve(process.argv[2] || 'build-web');
const seconds = Number(process.argv[3] || 20);
const native = process.argv[4] && resolve(process.argv[4]);
const here = dirname(fileURLToPath(import.meta.url));
const hz = Number(execFileSync('getconf', ['CLK_TCK']).toString());

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const quantile = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(q * v.length))];

// CPU ticks of a process and all its descendants.
function treeTicks(root) {
  const parents = new Map(), ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // the process ended meanwhile
    }
  }
  let sum = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        sum += t;
        break;
      }
    }
  }
  return sum;
}

// Per cent of one core the whole browser takes over the measuring window.
async function browserCpu(browser) {
  const pid = browser.process().pid;
  const before = treeTicks(pid);
  await sleep(seconds * 1000);
  return (100 * (treeTicks(pid) - before)) / hz / seconds;
}

async function rest(url, start) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 960, height: 760 });
    await page.goto(url);
    await start(page);
    await sleep(5000);  // start-up settles
    return { cpu: await browserCpu(browser), page, browser };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

// The runner's register log of a script in a copy of the native build's data folder, as
// [seconds, register, value] rows; `song` is played as the title song.
function registerLog(song, script) {
  const folder = mkdtempSync(join(tmpdir(), 'tessal2-chip-bench-'));
  try {
    cpSync(join(native, 'data'), folder, { recursive: true });
    if (song > 1) cpSync(join(folder, `tsl2_${song}.vlj`), join(folder, 'tsl2_1.vlj'));
    writeFileSync(join(folder, 'script.txt'), script);
    try {
      execFileSync(join(native, 'tessal2-replay'), ['--opl-log', 'opl.txt', 'script.txt'], { cwd: folder });
    } catch (ended) {
      if (ended.status !== 100) throw ended;
    }
    return readFileSync(join(folder, 'opl.txt'), 'utf8').trim().split('\n').map((line) => {
      const [at, reg, value] = line.split(' ');
      return [Number(at), parseInt(reg, 16), parseInt(value, 16)];
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const wasmImports = { env: { emscripten_notify_memory_growth() {} }, wasi_snapshot_preview1: { proc_exit() {} } };

// Milliseconds of CPU per second of sound of the two generates as WebAssembly, on a round of
// each song: three runs of each, in turns.
function generateCost() {
  const rounds = [79, 108, 129, 132, 70];
  const songs = rounds.map((seconds, i) => ({ samples: seconds * 49716, log: registerLog(i + 1, `wait ${seconds}\n`) }));
  const sound = rounds.reduce((a, b) => a + b, 0);
  const module = new WebAssembly.Module(readFileSync(join(here, '..', 'build-wasm', 'bench', 'tessal_chip_bench.wasm')));
  const runs = { library: [], fast: [] };
  for (let run = 0; run < 3; ++run) {
    for (const which of ['library', 'fast']) {
      const chip = new WebAssembly.Instance(module, wasmImports).exports;
      chip._initialize();
      const began = process.cpuUsage();
      for (const song of songs) {
        chip.bench_reset(which === 'fast' ? 1 : 0);
        let now = 0;
        for (let next = 0; now < song.samples;) {
          while (next < song.log.length && Math.floor(song.log[next][0] * 49716) <= now) {
            chip.bench_write(song.log[next][1], song.log[next][2]);
            ++next;
          }
          const until = next < song.log.length ? Math.min(Math.floor(song.log[next][0] * 49716), song.samples) : song.samples;
          for (let at = now; at < until; at += 65536) chip.bench_generate(Math.min(65536, until - at));
          now = until;
        }
      }
      const used = process.cpuUsage(began);
      runs[which].push((used.user + used.system) / 1000 / sound);
    }
  }
  const show = (v) => v.map((c) => c.toFixed(2)).join(', ');
  const ratio = median(runs.library) / median(runs.fast);
  console.log(`FM chip as WebAssembly under Node.js, ${sound} s of the songs, ms of CPU per second of sound: ` +
              `libadplug's Nuked ${show(runs.library)}; the fast generate ${show(runs.fast)} ` +
              `(${ratio.toFixed(1)} times faster, medians)`);
}

// Time per second of sound of the chip, in per cent of one core, for 60 s of the title song.
function chipCost() {
  const folder = mkdtempSync(join(tmpdir(), 'tessal2-chip-bench-'));
  try {
    const log = registerLog(1, 'wait 60\n');
    writeFileSync(join(folder, 'opl.txt'), log.map(([at, reg, value]) =>
      `${at} ${reg.toString(16)} ${value.toString(16)}`).join('\n') + '\n');
    const page = [], desktop = [];
    for (let run = 0; run < 3; ++run) {
      const chip = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(join(site, 'tessal_chip.wasm'))),
                                            wasmImports).exports;
      chip._initialize();
      chip.tessal_chip_reset();
      let next = 0;
      const start = performance.now();
      for (let k = 0; k < Math.floor((60 * 49716) / 128); ++k) {
        const now = 0.04 + (k * 128) / 49716;
        while (next < log.length && log[next][0] <= now) {
          chip.tessal_chip_write(log[next][1], log[next][2], log[next][0]);
          ++next;
        }
        chip.tessal_chip_render(128, now);
      }
      page.push((performance.now() - start) / 600);
      const began = performance.now();
      execFileSync(join(native, 'tessal2-chip-render'),
                   [join(folder, 'opl.txt'), '60', join(folder, 'chip.raw'), join(folder, 'out.raw')]);
      desktop.push((performance.now() - began) / 600);
    }
    const show = (v) => v.map((c) => c.toFixed(2)).join(', ');
    console.log(`FM chip, 60 s of the title song, % of one core: the page's (WebAssembly under Node.js) ` +
                `${show(page)}; the desktop's ${show(desktop)}`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const server = await serve(site);
const floor = await serve(join(here, 'web'));
try {
  console.log('== In a browser (headless Chromium) ==');
  let total = 0;
  const files = readdirSync(site).filter((f) => !f.startsWith('.'));
  for (const f of files) total += gzipSync(readFileSync(join(site, f))).length;
  console.log(`download size of build-web/, each file gzip-compressed: ${total} bytes in ${files.length} files`);

  // Navigation to the first lit frame, each time a first visit (a fresh profile).
  const lit = [];
  for (let i = 0; i < 5; ++i) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.goto(server.url);
    lit.push(await until(() => page.evaluate(() => tessal.stats.firstLit > 0 && tessal.stats.firstLit), 'the first lit frame'));
    await browser.close();
  }
  console.log(`navigation to the first lit frame: median ${median(lit).toFixed(0)} ms, ` +
              `runs ${lit.map((t) => t.toFixed(0)).join(', ')} ms`);

  // At rest, with sound: the title screen after a click that starts the music, the tone page,
  // a blank page; twice each, in turn.
  const clickTitle = async (page) => {
    await until(() => page.evaluate(() => tessal.stats.firstLit > 0), 'the title');
    await page.mouse.click(...await at(page, 20, 60));
  };
  const clickTone = async (page) => page.mouse.click(100, 100);
  const runs = { title: [], tone: [], blank: [] };
  let motion = [];
  const silent = await rest(server.url, (page) => until(() => page.evaluate(() => tessal.stats.firstLit > 0), 'the title'));
  await silent.browser.close();
  // After the farewell: the music started, then Esc on the title and a key end the game, and
  // "Play again" waits.
  const ended = await rest(server.url, async (page) => {
    await clickTitle(page);
    await sleep(1000);
    await page.keyboard.press('Escape');
    await until(async () => {
      await page.keyboard.press('Space');
      await sleep(300);
      return page.$eval('#again', (b) => !b.hidden);
    }, 'the Play again button');
  });
  const endedSound = await ended.page.evaluate(() => tessal.sound.state());
  await ended.browser.close();
  for (let round = 0; round < 3; ++round) {
    const title = await rest(server.url, clickTitle);
    runs.title.push(title.cpu);
    if (!(await title.page.evaluate(() => tessal.sound.state() === 'running' && tessal.sound.report.peak > 0))) {
      throw new Error('the title\'s music was not playing');
    }
    if (round === 0) {
      // The pointer over the title: each move should change the canvas within a frame.
      for (let i = 0; i < 200; ++i) {
        await title.page.mouse.move(50 + (i * 7) % 860, 40 + (i * 13) % 640);
        await sleep(20);
      }
      await sleep(200);
      motion = await title.page.evaluate(() => tessal.stats.motion);
    }
    await title.browser.close();
    const tone = await rest(floor.url + 'tone.html', clickTone);
    runs.tone.push(tone.cpu);
    await tone.browser.close();
    const blank = await rest('about:blank', async () => {});
    runs.blank.push(blank.cpu);
    await blank.browser.close();
  }
  const show = (v) => v.map((c) => c.toFixed(2)).join(', ');
  console.log(`browser CPU over ${seconds} s at rest, % of one core: title with music ${show(runs.title)}; ` +
              `worklet tone ${show(runs.tone)}; blank page ${show(runs.blank)}; ` +
              `title before the sound is started ${show([silent.cpu])}; ` +
              `after the farewell (the sound ${endedSound}) ${show([ended.cpu])}`);
  const extra = runs.title.map((t, i) => t - runs.tone[i]);
  console.log(`    title with music above the tone page: ${show(extra)} % of one core`);
  if (native) {
    generateCost();
    chipCost();
  }
  console.log(`motion to a changed canvas over ${motion.length} moves: p50 ${quantile(motion, 0.5).toFixed(1)} ms, ` +
              `p95 ${quantile(motion, 0.95).toFixed(1)} ms, max ${Math.max(...motion).toFixed(1)} ms`);
} finally {
  server.close();
  floor.close();
}
