// SPDX-License-Identifier: GPL-3.0-or-later
// What the page keeps for the player, in headless Chromium: a reload without the network plays
// from the service worker's cache; out of sight (another tab in
// front) the game's clock stands still, no sound is made and the page works next to nothing,
// and everything goes on when the page is seen again; the player's files exported from one
// browser and imported into a fresh one come back byte for byte, and a damaged or foreign file
// is refused with nothing changed; without IndexedDB the game starts and says nothing is kept.
//
//   node keep_test.mjs SITE
//
// SITE is build-web/. It waits 15 s out of sight: the browser step runs it beside the others.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  away, beginGame, click, desktopTitle, frame, launch, playScreen, serve, sleep, titleScreen, until,
} from './browser.mjs';

const [site] = process.argv.slice(2).map((p) => p && resolve(p));
if (!site) {
  console.error('usage: node keep_test.mjs SITE');
  process.exit(2);
}

const errors = [];
function watch(page) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
}

// The game's clock as the title song tells it: the time of its last FM write.
const lastWrite = (page) => page.evaluate(() => window.lastWrite);
function hearWrites(page) {
  return page.evaluate(() => {
    const write = tessal.sound.write;
    tessal.sound.write = (reg, value, at) => {
      window.lastWrite = at;
      write(reg, value, at);
    };
  });
}
async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

// The player's folder as the browser's storage holds it: each file's bytes by name.
function stored(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/tessal');
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA');
      const store = transaction.objectStore('FILE_DATA');
      const all = store.getAll(), keys = store.getAllKeys();
      transaction.oncomplete = () => {
        const files = {};
        keys.result.forEach((key, i) => {
          const c = all.result[i].contents;  // as the page's storage keeps them: signed bytes
          if (c) files[key.replace('/tessal/', '')] = Array.from(new Uint8Array(c.buffer, c.byteOffset, c.length));
        });
        open.result.close();
        resolve(files);
      };
    };
  }));
}
const filesNote = (page) => page.$eval('#files-note', (n) => n.textContent);

// The player's own files, put in the folder as a player's pictures and games would be.
const kOwn = {
  'mine.pcx': Array.from({ length: 3000 }, (_, i) => (i * 7) & 0xFF),
  'piecedat.vl!': Array.from(new TextEncoder().encode('0,50,1,77\r\n')),
};

// The board as the player sees it: the puzzle area and the Pieces frame.
const board = async (page) => [...await frame(page, 9, 42, 300, 150), ...await frame(page, 262, 9, 32, 32)];

// Begin game goes straight on with a kept puzzle: the board as it was.
async function goesOn(page, was, what) {
  await titleScreen(page, desktopTitle());
  await click(page, 150, 113);
  await away(page);
  await playScreen(page);
  await until(async () => (await board(page)).every((c, i) => c === was[i]), what, 20000);
}

const server = await serve(site);
const downloads = mkdtempSync(join(tmpdir(), 'tessal2-downloads-'));
const browser = await launch();
try {
  const page = await browser.newPage();
  watch(page);
  await page.setViewport({ width: 960, height: 760 });
  await page.goto(server.url);
  await titleScreen(page, desktopTitle());

  // ---- Offline: once the service worker has cached the build, a reload without the network
  // plays, sound and all; a build other than the last one run is said once.
  await until(() => page.evaluate(() => !!navigator.serviceWorker.controller),
              'the page under its service worker');
  await page.evaluate(() => localStorage.setItem('tessal2-build', 'an older build'));
  await page.setOfflineMode(true);
  await page.reload();
  await titleScreen(page, desktopTitle());
  await until(async () => /updated to a new version/.test(await page.$eval('#notice', (n) => n.textContent)),
              'the new build said');

  // ---- Out of sight: 15 s behind another tab.
  await hearWrites(page);
  await page.keyboard.press('Shift');  // a key the game does not take starts the sound
  await until(() => page.evaluate(() => tessal.sound.peak() > 0.01), 'the title song');
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const first = await until(() => lastWrite(page), 'the song\'s writes');
  await until(async () => await lastWrite(page) > first, 'the song\'s next writes');
  const seen = Date.now();
  const before = await lastWrite(page);
  const other = await browser.newPage();
  await other.bringToFront();
  await until(() => page.evaluate(() => tessal.sound.state() === 'suspended'),
              'the sound resting out of sight');
  const rest = { at: await lastWrite(page), sound: await page.evaluate(() => tessal.sound.time()),
                 work: await taskSeconds(cdp) };
  await sleep(15000);
  assert.equal(await lastWrite(page), rest.at, 'the song writes nothing out of sight');
  assert.equal(await page.evaluate(() => tessal.sound.time()), rest.sound,
               'the sound renders nothing out of sight');
  const work = await taskSeconds(cdp) - rest.work;
  assert.ok(work < 0.3, `the page works ${work.toFixed(3)} s in 15 s out of sight`);
  await page.bringToFront();
  await until(() => page.evaluate(() => tessal.sound.state() === 'running'), 'the sound again');
  await sleep(1000);
  const after = await lastWrite(page);
  const wall = (Date.now() - seen) / 1000;
  assert.ok(after > rest.at + 0.3, 'the song goes on');
  assert.ok(after - before < wall - 15 + 1,
            `15 s out of sight add less than a second: the game's clock went ${(after - before).toFixed(2)} s in ${wall.toFixed(2)} s`);
  await until(() => page.evaluate(() => tessal.sound.peak() > 0.01), 'the title song heard again');
  await other.close();
  await page.setOfflineMode(false);

  // ---- Export: the player's files as one file, handed over as a download.
  await page.evaluate((own) => {
    for (const name in own) FS.writeFile('/tessal/' + name, new Uint8Array(own[name]));
  }, kOwn);
  const downloading = await browser.target().createCDPSession();
  await downloading.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#export');
  const exported = join(downloads, 'tessal2-files.t2f');
  await until(() => existsSync(exported) && !readdirSync(downloads).some((f) => f.endsWith('.crdownload')),
              'the exported file');
  assert.match(await filesNote(page), /^Exported \d+ files$/);

  // ---- A puzzle left mid-game by a reload, and by a tab closed and opened again: the same
  // board (a piece from the box dropped in the puzzle area) each time.
  await beginGame(page, click, away);
  await click(page, 190, 20);
  await away(page);
  await until(async () => (await frame(page, 263, 10, 30, 30)).some((c) => c !== 0), 'a piece shown');
  await click(page, 277, 25);
  await click(page, 120, 100);
  await away(page);
  await until(async () => (await frame(page, 262, 9, 32, 32)).every((c) => c === 0), 'the piece dropped');
  const left = await board(page);
  await page.reload();  // at once: the last change is kept as the page goes
  assert.doesNotMatch(await page.$eval('#notice', (n) => n.textContent), /updated/, 'said once');
  assert.ok(!Object.keys(await stored(page)).some((k) => k.endsWith('.tmp')), 'no temporary file in storage');
  await goesOn(page, left, 'the board as it was after a reload');
  await page.close();
  const again = await browser.newPage();
  watch(again);
  await again.setViewport({ width: 960, height: 760 });
  await again.goto(server.url);
  await goesOn(again, left, 'the board as it was in a tab opened again');
} finally {
  await browser.close();
}

