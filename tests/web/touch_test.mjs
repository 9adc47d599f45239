// SPDX-License-Identifier: GPL-3.0-or-later
// The web build played by touch alone, as on a phone held upright, a phone turned and a tablet,
// all at once: the arrow gone after a touch and back with the mouse; Esc from the touch bar on
// the picture chooser (back to the title) and on the size chooser (nothing); a saved game
// with one piece left loaded through the File menu; that piece dropped, sent back to the box
// by a two-finger tap, taken again and put home; the initials typed into the field the page
// focuses, partly as a phone's keyboard types them, and the best time in storage and in the
// hall of fame; How to play to its end, its piece sent back by a long press; Esc from the touch
// bar on the play screen, to the farewell and "Play again"; no console errors. A shot of the
// page at each size goes to the folder in $TESSAL_SHOTS, when set.
//
//   node touch_test.mjs SITE
import assert from 'node:assert/strict';
import { join, resolve } from 'node:path';
import {
  at, block, desktopTitle, frame, kDialogButton, kDoneButton, launch, pictureChooser, playScreen, serve,
  shows, sleep, storage, titleScreen, until,
} from './browser.mjs';

const [site] = process.argv.slice(2).map((p) => p && resolve(p));
if (!site) {
  console.error('usage: node touch_test.mjs SITE');
  process.exit(2);
}

const sizes = [
  { name: 'phone upright', width: 390, height: 844, deviceScaleFactor: 3 },
  { name: 'phone turned', width: 844, height: 390, deviceScaleFactor: 3 },
  { name: 'tablet', width: 1024, height: 768, deviceScaleFactor: 1 },
];

// Fingers on the screen, at frame pixels: each call gives every finger now down.
async function fingers(page, type, points) {
  const touchPoints = [];
  for (const [i, [x, y]] of points.entries()) {
    const [cx, cy] = await at(page, x, y);
    touchPoints.push({ x: cx, y: cy, id: i, radiusX: 4, radiusY: 4 });
  }
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}
async function tap(page, x, y) {
  await fingers(page, 'touchStart', [[x, y]]);
  await sleep(60);
  await fingers(page, 'touchEnd', []);
  await sleep(100);
}
async function longPress(page, x, y) {
  await fingers(page, 'touchStart', [[x, y]]);
  await sleep(900);
  await fingers(page, 'touchEnd', []);
  await sleep(100);
}
async function twoFingerTap(page, x, y) {
  await fingers(page, 'touchStart', [[x, y]]);
  await sleep(40);
  await fingers(page, 'touchStart', [[x, y], [x + 30, y]]);
  await sleep(60);
  await fingers(page, 'touchEnd', []);
  await sleep(100);
}
// A drag by a finger; the game may lag behind on a loaded machine, so the drag waits for the
// game to take its press (the screen changes) and to follow it (the screen is still) before
// the finger lifts, as a player would watch it.
async function drag(page, [x0, y0], [x1, y1]) {
  const before = await frame(page);
  const [cx0, cy0] = await at(page, x0, y0);
  await fingers(page, 'touchStart', [[x0, y0]]);
  await sleep(60);
  let pressed = false;
  for (let i = 1; i <= 10; ++i) {
    const point = [x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10];
    await fingers(page, 'touchMove', [point]);
    await sleep(20);
    const [cx, cy] = await at(page, ...point);
    if (!pressed && Math.hypot(cx - cx0, cy - cy0) >= 12) {
      await until(async () => !same(await frame(page), before), 'the game taking the press');
      pressed = true;
    }
  }
  let last = null;
  await until(async () => {
    const now = await frame(page);
    const still = last && same(now, last);
    last = now;
    return still;
  }, 'the game following the finger');
  await fingers(page, 'touchEnd', []);
  await sleep(100);
}
async function touchKey(page, id) {
  const box = await (await page.$(`#${id}`)).boundingBox();
  assert.ok(box.width >= 44 && box.height >= 44, `${id} is large enough for a finger`);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await sleep(100);
}

// Waits until the frame differs from `before` and has stayed still for 400 ms: the next
// screen, drawn whole.
async function nextScreen(page, before, what) {
  let last = null, since = 0;
  return until(async () => {
    const now = await frame(page);
    if (!last || !same(now, last)) {
      last = now;
      since = Date.now();
      return false;
    }
    return Date.now() - since >= 400 && !same(now, before) && now;
  }, what, 20000);
}

// A click on the puzzle box, and the piece it shows in the Pieces frame.
async function pieceFromBox(page, what) {
  await tap(page, 190, 20);
  await until(async () => (await frame(page, 263, 10, 30, 30)).some((c) => c !== 0), what);
}

const same = (a, b) => a.every((c, i) => c === b[i]);

