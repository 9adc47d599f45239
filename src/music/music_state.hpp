// SPDX-License-Identifier: GPL-3.0-or-later
// The loaded song and the music switch: state shared by the loader, driver and sequencer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

/// One channel's record, 24 bytes in the game's memory.
struct ChannelRecord {
    int16_t Enabled = 0;
    float RowTime = 0;
    int16_t Pos = 0;
    float NoteEnd = 0;
    int16_t Octave = 0;
    int16_t Wave = 0;
    int16_t SkipPending = 0;
    int16_t LoopFlag = 0;
    int16_t Busy = 0;
    int16_t Advance = 0;
};

/// One channel's instrument as a song file holds it, eight words: the carrier's four register
/// groups, then the modulator's. Only each word's low byte reaches the chip.
struct InstrumentRecord {
    int16_t CarrierCharacter = 0;  // tremolo, vibrato, sustain, key scaling, multiple (0x20)
    int16_t CarrierLevel = 0;      // key-scale level, output level (0x40)
    int16_t CarrierAttackDecay = 0;
    int16_t CarrierSustainRelease = 0;
    int16_t ModulatorCharacter = 0;
    int16_t ModulatorLevel = 0;
    int16_t ModulatorAttackDecay = 0;
    int16_t ModulatorSustainRelease = 0;
};

struct MusicState {
    int16_t SoundOff = 0;  // 0 music on, 1 off
    int16_t ChannelCount = 0;
    int16_t SongLength = 0;
    std::vector<int16_t> SongEvents;          // elements 1..upper; element 0 not used
    std::vector<ChannelRecord> ChannelState;  // records 1..ChannelCount; record 0 not used
    InstrumentRecord Instrument;              // the current instrument buffer
    std::string SongName;
};
extern MusicState state;

/// Element i of SongEvents; 0 for any index outside the array.
int16_t SongEvent(int index);

/// Back to the start-up state: no song, music on.
void ResetMusic();

/// Channel 1's LoopFlag: -1 once the song has reached its loop command.
int16_t LoopFlag();

/// `MusicTick` when the music is on (the menu screens' rule).
void TickIfOn();
/// `MusicTick` when the music is on and the song is not at its loop (fades, text, dialogs).
void TickIfPlaying();

}  // namespace music
