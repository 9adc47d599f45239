// SPDX-License-Identifier: GPL-3.0-or-later
// The web build played in headless Chromium as a player would: the title as the desktop's
// runner draws it (its golden screen), read back from the canvas; the sound started by the first click; Begin game
// to the play screen; a piece drawn from the box, moving with the hand at its distance from
// it, dragged home and dropped; the game saved to
// the browser's storage; the page reloaded and the saved game loaded again; a save that storage
// refuses is told on the screen; the page's sound suspended after the farewell and running
// again on Play again; no console errors.
//
//   node browser_test.mjs SITE
//
// SITE is build-web/; the title is compared with the golden screen of it (tests/golden).
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import {
  at, beginGame, block, desktopTitle, frame, kDialogButton, launch, openGame, playScreen, serve,
  shows, sleep, storage, titleScreen, until,
} from './browser.mjs';

const [site] = process.argv.slice(2).map((p) => p && resolve(p));
if (!site) {
  console.error('usage: node browser_test.mjs SITE');
  process.exit(2);
}

async function press(page, x, y) {
  await page.mouse.move(...await at(page, x, y), { steps: 4 });
  await sleep(60);
  await page.mouse.down();
  await sleep(80);
}
async function release(page, x, y) {
  await page.mouse.move(...await at(page, x, y), { steps: 8 });
  await sleep(60);
  await page.mouse.up();
  await sleep(80);
}
async function click(page, x, y) {
  await press(page, x, y);
  await release(page, x, y);
}
async function away(page) {
  await page.mouse.move(...await at(page, 316, 4));  // the pointer off the picture
}

// The File menu's item k: press on its title, slide onto the item, release there.
async function fileMenu(page, k) {
  await press(page, 30, 7);
  await release(page, 30, 8 * k + 19);
}

