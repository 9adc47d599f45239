// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser tests and the benchmarks share: the page served from a folder on
// 127.0.0.1, a fresh headless Chromium, and the game's frame read back from the canvas.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { inflateSync } from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.data': 'application/octet-stream', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json',
};

/// A plain static server for a folder, on a free port of 127.0.0.1; resolves to its address.
export async function serve(folder) {
  const server = createServer((request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (path.endsWith('/')) path += 'index.html';
    let body;
    try {
      body = readFileSync(join(folder, path));
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(path)] || 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

/// Chromium as found on PATH (or $CHROMIUM), headless, with a profile of its own.
export async function launch() {
  const executablePath = process.env.CHROMIUM ||
      execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
          .toString().trim();
  const profile = mkdtempSync(join(tmpdir(), 'tessal2-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium will not start as root without
  const browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

/// A new tab of the game at url, 960 x 760, whose console errors and uncaught exceptions go into
/// `errors`.
export async function openGame(browser, url, errors) {
  const page = await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({ width: 960, height: 760 });
  await page.goto(url);
  return page;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// Waits until test() gives something other than false, null or undefined; fails after timeout.
export async function until(test, what, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value !== false && value !== null && value !== undefined) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

/// The frame pixels (x0..x0+w-1, y0..y0+h-1) as 0xRRGGBB, each read at its centre on the canvas.
export async function frame(page, x0 = 0, y0 = 0, w = 320, h = 200) {
  return page.evaluate((x0, y0, w, h) => {
    const canvas = document.getElementById('screen');
    const p = tessal.stats.picture;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const out = [];
    for (let y = y0; y < y0 + h; ++y) {
      const cy = Math.floor(p.y + (y + 0.5) * p.h / 200);
      for (let x = x0; x < x0 + w; ++x) {
        const cx = Math.floor(p.x + (x + 0.5) * p.w / 320);
        const i = (cy * canvas.width + cx) * 4;
        out.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      }
    }
    return out;
  }, x0, y0, w, h);
}

/// Where the page shows frame pixel (x, y), in the page's own (CSS) pixels: the centre of
/// mouse-driver unit 2x, so that the game reads exactly x.
export async function at(page, x, y) {
  const p = await page.evaluate(() => ({ ...tessal.stats.picture, ratio: devicePixelRatio }));
  return [(p.x + (2 * x + 0.5) * p.w / 640) / p.ratio, (p.y + (y + 0.5) * p.h / 200) / p.ratio];
}

/// A left click on frame pixel (x, y), held a little as a hand holds it.
export async function click(page, x, y) {
  await page.mouse.move(...await at(page, x, y), { steps: 4 });
  await sleep(60);
  await page.mouse.down();
  await sleep(80);
  await page.mouse.up();
  await sleep(80);
}
/// The pointer off the picture.
export const away = async (page) => page.mouse.move(...await at(page, 316, 4));

/// The colours of an indexed 320 x 200 PNG (the runner's shots) as 0xRRGGBB, row by row.
export function readShot(path) {
  const bytes = readFileSync(path);
  let width = 0, height = 0, palette = null;
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error(`${path}: not 8-bit indexed`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const rows = [];
  let previous = Buffer.alloc(width);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const row = Buffer.from(raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1)));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? row[x - 1] : 0, up = previous[x], corner = x > 0 ? previous[x - 1] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[x] = (row[x] + add) & 0xFF;
    }
    rows.push(row);
    previous = row;
  }
  const out = [];
  for (const row of rows) {
    for (const i of row) out.push((palette[3 * i] << 16) | (palette[3 * i + 1] << 8) | palette[3 * i + 2]);
  }
  return out;
}

// ---- The game's screens as the tests see them.

/// The title screen as the desktop's runner draws it: its golden screen.
export const desktopTitle = () =>
  readShot(fileURLToPath(new URL('../golden/want/title.png', import.meta.url)));

// Colours as the DAC's 6-bit values widened to 8 bits.
export const kPanelFrame = 0x593C10;  // the play screen's frames: register 255, (22, 15, 4)
export const kDoneButton = 0x1C1C1C;  // the size chooser's DONE button: register 252, (7, 7, 7)
export const kDialogButton = 0x30281C;  // the load and save dialog's buttons: register 255, (12, 10, 7)

/// The w x h block at (x0, y0) of a picture `width` pixels wide.
export const block = (pixels, width, x0, y0, w, h) => {
  const out = [];
  for (let y = y0; y < y0 + h; ++y) out.push(...pixels.slice(y * width + x0, y * width + x0 + w));
  return out;
};

/// The play screen at rest: the puzzle area's frame in the panel colour, the box closed.
export async function playScreen(page) {
  return until(async () => {
    const left = await frame(page, 8, 41, 1, 152);
    const area = await frame(page, 150, 60, 1, 1);
    return left.every((c) => c === kPanelFrame) && area[0] === 0;
  }, 'the play screen');
}

/// The title, pixel for pixel as the runner draws it, but for our pointer over it: the pixels
/// that differ are black or white and fit in the arrow's 11 x 17 (none at all with `exactly`).
export async function titleScreen(page, title, exactly = false) {
  await until(async () => {
    const shown = await frame(page);
    const differ = [];
    shown.forEach((c, i) => { if (c !== title[i]) differ.push([i % 320, i / 320 | 0, c]); });
    if (exactly) return differ.length === 0;
    const xs = differ.map((d) => d[0]), ys = differ.map((d) => d[1]);
    return differ.every((d) => d[2] === 0 || d[2] === 0xFFFFFF) &&
        Math.max(...xs) - Math.min(...xs) < 11 && Math.max(...ys) - Math.min(...ys) < 17;
  }, `the title screen as the desktop draws it${exactly ? ', without the arrow' : ''}`);
}

/// Waits until frame pixel (x, y) shows this colour.
export async function shows(page, x, y, colour, what) {
  await until(async () => (await frame(page, x, y, 1, 1))[0] === colour, what);
}

/// The picture chooser, faded in and still: its picture's pixels.
export async function pictureChooser(page) {
  let picture = null;
  return until(async () => {
    const now = await frame(page, 9, 42, 300, 150);
    const same = picture && now.every((c, i) => c === picture[i]);
    picture = now;
    return same && now.some((c) => c !== 0) && now;  // faded in and still
  }, 'the picture chooser', 20000);
}

/// Begin game, OK on the first picture (whose pixels come back), DONE for 50 pieces; `click`
/// clicks at a frame pixel, `away` takes the pointer off the picture.
export async function beginGame(page, click, away) {
  await click(page, 150, 113);
  await away(page);
  const picture = await pictureChooser(page);
  await click(page, 100, 28);
  await shows(page, 121, 177, kDoneButton, 'the size chooser');
  await click(page, 150, 186);
  await playScreen(page);
  return picture;
}

/// What the browser's storage holds: the names of the game's files, the saved games and the
/// best times' bytes.
export function storage(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/tessal');
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const keys = files.getAllKeys();
      const saved = files.get('/tessal/piecedat.vl!');
      const best = files.get('/tessal/ptimes.vl!');
      best.onsuccess = () => resolve({
        keys: keys.result,
        saves: saved.result ? new TextDecoder().decode(saved.result.contents) : '',
        best: best.result ? Array.from(best.result.contents) : [],
      });
      open.result.close();
    };
  }));
}
