// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip's output as libadplug's Nuked OPL3 chip keeps it: its own sum of the channels.
#pragma once

#include <cstdint>

extern "C" {
#include <adplug/nukedopl.h>
}

namespace platform {

/// The left sum of the chip's channels from its last OPL3_Generate, before the core clips it
/// to 16 bits. libadplug offers no call for it, so it is read from the chip's state
/// (`mixbuff`); the FM chip's tests check that it matches what the library itself outputs, so
/// a library built with another layout of its chip fails them at once.
inline int32_t UnclippedMix(const opl3_chip& chip) { return chip.mixbuff[0]; }

}  // namespace platform