const errors = [];
const server = await serve(site);
const browser = await launch();
try {
  const page = await openGame(browser, server.url, errors);

  const title = desktopTitle();
  await titleScreen(page, title);
  assert.ok(await page.evaluate(() => tessal.stats.firstLit > 0), 'the first lit frame was seen');
  assert.equal(await page.$eval('#sound-note', (n) => n.hidden), false, 'the sound note shows');

  // The first click starts the sound: the context runs and the chip's samples are heard.
  const picture = await beginGame(page, click, away);
  assert.equal(await page.evaluate(() => tessal.sound.state()), 'running');
  assert.equal(await page.evaluate(() => tessal.sound.rate()), 49716, 'the chip\'s own rate');
  await until(() => page.evaluate(() => tessal.sound.peak() > 0.01), 'non-silent samples');
  assert.equal(await page.$eval('#sound-note', (n) => n.hidden), true, 'the sound note is gone');

  // A piece from the box, found in the picture by its pixels, dragged to its home cell.
  await click(page, 190, 20);
  await page.mouse.move(...await at(page, 316, 4));
  await sleep(200);
  const piece = await frame(page, 263, 10, 30, 30);
  const homes = [];
  for (let c = 0; c < 10; ++c) {
    for (let r = 0; r < 5; ++r) {
      const cell = block(picture, 300, 30 * c, 30 * r, 30, 30);
      if (cell.every((v, i) => v === piece[i])) homes.push([9 + 30 * c, 42 + 30 * r]);
    }
  }
  assert.equal(homes.length, 1, 'the piece shown has one home in the picture');
  const [hx, hy] = homes[0];
  // Taken in the middle of the frame, the piece is held by its corner at (262, 45), where the
  // game puts its pointer; the page cannot move the hand there, so the piece keeps its
  // distance from the hand: one pixel of the hand moves it one pixel.
  await press(page, 277, 25);
  await page.mouse.move(...await at(page, 278, 25));
  await until(async () => (await frame(page, 263, 45, 30, 30)).every((v, i) => v === piece[i]),
              'the piece one pixel on from its corner');
  // The whole drag lands it as far from where it was taken as the hand went: its corner
  // within 5 pixels of home, where it falls into place.
  await release(page, hx + 3 + 277 - 262, hy - 2 + 25 - 45);
  await page.mouse.move(...await at(page, 3, 196));
  await until(async () => (await frame(page, hx, hy, 30, 30)).every((v, i) => v === piece[i]),
              'the piece at home');
  assert.ok((await frame(page, 262, 9, 32, 32)).every((c) => c === 0), 'the Pieces frame is empty');

  // Save into slot 1: the file in storage says one piece of 50 is home.
  await fileMenu(page, 1);
  await shows(page, 246, 72, kDialogButton, 'the save dialog');
  await click(page, 258, 77);
  await playScreen(page);
  // The kept puzzle may be on its way to storage just then, through a temporary file of its own;
  // none is left once it is stored.
  const stored = await until(async () => {
    const now = await storage(page);
    return now && !now.keys.some((k) => k.endsWith('.tmp')) && now;
  }, 'the saved game in storage, and no temporary file left there');
  assert.match(stored.saves.split('\r\n')[0], /^0,50,1,\d+$/, 'slot 1 holds the game with its piece at home');

  // The way out: Esc to the farewell on a cleared screen, a key to end it. The sound fades and
  // the page's audio rests until "Play again", which brings the title song back.
  await page.keyboard.press('Escape');
  await until(async () => (await frame(page, 8, 41, 1, 152)).every((c) => c === 0), 'the farewell');
  await sleep(500);
  await page.keyboard.press('Space');
  await until(() => page.$eval('#again', (b) => !b.hidden), 'the Play again button');
  await until(() => page.evaluate(() => tessal.sound.state() === 'suspended'),
              'the sound suspended after the farewell');
  await page.click('#again');
  await titleScreen(page, title);
  assert.equal(await page.evaluate(() => tessal.sound.state()), 'running', 'the sound runs again');
  await until(() => page.evaluate(() => tessal.sound.peak() > 0.01), 'the title song again');

  // A new visit: the puzzle left by Esc is kept, and Begin game goes straight on with it, the
  // piece at home; File > Restart ends it. Then the saved game comes back from storage.
  await page.reload();
  await titleScreen(page, title);
  await click(page, 150, 113);
  await away(page);
  await playScreen(page);
  await until(async () => (await frame(page, hx, hy, 30, 30)).every((v, i) => v === piece[i]),
              'the kept puzzle with the piece at home', 20000);
  await fileMenu(page, 2);
  await sleep(300);
  await click(page, 130, 100);
  await titleScreen(page, title);
  await beginGame(page, click, away);
  assert.ok(!(await frame(page, hx, hy, 30, 30)).every((v, i) => v === piece[i]),
            'a new game starts with the piece in the box');
  await fileMenu(page, 0);
  await shows(page, 246, 72, kDialogButton, 'the load dialog');
  await click(page, 258, 77);
  await page.mouse.move(...await at(page, 3, 196));
  await until(async () => (await frame(page, hx, hy, 30, 30)).every((v, i) => v === piece[i]),
              'the loaded game with the piece at home', 20000);

  // Storage that refuses to keep a save: the game says so, and storage keeps what it had. The
  // kept puzzle, written once the load changed the board, is stored first (a store refused
  // while it is under way never wakes the game).
  await sleep(2000);
  await page.evaluate(() => {
    window.keptTransaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = () => {
      throw new DOMException('The quota is full', 'QuotaExceededError');
    };
  });
  await fileMenu(page, 1);
  await shows(page, 246, 72, kDialogButton, 'the save dialog');
  await click(page, 258, 136);
  await until(async () => (await frame(page, 22, 102, 280, 1)).every((c) => c === kDialogButton),
              'the notice that the game could not be saved');
  await page.evaluate(() => { IDBDatabase.prototype.transaction = window.keptTransaction; });
  assert.equal((await storage(page)).saves, stored.saves, 'storage keeps the saved games it had');

  assert.deepEqual(errors, [], 'the console shows no errors');
  console.log('browser test: title as the desktop draws it, sound, a piece held at its distance and home, saved, reloaded and gone on with, restarted, loaded, a refused save told, the sound resting after the farewell and back on Play again; no console errors');
} finally {
  await browser.close();
  server.close();
}
