// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip for the page's sound worklet, as a WebAssembly module of its own: the same chip
// (Nuked OPL3 in its OPL2 mode, with the YM3812's gate and the headroom mix) and the same timed
// writes as the desktop's sound, driven block by block by the worklet at the chip's own rate.
#include <cstdint>

#include "platform/opl/opl_chip.hpp"

namespace {

// As on the desktop: each write plays at its own sample, this long after the game made it.
constexpr double kLatencySeconds = 0.040;
// The worklet asks for 128 samples at a time; a test may ask for more.
constexpr int kMaxBlock = 4096;

platform::TimedOpl* chip = nullptr;
int16_t block[kMaxBlock];

}  // namespace

extern "C" {

/// Powers the chip on afresh.
__attribute__((export_name("tessal_chip_reset"))) void tessal_chip_reset() {
    delete chip;
    chip = new platform::TimedOpl(kLatencySeconds);
}

/// A write the game made at this fine time of day.
__attribute__((export_name("tessal_chip_write"))) void tessal_chip_write(int reg, int value,
                                                                         double seconds) {
    chip->Push(reg & 0xFF, value & 0xFF, seconds);
}

/// The next `count` samples (at most 4096) with the game's clock at `now`; returns where they
/// are in the module's memory.
__attribute__((export_name("tessal_chip_render"))) int16_t* tessal_chip_render(int count,
                                                                               double now) {
    count = count < 0 ? 0 : (count > kMaxBlock ? kMaxBlock : count);
    chip->Render(block, count, now);
    return block;
}

}
