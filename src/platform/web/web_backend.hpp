// SPDX-License-Identifier: GPL-3.0-or-later
// The browser back end: powering the machine on in the page, and the end of a game.
#pragma once

namespace platform::web {

/// Powers the machine on in the page: the canvas's size, the clock, the game's folder. False
/// (with a message) when the game's folder cannot be made ready.
bool Open();

/// The program's handler of the tasks of the page's own controls (kind and two values, as the
/// page gives them). It runs where the game takes the page's events, on the game's own stack,
/// so that a task may write and store the game's files as the game itself does.
using PageTask = void (*)(int kind, int a, int b);
void SetPageTask(PageTask task);

/// The game ended with this status: the last frame stays on the canvas and the page offers
/// "Play again"; returns when the player takes it.
void GameOver(int status);

}  // namespace platform::web

namespace platform::web {

/// What the page has done: for the benchmarks and the browser test.
struct Stats {
    int presents = 0;
    int waits = 0;   // yields to the page that waited for a tick or an event
    int yields = 0;  // yields in the middle of busy work, so the page can show it
};
const Stats& GetStats();

}  // namespace platform::web
