// SPDX-License-Identifier: GPL-3.0-or-later
// The two waits: a delay against the time-of-day clock and the click-or-key wait.
#pragma once

namespace input {

/// Waits until the clock shows more than start + seconds (or runs backwards).
void Delay(double seconds);

/// Returns when a key is read or the left button goes down; a button already down when the
/// wait begins must come up first. Keeps the music going.
void WaitForClick();

/// Returns at a key or at a fresh press of the left button: a press already going on when the
/// wait begins does not count. The pointer follows the hand meanwhile; the song plays on when
/// `keepMusic` says so (a notice over the play screen), and stays silent otherwise.
void WaitForFreshClickOrKey(bool keepMusic);

}  // namespace input
