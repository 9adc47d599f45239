// SPDX-License-Identifier: GPL-3.0-or-later
// The two waits: a delay against the time-of-day clock and the click-or-key wait.
#pragma once

namespace input {

/// Waits until the clock shows more than start + seconds (or runs backwards).
void Delay(double seconds);

/// Returns when a key is read or the left button goes down; a button already down when the
/// wait begins must come up first. Keeps the music going.
void WaitForClick();

}  // namespace input
