// SPDX-License-Identifier: GPL-3.0-or-later
// The FM synthesizer driver: every register write the music makes goes through OplWrite.
#include "music/fm_driver.hpp"

#include "music/music_state.hpp"
#include "platform/opl/opl_registers.hpp"
#include "platform/platform.hpp"

namespace music {

namespace opl = platform::opl;

// The status-port reads that follow each address and data write on the AdLib card are only
// the chip's settling delay; the machine's OplWrite gives the write whatever its chip needs.
void OplWrite(int reg, int value) { platform::OplWrite(reg & 0xFF, value & 0xFF); }

void ResetFmChip() {
    for (int reg = 1; reg <= opl::kLastRegister; ++reg) {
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
    const int c = m + opl::kCarrierOffset;
    const InstrumentRecord& i = state.Instrument;
    // Modulator then carrier in each register group.
    OplWrite(opl::kCharacter + m, i.ModulatorCharacter);
    OplWrite(opl::kCharacter + c, i.CarrierCharacter);
    OplWrite(opl::kLevel + m, i.ModulatorLevel);
    OplWrite(opl::kLevel + c, i.CarrierLevel);
    OplWrite(opl::kAttackDecay + m, i.ModulatorAttackDecay);
    OplWrite(opl::kAttackDecay + c, i.CarrierAttackDecay);
    OplWrite(opl::kSustainRelease + m, i.ModulatorSustainRelease);
    OplWrite(opl::kSustainRelease + c, i.CarrierSustainRelease);
}

void KeyOffChannels() {
    for (int ch = 0; ch < state.ChannelCount; ++ch) {
        OplWrite(opl::kKeyOnBlock + ch, 0);
    }
}

}  // namespace music
