// SPDX-License-Identifier: GPL-3.0-or-later
// The music switch and the loaded song, and the two rules by which callers play it.
#include "music/music_state.hpp"

#include "music/sequencer.hpp"

namespace music {

MusicState state;

void ResetMusic() {
    state = MusicState{};
    // Before the first song there are two empty records and two event words.
    state.SongEvents.assign(3, 0);
    state.ChannelState.assign(3, ChannelRecord{});
}

// Safer than the original: a command in a song's last row reads its parameter beyond the
// event array; here anything beyond it reads 0.
int16_t SongEvent(int index) {
    if (index < 1 || static_cast<std::size_t>(index) >= state.SongEvents.size()) {
        return 0;
    }
    return state.SongEvents[static_cast<std::size_t>(index)];
}

int16_t LoopFlag() { return state.ChannelState.size() > 1 ? state.ChannelState[1].LoopFlag : 0; }

void TickIfOn() {
    if (state.SoundOff == 0) {
        MusicTick();
    }
}

void TickIfPlaying() {
    if (state.SoundOff == 0 && LoopFlag() == 0) {
        MusicTick();
    }
}

}  // namespace music