// ---- Import into a fresh browser: the same files, byte for byte; then damaged and foreign
// files change nothing.
const fresh = await launch();
try {
  const page = await fresh.newPage();
  watch(page);
  await page.goto(server.url);
  await titleScreen(page, desktopTitle());
  const shipped = await stored(page);
  const importing = async (path) => {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import')]);
    await chooser.accept([path]);
  };
  // A sound file: the page starts again with the files, and says so.
  await Promise.all([page.waitForNavigation(), importing(join(downloads, 'tessal2-files.t2f'))]);
  await until(async () => /^Imported \d+ files$/.test(await filesNote(page)), 'the import told');
  await titleScreen(page, desktopTitle());
  const imported = await stored(page);
  for (const name in kOwn) {
    assert.deepEqual(imported[name], kOwn[name], `${name} imported byte for byte`);
  }
  for (const name in imported) {
    if (!(name in shipped) || name in kOwn) continue;
    assert.deepEqual(imported[name], shipped[name], `${name} as shipped`);
  }
  assert.ok('ptimes.vl!' in imported, 'the best times are there');

  const bundle = readFileSync(join(downloads, 'tessal2-files.t2f'));
  const damaged = Buffer.from(bundle);
  damaged[damaged.length >> 1] ^= 0x20;
  const bad = [['damaged.t2f', damaged, /damaged/], ['cut.t2f', bundle.subarray(0, 100), /damaged/],
               ['icon.t2f', readFileSync(join(site, 'icon.png')), /not a file of Tessal II/]];
  for (const [name, bytes, why] of bad) {
    writeFileSync(join(downloads, name), bytes);
    await page.evaluate(() => { document.getElementById('files-note').textContent = ''; });
    await importing(join(downloads, name));
    const said = await until(async () => (await filesNote(page)) || null, `${name} refused`);
    assert.match(said, /^Not imported, nothing changed: the file is /, name);
    assert.match(said, why, name);
    assert.deepEqual(await stored(page), imported, `${name} changes nothing`);
  }
} finally {
  await fresh.close();
}

// ---- Without IndexedDB the game starts, its files in memory, and the page says so.
const bare = await launch();
try {
  const page = await bare.newPage();
  watch(page);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  });
  await page.goto(server.url);
  await titleScreen(page, desktopTitle());
  assert.match(await filesNote(page), /nothing will be kept/);
  const warnings = errors.splice(0).filter((e) => !/in memory only/.test(e));
  errors.push(...warnings);

  assert.deepEqual(errors, [], 'the console shows no errors');
  console.log('keep test: offline reload plays, a new build said once; 15 s out of sight stand the clock still, no sound, the song on again; the files exported and imported into a fresh browser byte for byte, damaged and foreign ones refused with nothing changed; the board as it was after a reload mid-game and in a tab opened again; no IndexedDB told; no console errors');
} finally {
  await bare.close();
  server.close();
  rmSync(downloads, { recursive: true, force: true });
}
