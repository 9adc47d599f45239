// Interim music calls until the FM driver, song loader and sequencer are in: the chip is
// reset and keyed off as the game expects, but no song is read and nothing plays.
// Each definition here goes when its real one lands.
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music/sequencer.hpp"
#include "music/song.hpp"
#include "platform/platform.hpp"

namespace music {

void OplWrite(int reg, int value) { platform::OplWrite(reg, value); }

void ResetFmChip() {
    for (int reg = 1; reg <= 245; ++reg) {
        OplWrite(reg, 0);
    }
}

void SetChannelInstrument(int) {}

void KeyOffChannels() {
    for (int ch = 0; ch < state.ChannelCount; ++ch) {
        OplWrite(0xB0 + ch, 0);
    }
}

int16_t LoadSong(const std::string& fileName) {
    ResetFmChip();
    state.SongName = fileName;
    return 1;
}

void StartRandomSong() { ResetFmChip(); }

void MusicTick() {}

}  // namespace music
