// SPDX-License-Identifier: GPL-3.0-or-later
// The window back end: opening and closing it (the only calls its main makes).
#pragma once

#include <string>
#include <vector>

namespace platform::sdl {

/// Opens the window and the sound device; false (with a message) when that fails.
bool Open();
void Close();

/// The player's folder could not be made ready: the line on standard error, and a message box
/// (no window is open yet, and a game started from the desktop's menu has no terminal).
void SetUpFails(const std::string& reason);

/// What the set-up tells the player, over the first screen for a while, one line each.
void StartNotices(const std::vector<std::string>& lines);

}  // namespace platform::sdl

namespace platform::sdl {

/// Keeps the last frame on show for a while (after a message that ends the program), until a
/// key, a click or the window's close.
void Linger(double seconds);

}  // namespace platform::sdl

namespace platform::sdl {

/// What the window has done: for the benchmarks.
struct Stats {
    int presents = 0;
    double firstPicture = -1;             // seconds from opening the window to the first lit frame
    std::vector<double> motionToPresent;  // seconds from a mouse motion to the frame showing it
};
const Stats& GetStats();

}  // namespace platform::sdl
