// SPDX-License-Identifier: GPL-3.0-or-later
// What the web back end asks of its page (library_page.js): the page owns the canvas, the
// events, the sound's worklet and the storage; the back end owns the machine.
#pragma once

#include <cstdint>

namespace platform::web {

/// What the page saw happen, four numbers an event: kind, then up to three values.
enum class PageEvent : int32_t {
    Move = 1,     // x, y in canvas pixels
    Press = 2,    // button bit, x, y
    Release = 3,  // button bit, x, y
    Key = 4,      // a character code, or 256 + the scan code of an extended key
    Resize = 5,   // canvas width, height in pixels
    Command = 6,  // one of PageCommand
    Hand = 7,     // 1: the hand is a finger, whose place needs no drawn arrow; 0: a mouse or pen
    Sight =
        8,  // 1: the page is hidden (another tab, a minimised browser, the page closing); 0: seen
    Task = 9,  // a task of the page's own controls for the program: its kind, two values
};

/// The keys that belong to the page rather than to the game.
enum class PageCommand : int32_t {
    ToggleMute = 1,  // F9
    VolumeDown = 2,  // F10
    VolumeUp = 3,    // F11
    Export = 4,      // the player's files into one file, for the page to give the player
    Import = 5,      // the player's files from the one the page has put in the exchange file
};

inline constexpr int kPageEventInts = 4;

}  // namespace platform::web

extern "C" {

/// Yields to the page for at most `ms` milliseconds; an event returns sooner. 0: just yield.
void tessal_page_wait(double ms);
/// The events since the last call, up to `max` of them; returns their count.
int tessal_page_take_events(int32_t* events, int max);
/// The fine time of day in seconds: the local time when the page opened, moved on by the
/// page's monotonic clock.
double tessal_page_seconds();
/// Puts the rectangle (x, y, w, h) of the canvas-sized RGBA pixels on the canvas.
void tessal_page_present(const uint32_t* pixels, int width, int height, int x, int y, int w, int h);
/// The picture now lies at (x, y, w, h) of the canvas.
void tessal_page_picture(int x, int y, int w, int h);
/// The first frame with any colour is on the canvas.
void tessal_page_first_lit();
/// The pointer motion that arrived last changed nothing that is shown.
void tessal_page_motion_unseen();
/// One FM register write the game made at this fine time of day (seconds).
void tessal_page_opl_write(int reg, int value, double seconds);
/// The sound output's volume in per cent, 0 when muted.
void tessal_page_sound_volume(int percent);
/// The game is out of sight (1) or seen again (0): the page's sound fades out and rests, or
/// goes on; the game's clock is now `behindSeconds` behind the page's (the time out of sight).
void tessal_page_out_of_sight(int hidden, double behindSeconds);
/// An export (imported 0) or an import (1) is done, or failed (ok 0); `said` tells the player.
/// The page gives the player the exported file, and starts the game again with imported ones.
void tessal_page_files_done(int imported, int ok, const char* said);
/// A short notice beside the picture, for two seconds.
void tessal_page_notice(const char* text);
/// A line of the text screen, for the browser's console.
void tessal_page_text(const char* text);
/// A file the game cannot go on without is missing or damaged: said beside the picture.
void tessal_page_file_fails(const char* file, const char* message);
/// 1: the game's loop reads typed letters and nothing else (the initials after a best time), so
/// the page offers the device's keyboard; 0: it reads them no more.
void tessal_page_reading_letters(int reading);
/// The game has ended with this status: shows "Play again" and returns when it is pressed.
void tessal_page_game_over(int status);
}
