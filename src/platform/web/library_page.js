// SPDX-License-Identifier: GPL-3.0-or-later
// What the web back end calls in its page (src/platform/web/page_calls.hpp); each call hands
// over to the page's own code (page.js), which owns the canvas, the events, the sound and the
// storage.
mergeInto(LibraryManager.library, {
  tessal_page_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Page.sleep(ms, wakeUp);
    });
  },
  tessal_page_take_events: function (events, max) {
    return Page.takeEvents(HEAP32, events >> 2, max);
  },
  tessal_page_seconds: function () {
    return Page.seconds();
  },
  tessal_page_present: function (pixels, width, height, x, y, w, h) {
    Page.present(HEAPU8, pixels, width, height, x, y, w, h);
  },
  tessal_page_picture: function (x, y, w, h) {
    Page.picture(x, y, w, h);
  },
  tessal_page_first_lit: function () {
    Page.firstLit();
  },
  tessal_page_motion_unseen: function () {
    Page.motionUnseen();
  },
  tessal_page_opl_write: function (reg, value, seconds) {
    Page.sound.write(reg, value, seconds);
  },
  tessal_page_sound_volume: function (percent) {
    Page.sound.setVolume(percent);
  },
  tessal_page_out_of_sight: function (hidden, behindSeconds) {
    Page.outOfSight(hidden !== 0, behindSeconds);
  },
  tessal_page_notice: function (text) {
    Page.notice(UTF8ToString(text));
  },
  tessal_page_file_fails: function (file, message) {
    Page.fileFails(UTF8ToString(file), UTF8ToString(message));
  },
  tessal_page_reading_letters: function (reading) {
    Page.readingLetters(reading !== 0);
  },
  tessal_page_text: function (text) {
    Page.text(UTF8ToString(text));
  },
  // A flush of a file or folder stores the whole mounted folder in the browser's storage and
  // waits for it. Safer than Emscripten's own (3.1.6), which reports a store that failed (a
  // full quota, storage turned off) as done, so the game would say a save was kept.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      return e.errno || {{{ cDefine('EBADF') }}};
    }
    return Asyncify.handleSleep(function (wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function (err) {
        wakeUp(err ? {{{ cDefine('EIO') }}} : 0);
      });
    });
  },
  tessal_page_game_over: function (status) {
    return Asyncify.handleSleep(function (wakeUp) {
      Page.gameOver(status, wakeUp);
    });
  },
});
