// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer: one step of the loaded song against the time-of-day clock.
#pragma once

namespace music {

void MusicTick();

}  // namespace music
