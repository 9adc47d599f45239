// The FM synthesizer driver: register writes, chip reset, instruments, key-off.
#pragma once

namespace music {

void OplWrite(int reg, int value);
/// Registers 1..245 to 0 in ascending order.
void ResetFmChip();
/// Programs song channel 1..9 from the current instrument buffer.
void SetChannelInstrument(int channel);
/// Keys off the loaded song's channels.
void KeyOffChannels();

}  // namespace music
