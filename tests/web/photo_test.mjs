// SPDX-License-Identifier: GPL-3.0-or-later
// A photo of the player's own in the page, played in headless Chromium: a PNG chosen through
// the file input for puzzle 3 becomes the same puzzle picture file, byte for byte, as
// tessal2-picture makes of it, and its best times are set aside as the desktop tool sets them;
// it stays over a new visit, the picture chooser shows it and a game of it plays; Restore brings
// the shipped picture and its best times back byte for byte; a file that is no picture and a
// photo too small (dropped on the page) each get their line and change nothing.
//
//   node photo_test.mjs SITE HOST_BUILD
//
// SITE is build-web/, HOST_BUILD the native build whose data the page holds and whose
// tessal2-picture makes the picture to compare with.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync }
  from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { deflateSync } from 'node:zlib';
import {
  at, block, click, desktopTitle, frame, kDoneButton, launch, openGame, pictureChooser, playScreen,
  serve, shows, titleScreen, until,
} from './browser.mjs';

const [site, host] = process.argv.slice(2).map((p) => p && resolve(p));
if (!site || !host) {
  console.error('usage: node photo_test.mjs SITE HOST_BUILD');
  process.exit(2);
}

// ---- The photos: an 8-bit RGB PNG of rgb(x, y) pixels.
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  let crc = 0xFFFFFFFF;
  for (const b of Buffer.concat([head.subarray(4), body])) crc = crcTable[(crc ^ b) & 0xFF] ^ (crc >>> 8);
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE((crc ^ 0xFFFFFFFF) >>> 0, 0);
  return Buffer.concat([head, body, tail]);
}
function png(width, height, rgb) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits
  header[9] = 2;  // RGB
  const raw = Buffer.alloc(height * (1 + 3 * width));
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) raw.set(rgb(x, y), y * (1 + 3 * width) + 1 + 3 * x);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

const work = mkdtempSync(join(tmpdir(), 'tessal2-photo-'));
const photo = join(work, 'photo.png');
// Sky, sea and a striped sail, with a grain that makes every piece's place its own.
const grain = (x, y) => ((x * 31 + y * 17) ^ (x * y)) & 31;
writeFileSync(photo, png(480, 300, (x, y) => y < 120 ? [60 + y, 120 + y, 200 + grain(x, y)] :
  x > 200 && x < 280 && y < 250 ? ((x >> 3) & 1 ? [240, 200, 40 + grain(x, y)] : [200, 30, 30]) :
    [20 + grain(x, y), 60 + (x >> 3), 120 + (y >> 2)]));
const small = join(work, 'small.png');
writeFileSync(small, png(299, 200, () => [128, 128, 128]));
const notPicture = join(work, 'notes.png');
writeFileSync(notPicture, 'These are not the pixels of a photo.\n');

// ---- What the desktop tool makes of the photo, in a player's folder of its own beside an
// installed game's data (the host build's).
const installed = join(work, 'game');
mkdirSync(join(installed, 'bin'), { recursive: true });
mkdirSync(join(installed, 'share'));
copyFileSync(join(host, 'tessal2-picture'), join(installed, 'bin', 'tessal2-picture'));
symlinkSync(join(host, 'data'), join(installed, 'share', 'tessal2'));
execFileSync(join(installed, 'bin', 'tessal2-picture'), [photo, '3'],
  { env: { ...process.env, XDG_DATA_HOME: work } });
const desktop = (name) => Array.from(readFileSync(join(work, 'tessal2', name)));
const shipped = (name) => Array.from(readFileSync(join(host, 'data', name)));
const want = {
  picture: desktop('Puzzle3.v~l'), times: desktop('ptimes.vl!'), kept: desktop('ptimes3.vl!'),
};

// The game's files in the browser's storage, by name (null for none).
function stored(page, names) {
  return page.evaluate((names) => new Promise((resolve) => {
    const open = indexedDB.open('/tessal');
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const out = {};
      let left = names.length;
      for (const name of names) {
        const got = files.get('/tessal/' + name);
        got.onsuccess = () => {
          out[name] = got.result ? Array.from(got.result.contents, (b) => b & 0xFF) : null;
          if (--left === 0) {
            open.result.close();
            resolve(out);
          }
        };
      }
    };
  }), names);
}
const kFiles = ['Puzzle3.v~l', 'ptimes.vl!', 'ptimes3.vl!'];

// A picture file's 300 x 150 pixels as the screen shows them, 0xRRGGBB.
function shown(bytes) {
  const out = [];
  const wide = (v) => (v << 2) | (v >> 4);
  for (let i = 0; i < 300 * 150; ++i) {
    const c = 45455 + 3 * bytes[11 + i];
    out.push((wide(bytes[c]) << 16) | (wide(bytes[c + 1]) << 8) | wide(bytes[c + 2]));
  }
  return out;
}

// Waits until the picture chooser shows this picture file, within the frame drawn on its edge.
async function showsPicture(page, bytes, what) {
  const want = block(shown(bytes), 300, 1, 1, 298, 148);
  await until(async () => (await frame(page, 10, 43, 298, 148)).every((c, i) => c === want[i]), what);
}

async function choose(page, path) {
  await page.select('#photo-number', '3');
  await (await page.$('#photo-file')).uploadFile(path);
}

// The file dropped on the page, as a file manager drops it.
async function drop(page, path) {
  await page.select('#photo-number', '3');
  await page.evaluate((bytes, name) => {
    const files = new DataTransfer();
    files.items.add(new File([new Uint8Array(bytes)], name, { type: 'image/png' }));
    document.getElementById('stage').dispatchEvent(
      new DragEvent('drop', { dataTransfer: files, bubbles: true, cancelable: true }));
  }, Array.from(readFileSync(path)), basename(path));
}

