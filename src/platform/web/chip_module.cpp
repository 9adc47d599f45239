// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip for the page's sound worklet, as a WebAssembly module of its own: the same chip
// (Nuked OPL3 in its OPL2 mode, with the YM3812's gate and the headroom mix), the same timed
// writes and the same output stage as the desktop's sound, driven block by block by the
// worklet at the chip's own rate.
#include <cstdint>

#include "platform/opl/output_stage.hpp"
#include "platform/opl/timed_opl.hpp"

namespace {

// As on the desktop: each write plays at its own sample, this long after the game made it.
constexpr double kLatencySeconds = 0.040;
// The worklet asks for 128 samples at a time; a test may ask for more.
constexpr int kMaxBlock = 4096;

struct Sound {
    platform::TimedOpl chip{kLatencySeconds};
    platform::OutputStage stage;
    int16_t chipSamples[kMaxBlock];
    float out[kMaxBlock];
};

Sound* sound = nullptr;

}  // namespace

extern "C" {

/// Powers the chip and the output stage on afresh.
__attribute__((export_name("tessal_chip_reset"))) void tessal_chip_reset() {
    delete sound;
    sound = new Sound;
}

/// A write the game made at this fine time of day.
__attribute__((export_name("tessal_chip_write"))) void tessal_chip_write(int reg, int value,
                                                                         double seconds) {
    sound->chip.Push(reg & 0xFF, value & 0xFF, seconds);
}

/// The player's volume, 0 (muted) to 1, reached over 10 ms.
__attribute__((export_name("tessal_chip_volume"))) void tessal_chip_volume(double volume) {
    sound->stage.SetVolume(volume);
}

/// The sound stops: a short fade to silence. A reset starts it again.
__attribute__((export_name("tessal_chip_fade_out"))) void tessal_chip_fade_out() {
    sound->stage.FadeOut();
}

/// The sound goes on after a fade (the page seen again): the level comes back over 10 ms.
__attribute__((export_name("tessal_chip_fade_in"))) void tessal_chip_fade_in() {
    sound->stage.FadeIn();
}

/// The next `count` samples (at most 4096) with the game's clock at `now`, through the output
/// stage; returns where they are in the module's memory, as floats in -1..1.
__attribute__((export_name("tessal_chip_render"))) float* tessal_chip_render(int count,
                                                                             double now) {
    count = count < 0 ? 0 : (count > kMaxBlock ? kMaxBlock : count);
    sound->chip.Render(sound->chipSamples, count, now);
    sound->stage.Process(sound->chipSamples, sound->out, count);
    return sound->out;
}

/// The chip's own samples of the last block, before the output stage.
__attribute__((export_name("tessal_chip_samples"))) int16_t* tessal_chip_samples() {
    return sound->chipSamples;
}
}
