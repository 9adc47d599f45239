// The window back end's sound: FM register writes played at their sample position.
#pragma once

namespace platform::sdl {

/// Opens the sound device; false leaves the game silent.
bool AudioOpen();
/// A register write the game made at this fine time of day (game thread; never blocks).
void AudioWrite(int reg, int value, double seconds);
void AudioClose();

}  // namespace platform::sdl
