// SPDX-License-Identifier: GPL-3.0-or-later
// The window back end's sound: FM register writes played at their sample position, on a
// sound device that may go away while the game plays and come back.
#pragma once

#include <cstdint>
#include <string>

namespace platform::sdl {

/// The sound device as the window's sound uses it: SDL's default device, unless a test puts
/// its own in (UseAudioDevice).
class AudioDevice {
public:
    /// Makes `count` mono samples at the chip's rate; called in the device's own thread.
    using Fill = void (*)(float* out, int count);

    virtual ~AudioDevice() = default;
    /// Opens the default device and starts it asking `fill` for its blocks; false when no
    /// device opens, with why in `why`.
    virtual bool Open(Fill fill, std::string& why) = 0;
    /// Stops asking for blocks and closes the device.
    virtual void Close() = 0;
    /// Whether a removed device with SDL's id `which` is the one open.
    virtual bool Is(uint32_t which) const = 0;
    /// The fine clock the device's thread reads, in seconds.
    virtual double Seconds() const = 0;
};

/// The device the sound opens from now on; nullptr for SDL's own again.
void UseAudioDevice(AudioDevice* device);

/// Opens the sound device; false leaves the game silent.
bool AudioOpen();
/// A register write the game made at this fine time of day (game thread; never blocks).
void AudioWrite(int reg, int value, double seconds);
void AudioClose();

/// SDL says the device with id `which` has gone (game thread; `now` the game's clock): true
/// when it was the one playing, which is then closed. The game plays on silently; the chip's
/// registers are kept.
bool AudioDeviceRemoved(uint32_t which, double now);
/// After a device went away, opens the default one again every 2 s of the game's clock;
/// once it opens, the chip plays on from the registers as the game has them now. True when it
/// opened in this call.
bool AudioRetry(double now);
/// The game is out of sight (true) or seen again (false), its clock at `now` (game thread):
/// the sound fades out and the device plays silence without making any, or fades back in
/// where it stopped.
void AudioPause(bool paused, double now);
/// Whether a device plays the sound.
bool AudioPlaying();

/// The output's volume for the run, in per cent (0..100), moved by delta; returns it.
/// It acts on the sound output only, never on the game's own sound switch.
int AudioChangeVolume(int delta);
/// Mutes the output or lets it sound again; returns true when muted.
bool AudioToggleMute();

}  // namespace platform::sdl
