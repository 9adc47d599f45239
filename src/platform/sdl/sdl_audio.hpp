// SPDX-License-Identifier: GPL-3.0-or-later
// The window back end's sound: FM register writes played at their sample position.
#pragma once

namespace platform::sdl {

/// Opens the sound device; false leaves the game silent.
bool AudioOpen();
/// A register write the game made at this fine time of day (game thread; never blocks).
void AudioWrite(int reg, int value, double seconds);
void AudioClose();

/// The output's volume for the run, in per cent (0..100), moved by delta; returns it.
/// It acts on the sound output only, never on the game's own sound switch.
int AudioChangeVolume(int delta);
/// Mutes the output or lets it sound again; returns true when muted.
bool AudioToggleMute();

}  // namespace platform::sdl
