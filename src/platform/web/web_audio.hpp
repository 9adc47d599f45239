// SPDX-License-Identifier: GPL-3.0-or-later
// The page's sound: the game's FM register writes go to the page, which plays them on the
// same chip as the desktop's in its audio worklet.
#pragma once

namespace platform::web {

/// A register write the game made at this fine time of day.
void AudioWrite(int reg, int value, double seconds);

/// The output's volume for the visit, in per cent (0..100), moved by delta; returns it.
/// It acts on the sound output only, never on the game's own sound switch.
int AudioChangeVolume(int delta);
/// Mutes the output or lets it sound again; returns true when muted.
bool AudioToggleMute();

}  // namespace platform::web
