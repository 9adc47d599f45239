// SPDX-License-Identifier: GPL-3.0-or-later
// The page's photo controls beside the picture: a photograph of the player's own, chosen
// ("Use your photo") or dropped on the page, decoded by the browser the way up it is seen, made
// into a puzzle picture by the game (app/web_photo.hpp), shown, and kept in place of the
// puzzle the player chose, 1 to 4; and "Restore the shipped picture" for that puzzle.
var Photo = (function () {
  'use strict';

  const block = document.getElementById('photo');
  const useButton = document.getElementById('photo-use');
  const fileInput = document.getElementById('photo-file');
  const numberChoice = document.getElementById('photo-number');
  const restoreButton = document.getElementById('photo-restore');
  const lineShown = document.getElementById('photo-line');
  const panel = document.getElementById('photo-panel');
  const preview = document.getElementById('photo-preview');
  const keepButton = document.getElementById('photo-keep');
  const dropButton = document.getElementById('photo-drop');

  // The game's photo tasks (app/web_photo.hpp), and where a puzzle picture file keeps its
  // 300 x 150 pixels and its 251 colours.
  const Task = { Make: 1, Keep: 2, Restore: 3 };
  const kPixels = 11, kPalette = 45455, kWidth = 300, kHeight = 150;
  let photo = null;    // the decoded photograph the game is making a picture of
  let busy = '';       // what the game is asked to do, until it answers

  function say(text) {
    lineShown.textContent = text;
  }

  function number() {
    return Number(numberChoice.value);
  }

  function ask(what, kind, a, b) {
    busy = what;
    say(what + '...');
    Page.task(kind, a, b);
  }

  // The photograph's pixels as the browser decodes them, turned the way up it is seen.
  async function decode(file) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, {
        imageOrientation: 'from-image', premultiplyAlpha: 'none', colorSpaceConversion: 'none',
      });
    } catch (e) {
      throw new Error('not a picture the browser can read, or too large for it');
    }
    try {
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      try {
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      } catch (e) {
        throw new Error('too large for the browser to decode');
      }
    } finally {
      bitmap.close();
    }
  }

  // A photograph chosen or dropped: made into a puzzle picture and shown, or its line told;
  // nothing of the game's changes until it is kept.
  async function take(file) {
    if (busy) return;
    panel.hidden = true;
    busy = 'Reading ' + file.name;
    say(busy + '...');
    try {
      photo = await decode(file);
    } catch (e) {
      busy = '';
      say(file.name + ': ' + e.message + '; nothing was changed.');
      return;
    }
    photo.name = file.name;
    ask('Making a puzzle picture of ' + file.name, Task.Make, photo.width, photo.height);
  }

  function pixelsInto(heap, at) {
    heap.set(photo.data, at);
  }

  function made(line, bytes) {
    const name = photo.name;
    photo = null;
    busy = '';
    if (line) {
      say(name + ': ' + line + '; nothing was changed.');
      return;
    }
    say('');
    const image = new ImageData(kWidth, kHeight);
    for (let i = 0; i < kWidth * kHeight; ++i) {
      const c = kPalette + 3 * bytes[kPixels + i];
      for (let k = 0; k < 3; ++k) image.data[4 * i + k] = (bytes[c + k] << 2) | (bytes[c + k] >> 4);
      image.data[4 * i + 3] = 255;
    }
    preview.getContext('2d').putImageData(image, 0, 0);
    keepButton.textContent = 'Keep it as puzzle ' + number();
    panel.hidden = false;
  }

  let asked = 0;  // the puzzle a Keep or a Restore is for
  let done = null;

  function keep() {
    if (busy) return;
    panel.hidden = true;
    asked = number();
    done = 'Your photo is puzzle ' + asked + ' now, with a hall of fame of its own.';
    ask('Keeping your photo as puzzle ' + asked, Task.Keep, asked, 0);
  }

  function restore() {
    if (busy) return;
    panel.hidden = true;
    asked = number();
    done = 'Puzzle ' + asked + ' is the shipped picture again, with its best times.';
    ask('Bringing the shipped puzzle ' + asked + ' back', Task.Restore, asked, 0);
  }

  function taskDone(line) {
    busy = '';
    say(line ? 'Puzzle ' + asked + ': ' + line + '.' : done);
  }

  useButton.addEventListener('click', function () { fileInput.click(); });
  fileInput.addEventListener('change', function () {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (file) take(file);
  });
  numberChoice.addEventListener('change', function () {
    keepButton.textContent = 'Keep it as puzzle ' + number();
  });
  keepButton.addEventListener('click', keep);
  dropButton.addEventListener('click', function () {
    panel.hidden = true;
    say('Nothing was changed.');
  });
  restoreButton.addEventListener('click', restore);
  // The controls' own keys are not the game's.
  block.addEventListener('keydown', function (e) { e.stopPropagation(); });
  panel.addEventListener('keydown', function (e) { e.stopPropagation(); });

  // A photograph dropped anywhere on the page.
  document.addEventListener('dragover', function (e) {
    if (e.dataTransfer && Array.from(e.dataTransfer.types).includes('Files')) e.preventDefault();
  });
  document.addEventListener('drop', function (e) {
    const file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    e.preventDefault();
    take(file);
  });

  return { pixelsInto: pixelsInto, made: made, done: taskDone };
})();
