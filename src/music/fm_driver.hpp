// SPDX-License-Identifier: GPL-3.0-or-later
// The FM synthesizer driver: register writes, chip reset, instruments, key-off.
#pragma once

namespace music {

/// One register write through the AdLib ports; only the low bytes of both reach the chip.
void OplWrite(int reg, int value);
/// Registers 1..245 to 0 in ascending order.
void ResetFmChip();
/// Programs song channel 1..9 from the current instrument buffer.
void SetChannelInstrument(int channel);
/// Keys off the loaded song's channels.
void KeyOffChannels();

/// The first operator (the modulator) of chip channel 0..8: 0, 1, 2, 8, 9, 10, 16, 17, 18.
/// The carrier is 3 further on.
int OperatorOffset(int ch);

}  // namespace music
