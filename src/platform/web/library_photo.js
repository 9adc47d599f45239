// SPDX-License-Identifier: GPL-3.0-or-later
// What the game's photo tasks (app/web_photo.hpp) call in the page; each hands over to the
// page's photo controls (photo.js).
mergeInto(LibraryManager.library, {
  tessal_page_photo_pixels: function (pixels) {
    Photo.pixelsInto(HEAPU8, pixels);
  },
  tessal_page_photo_made: function (line, bytes, size) {
    Photo.made(UTF8ToString(line), HEAPU8.slice(bytes, bytes + size));
  },
  tessal_page_photo_done: function (line) {
    Photo.done(UTF8ToString(line));
  },
});