// Slot 1: the first picture in 50 pieces, all but the last at home, no time gone; slot 2 new.
function savedGame() {
  const lines = ['0,50,49,0', '0,50,0,0'];
  for (let n = 1; n <= 50; ++n) {
    const c = (n - 1) / 5 | 0, r = (n - 1) % 5;
    lines.push(n < 50 ? `${9 + 30 * c},${42 + 30 * r},${n}` : '0,0,0');
  }
  for (let n = 1; n <= 50; ++n) lines.push('0,0,0');
  return lines.join('\r\n') + '\r\n';
}

async function play(browser, url, size, title) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  page.cdp = await page.createCDPSession();
  const { name, ...viewport } = size;
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true });
  await page.goto(url);
  const look = async (what) => {
    if (process.env.TESSAL_SHOTS) {
      await page.screenshot({ path: join(process.env.TESSAL_SHOTS, `${name} ${what}.png`) });
    }
  };
  try {
    await playByTouch(page, name, size, title, look);
  } catch (e) {
    await look('failed');
    throw e;
  }
  assert.deepEqual(errors, [], `${name}: the console shows no errors`);
  await context.close();
}

async function playByTouch(page, name, size, title, look) {

  // The picture as large as the page allows, in 4:3; the touch bar's keys in words.
  await titleScreen(page, title);
  const shown = await page.evaluate(() => {
    const p = tessal.stats.picture, r = devicePixelRatio;
    const keys = [...document.querySelectorAll('#bar button')].filter((b) => b.offsetWidth > 0);
    return { w: p.w / r, h: p.h / r, bar: document.getElementById('bar').offsetHeight,
             beside: document.body.classList.contains('beside'),
             scroll: document.documentElement.scrollHeight,
             keys: keys.map((b) => b.textContent),
             turn: document.getElementById('turn-note').offsetHeight > 0 };
  });
  const upright = size.height > size.width;
  assert.ok(Math.abs(shown.w / shown.h - 4 / 3) < 0.01, `${name}: the picture is 4:3`);
  assert.equal(shown.beside, size.width / size.height > 2, `${name}: the bar beside the picture`);
  const fills = shown.beside ? shown.h >= size.height - 1 :
      shown.w >= size.width - 1 || shown.h >= size.height - shown.bar - 1;
  assert.ok(fills, `${name}: the picture, ${shown.w} x ${shown.h}, as large as the page allows`);
  assert.ok(shown.scroll <= size.height, `${name}: nothing to scroll`);
  assert.deepEqual(shown.keys, ['Esc', 'Sound on/off', 'Quieter', 'Louder', 'Use your photo',
                                'Restore the shipped picture', 'Export files', 'Import files',
                                'Full screen'],
                   `${name}: the touch bar`);
  assert.equal(shown.turn, upright, `${name}: the note to turn the phone shows only upright`);
  await look('title');

  // A touch hides the arrow; a mouse brings it back; the next touch hides it again.
  await tap(page, 316, 4);
  await titleScreen(page, title, true);
  await page.mouse.move(...await at(page, 300, 60));
  await until(async () => (await frame(page, 300, 60, 1, 1))[0] !== title[60 * 320 + 300],
              `${name}: the arrow back with the mouse`);
  await tap(page, 316, 4);
  await titleScreen(page, title, true);

  // Esc on the touch bar: the picture chooser goes back to the title.
  await tap(page, 150, 113);
  await pictureChooser(page);
  await touchKey(page, 'key-esc');
  await titleScreen(page, title, true);
  // Begin game again; on the size chooser Esc does nothing, so DONE (where the title has "Get
  // outta here") still begins the game.
  await tap(page, 150, 113);
  const picture = await pictureChooser(page);
  await tap(page, 100, 28);
  await shows(page, 121, 177, kDoneButton, `${name}: the size chooser`);
  await touchKey(page, 'key-esc');
  await tap(page, 150, 186);
  await playScreen(page);

  // The saved game, loaded through the File menu: a press on its title slid onto Load.
  await page.evaluate((text) => FS.writeFile('/tessal/piecedat.vl!', text), savedGame());
  await drag(page, [30, 7], [30, 19]);
  await shows(page, 246, 72, kDialogButton, `${name}: the load dialog`);
  await tap(page, 258, 77);
  const cellOf = (n) => [9 + 30 * ((n - 1) / 5 | 0), 42 + 30 * ((n - 1) % 5)];
  await until(async () => same(await frame(page, ...cellOf(49), 30, 30),
                               block(picture, 300, ...cellOf(49).map((v, i) => v - [9, 42][i]), 30, 30)),
              `${name}: the loaded game with 49 pieces at home`);
  await look('play');

  // The last piece from the box, dropped on the others, and sent back by a two-finger tap.
  const under = await frame(page, 135, 140, 30, 30);
  await pieceFromBox(page, `${name}: the last piece shown`);
  await drag(page, [277, 25], [150, 120]);  // taken at its corner (262, 45): 15 left, 20 down
  await until(async () => !same(await frame(page, 135, 140, 30, 30), under),
              `${name}: the piece dropped`);
  await twoFingerTap(page, 150, 155);
  await until(async () => same(await frame(page, 135, 140, 30, 30), under),
              `${name}: the piece back in the box after a two-finger tap`);

  // Taken again and put home: the best time, and the initials by touch.
  await pieceFromBox(page, `${name}: the last piece shown again`);
  const [hx, hy] = cellOf(50);
  await drag(page, [277, 25], [hx + 277 - 262, hy + 25 - 45]);
  await until(() => page.evaluate(() => {
    const f = document.getElementById('letters');
    return !f.hidden && document.activeElement === f;
  }), `${name}: the initials field focused`);
  await look('initials');
  const asking = await frame(page);
  // A phone's keyboard types into the field; Backspace and Enter come as keys.
  await page.cdp.send('Input.insertText', { text: 't' });
  await sleep(50);
  await page.keyboard.type('q');
  await sleep(50);
  await page.keyboard.press('Backspace');
  await sleep(50);
  await page.cdp.send('Input.insertText', { text: 'u' });
  await sleep(50);
  await page.keyboard.press('Enter');
  const best = await until(async () => {
    const b = (await storage(page)).best;
    return String.fromCharCode(...b.slice(2, 5)) === 'TU ' && b;
  }, `${name}: the best time stored with the initials TU`);
  const seconds = best[0] | (best[1] << 8);
  assert.ok(seconds > 0 && seconds < 240, `${name}: the best time, ${seconds} s`);
  await until(() => page.$eval('#letters', (f) => f.hidden && document.activeElement !== f),
              `${name}: the initials field gone`);
  // The hall of fame shows it: "T.U. ." in the first place, highlighted.
  const hall = await nextScreen(page, asking, `${name}: the hall of fame`);
  const firstPlace = block(hall, 320, 92, 81, 40, 12);
  assert.ok(firstPlace.some((c) => c !== 0), `${name}: the first place shows initials`);
  await tap(page, 170, 178);  // EXIT
  await titleScreen(page, title, true);

  // How to play to its end by touch; the demonstration's piece sent back by a long press.
  await tap(page, 150, 133);
  let screen = await nextScreen(page, title, `${name}: the overview`);
  await tap(page, 160, 100);
  screen = await nextScreen(page, screen, `${name}: the demonstration`);
  await tap(page, 190, 120);  // the mock box
  screen = await nextScreen(page, screen, `${name}: a piece in the mock Pieces frame`);
  await tap(page, 277, 125);  // the mock Pieces frame: the piece at (150, 150)
  screen = await nextScreen(page, screen, `${name}: the piece in the mock puzzle area`);
  await longPress(page, 165, 165);
  screen = await nextScreen(page, screen, `${name}: the piece gone after a long press`);
  assert.ok(block(screen, 320, 150, 150, 31, 31).every((c) => c === 0),
            `${name}: the mock puzzle area is empty`);
  await tap(page, 160, 100);
  screen = await nextScreen(page, screen, `${name}: the tips`);
  await tap(page, 160, 100);
  screen = await nextScreen(page, screen, `${name}: the last page`);
  await tap(page, 160, 100);
  await titleScreen(page, title, true);

  // Esc on the touch bar during a game: the farewell, and a tap ends the game.
  await tap(page, 150, 113);
  await pictureChooser(page);
  await tap(page, 100, 28);
  await shows(page, 121, 177, kDoneButton, `${name}: the size chooser`);
  await tap(page, 150, 186);
  const playing = await playScreen(page) && await frame(page);
  await touchKey(page, 'key-esc');
  await nextScreen(page, playing, `${name}: the farewell`);
  await look('farewell');
  await sleep(300);
  await tap(page, 160, 100);
  await until(() => page.$eval('#again', (b) => !b.hidden), `${name}: Play again`);
}

const server = await serve(site);
const browser = await launch();
try {
  const title = desktopTitle();
  await Promise.all(sizes.map((size) => play(browser, server.url, size, title)));
  console.log(`touch test at ${sizes.map((s) => `${s.width}x${s.height}`).join(', ')}: the arrow hidden by a touch, Esc from the touch bar on the choosers and in play, a piece sent back by a two-finger tap and by a long press, a game finished and its initials typed by touch into the hall of fame, How to play to its end; no console errors`);
} finally {
  await browser.close();
  server.close();
}
