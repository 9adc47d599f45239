// SPDX-License-Identifier: GPL-3.0-or-later
// What the page keeps for the player, in headless Chromium: out of sight (another tab in
// front) the game's clock stands still, no sound is made and the page works next to nothing,
// and everything goes on when the page is seen again.
//
//   node keep_test.mjs SITE
//
// SITE is build-web/. It waits 15 s out of sight: the browser step runs it beside the others.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { desktopTitle, launch, serve, sleep, titleScreen, until } from './browser.mjs';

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

const server = await serve(site);
const browser = await launch();
try {
  const page = await browser.newPage();
  watch(page);
  await page.setViewport({ width: 960, height: 760 });
  await page.goto(server.url);
  await titleScreen(page, desktopTitle());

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

  assert.deepEqual(errors, [], 'the console shows no errors');
  console.log(`keep test: 15 s out of sight stand the clock still (the page working ${work.toFixed(3)} s), no sound, the song on again; no console errors`);
} finally {
  await browser.close();
  server.close();
}
