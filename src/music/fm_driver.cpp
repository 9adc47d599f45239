// SPDX-License-Identifier: GPL-3.0-or-later
// The FM synthesizer driver: every register write the music makes goes through OplWrite.
#include "music/fm_driver.hpp"

#include "music/music_state.hpp"
#include "platform/platform.hpp"

namespace music {

// The status-port reads that follow each address and data write on the AdLib card are only
// the chip's settling delay; the machine's OplWrite gives the write whatever its chip needs.
void OplWrite(int reg, int value) { platform::OplWrite(reg & 0xFF, value & 0xFF); }

void ResetFmChip() {
    for (int reg = 1; reg <= 245; ++reg) {
        OplWrite(reg, 0);
    }
}

int OperatorOffset(int ch) {
    int m = ch;
    if (ch > 2) {
        m += 5;
    }
    if (ch > 5) {
        m += 5;
    }
    return m;
}

void SetChannelInstrument(int channel) {
    const int m = OperatorOffset(channel - 1);
    const int16_t* word = state.Instrument;
    // Modulator then carrier in each register group.
    OplWrite(0x20 + m, word[4]);
    OplWrite(0x23 + m, word[0]);
    OplWrite(0x40 + m, word[5]);
    OplWrite(0x43 + m, word[1]);
    OplWrite(0x60 + m, word[6]);
    OplWrite(0x63 + m, word[2]);
    OplWrite(0x80 + m, word[7]);
    OplWrite(0x83 + m, word[3]);
}

void KeyOffChannels() {
    for (int ch = 0; ch < state.ChannelCount; ++ch) {
        OplWrite(0xB0 + ch, 0);
    }
}

}  // namespace music