const errors = [];
const server = await serve(site);
const browser = await launch();
try {
  const page = await openGame(browser, server.url, errors);
  const title = desktopTitle();
  await titleScreen(page, title);
  const before = await until(async () => {
    const files = await stored(page, kFiles);
    return files['ptimes.vl!'] && files;
  }, 'the first visit\'s files in storage');
  assert.deepEqual(before['Puzzle3.v~l'], shipped('Puzzle3.v~l'), 'puzzle 3 is shipped');
  assert.deepEqual(before['ptimes.vl!'], shipped('ptimes.vl!'), 'the shipped best times');

  // Bad files, one chosen and one dropped on the page: a line each, and storage as it was.
  for (const [path, how, line] of [
    [notPicture, choose, /notes\.png: not a picture the browser can read/],
    [small, drop, /small\.png: 299 x 200 pixels is too small; a puzzle picture needs at least 300 x 150; nothing was changed/]]) {
    await how(page, path);
    await until(async () => line.test(await page.$eval('#photo-line', (l) => l.textContent)),
                `the line for ${path}`);
    assert.equal(await page.$eval('#photo-panel', (p) => p.hidden), true, 'nothing to keep');
    assert.deepEqual(await stored(page, kFiles), before, `${path} changes nothing`);
  }

  // The photo for puzzle 3: shown first, kept on "Keep it".
  await choose(page, photo);
  await until(() => page.$eval('#photo-panel', (p) => !p.hidden), 'the picture made');
  const preview = await page.$eval('#photo-preview', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, 300, 150).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return out;
  });
  assert.deepEqual(preview, shown(want.picture), 'the picture shown before it is kept');
  assert.deepEqual(await stored(page, kFiles), before, 'nothing kept before "Keep it"');
  await page.click('#photo-keep');
  await until(async () => /puzzle 3 now/.test(await page.$eval('#photo-line', (l) => l.textContent)),
              'the photo kept');
  // Storage takes the folder a moment after the game wrote it, the best times last.
  const kept = await until(async () => {
    const files = await stored(page, kFiles);
    return files['ptimes.vl!'].some((b, i) => b !== before['ptimes.vl!'][i]) && files;
  }, 'the photo in storage');
  assert.deepEqual(kept['Puzzle3.v~l'], want.picture, 'the same picture file as tessal2-picture\'s');
  assert.deepEqual(kept['ptimes.vl!'], want.times, 'its hall of fame afresh, as on the desktop');
  assert.deepEqual(kept['ptimes3.vl!'], want.kept, 'the shipped picture\'s times kept apart');

  // A new visit keeps it; the chooser shows it (Next twice) and a game of it plays: a piece from
  // the box has its one home in the photo's picture.
  await page.reload();
  await titleScreen(page, title);
  assert.deepEqual(await stored(page, kFiles), kept, 'a new visit keeps the photo');
  await click(page, 150, 113);
  await page.mouse.move(...await at(page, 316, 4));
  await pictureChooser(page);
  for (const [n, bytes, what] of [[2, shipped('Puzzle2.v~l'), 'puzzle 2 as shipped'],
    [3, want.picture, 'the photo as puzzle 3']]) {
    await click(page, 156, 28);  // Next
    await page.mouse.move(...await at(page, 316, 4));
    await showsPicture(page, bytes, `the chooser showing ${what}`);
  }
  await click(page, 100, 28);
  await shows(page, 121, 177, kDoneButton, 'the size chooser');
  await click(page, 150, 186);
  await playScreen(page);
  await click(page, 190, 20);
  await page.mouse.move(...await at(page, 316, 4));
  const piece = await until(async () => {
    const shownPiece = await frame(page, 263, 10, 30, 30);
    return shownPiece.some((c) => c !== 0) && shownPiece;
  }, 'a piece drawn from the box');
  // The cells of a picture file the piece is: the pieces are cut from the picture, where the
  // chooser draws a frame over its edge.
  const homes = (bytes) => {
    const picture = shown(bytes);
    const edge = (x, y) => x === 0 || x === 299 || y === 0 || y === 149;
    let found = 0;
    for (let c = 0; c < 10; ++c) {
      for (let r = 0; r < 5; ++r) {
        const cell = block(picture, 300, 30 * c, 30 * r, 30, 30);
        if (cell.every((v, i) => v === piece[i] || edge(30 * c + i % 30, 30 * r + (i / 30 | 0)))) {
          ++found;
        }
      }
    }
    return found;
  };
  assert.ok(homes(want.picture) >= 1, 'the piece drawn from the box has its home in the photo');
  assert.equal(homes(shipped('Puzzle3.v~l')), 0, 'and none in the shipped picture');

  // Restore: the shipped picture and its best times, byte for byte, and no times kept aside.
  await page.select('#photo-number', '3');
  await page.click('#photo-restore');
  await until(async () => /shipped picture again/.test(await page.$eval('#photo-line', (l) => l.textContent)),
              'the shipped picture restored');
  await until(async () => (await stored(page, kFiles))['Puzzle3.v~l'][11] === before['Puzzle3.v~l'][11],
              'the shipped picture in storage');
  assert.deepEqual(await stored(page, kFiles), before, 'the shipped picture and times back');

  assert.deepEqual(errors, [], 'the console shows no errors');
  console.log('photo test: a PNG for puzzle 3 made as tessal2-picture makes it, shown, kept with the times apart, kept over a new visit, chosen and played; restored byte for byte; a non-picture and a small photo refused with their lines');
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
