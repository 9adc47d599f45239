// SPDX-License-Identifier: GPL-3.0-or-later
// Song files: "REDavi", a version, the channels' instruments and switches, then the events.
#include "music/song.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "common/byte_reader.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "platform/files.hpp"
#include "platform/platform.hpp"

namespace music {
namespace {

constexpr char kMagic[6] = {'R', 'E', 'D', 'a', 'v', 'i'};
constexpr float kNewestVersion = 1.1f;

}  // namespace

int16_t LoadSong(const std::string& fileName) {
    ResetFmChip();
    // Opened for reading only, so testing for the file never creates it.
    std::string bytes;
    if (platform::ReadWholeFile(fileName, bytes, kSongFileBound) != 0) {
        return -1;
    }
    return LoadSongBytes(common::AsBytes(bytes));
}

int16_t LoadSongBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < 2) {
        return -1;
    }
    common::ByteReader r(bytes);
    const std::span<const uint8_t> magic = r.Bytes(6);
    if (!r.Ok() || std::memcmp(magic.data(), kMagic, 6) != 0) {
        return -2;
    }
    // Safer than the original: a file that ends inside its header is refused as not a song.
    const float version = r.F32();
    if (!r.Ok()) {
        return -2;
    }
    if (version > kNewestVersion) {
        return -3;
    }

    const int16_t channelCount = r.S16();
    // Safer than the original: header values outside their ranges (no channels, more than the
    // chip's nine, a song length below 1, or an event array beyond 32767 words) and a header
    // cut short are refused as not a song instead of being trusted.
    if (!r.Ok() || channelCount < 1 || channelCount > 9) {
        return -2;
    }
    const auto n = static_cast<std::size_t>(channelCount);
    InstrumentRecord instruments[9];
    for (std::size_t k = 0; k < n; ++k) {
        InstrumentRecord& i = instruments[k];
        for (int16_t* word : {&i.CarrierCharacter, &i.CarrierLevel, &i.CarrierAttackDecay,
                              &i.CarrierSustainRelease, &i.ModulatorCharacter, &i.ModulatorLevel,
                              &i.ModulatorAttackDecay, &i.ModulatorSustainRelease}) {
            *word = r.S16();
        }
    }
    const int16_t songLength = r.S16();
    int16_t enabled[9];
    for (std::size_t k = 0; k < n; ++k) {
        enabled[k] = r.S16();
    }
    if (!r.Ok()) {
        return -2;
    }
    const long upper = (static_cast<long>(channelCount) + 1) * songLength;
    if (songLength < 1 || upper > 32767) {
        return -2;
    }

    state.ChannelCount = channelCount;
    for (int k = 1; k <= channelCount; ++k) {
        state.Instrument = instruments[k - 1];
        SetChannelInstrument(k);
    }
    state.SongLength = songLength;

    state.SongEvents.assign(static_cast<std::size_t>(upper) + 1, 0);
    state.ChannelState.assign(n + 1, ChannelRecord{});
    for (std::size_t k = 1; k <= n; ++k) {
        ChannelRecord& c = state.ChannelState[k];
        c.Enabled = enabled[k - 1];
        c.Pos = 1;
        c.Octave = 4;
    }

    // The event bytes fill the array from element 1, low byte first; the last byte of the
    // file is copied as well (songs end on a whole word, so that changes nothing).
    // Safer than the original: event data beyond the array are ignored.
    const std::size_t capacity = static_cast<std::size_t>(upper) * 2;
    const std::span<const uint8_t> events = r.Bytes(std::min(r.Remaining(), capacity));
    for (std::size_t i = 0; i < events.size(); ++i) {
        int16_t& element = state.SongEvents[1 + i / 2];
        const auto old = static_cast<uint16_t>(element);
        const uint16_t b = events[i];
        const auto word = (i % 2 == 0) ? static_cast<uint16_t>((old & 0xFF00) | b)
                                       : static_cast<uint16_t>((old & 0x00FF) | (b << 8));
        element = static_cast<int16_t>(word);
    }
    return 1;
}

void StartRandomSong() {
    ResetFmChip();
    const int n = static_cast<int>(platform::Rnd() * 5.0f) + 1;
    state.SongName = "tsl2_" + std::to_string(n % 10) + ".vlj";
    // Kept as the game has it: in a game, a song that does not load is passed over.
    static_cast<void>(LoadSong(state.SongName));
}

}  // namespace music
