// SPDX-License-Identifier: GPL-3.0-or-later
// Song files: "REDavi", a version, the channels' instruments and switches, then the events.
#include "music/song.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"

namespace music {
namespace {

constexpr char kMagic[6] = {'R', 'E', 'D', 'a', 'v', 'i'};
constexpr float kNewestVersion = 1.1f;

int16_t Word(const std::vector<uint8_t>& bytes, std::size_t at) {
    return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

int16_t LoadSong(const std::string& fileName) {
    ResetFmChip();

    // Opened for reading only, so testing for the file never creates it.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return -1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    in.close();
    if (bytes.size() < 2) {
        return -1;
    }
    if (bytes.size() < 6 || std::memcmp(bytes.data(), kMagic, 6) != 0) {
        return -2;
    }
    // Safer than the original: a file that ends inside its header is refused as not a song.
    if (bytes.size() < 10) {
        return -2;
    }
    uint32_t versionBits = 0;
    for (int i = 3; i >= 0; --i) {
        versionBits = (versionBits << 8) | bytes[6 + static_cast<std::size_t>(i)];
    }
    if (std::bit_cast<float>(versionBits) > kNewestVersion) {
        return -3;
    }

    if (bytes.size() < 12) {
        return -2;
    }
    const int16_t channelCount = Word(bytes, 10);
    // Safer than the original: header values outside their ranges (no channels, more than the
    // chip's nine, a song length below 1, or an event array beyond 32767 words) and a header
    // cut short are refused as not a song instead of being trusted.
    if (channelCount < 1 || channelCount > 9) {
        return -2;
    }
    const auto n = static_cast<std::size_t>(channelCount);
    const std::size_t headerSize = 14 + 18 * n;
    if (bytes.size() < headerSize) {
        return -2;
    }
    const int16_t songLength = Word(bytes, 12 + 16 * n);
    const long upper = (static_cast<long>(channelCount) + 1) * songLength;
    if (songLength < 1 || upper > 32767) {
        return -2;
    }

    state.ChannelCount = channelCount;
    for (int k = 1; k <= channelCount; ++k) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(k - 1);
        for (std::size_t w = 0; w < 8; ++w) {
            state.Instrument[w] = Word(bytes, record + 2 * w);
        }
        SetChannelInstrument(k);
    }
    state.SongLength = songLength;

    state.SongEvents.assign(static_cast<std::size_t>(upper) + 1, 0);
    state.ChannelState.assign(n + 1, ChannelRecord{});
    for (std::size_t k = 1; k <= n; ++k) {
        ChannelRecord& c = state.ChannelState[k];
        c.Enabled = Word(bytes, 12 + 16 * n + 2 + 2 * (k - 1));
        c.Pos = 1;
        c.Octave = 4;
    }

    // The event bytes fill the array from element 1, low byte first; the last byte of the
    // file is copied as well (songs end on a whole word, so that changes nothing).
    // Safer than the original: event data beyond the array are ignored.
    const std::size_t capacity = static_cast<std::size_t>(upper) * 2;
    const std::size_t eventBytes = std::min(bytes.size() - headerSize, capacity);
    for (std::size_t i = 0; i < eventBytes; ++i) {
        int16_t& element = state.SongEvents[1 + i / 2];
        const auto old = static_cast<uint16_t>(element);
        const uint16_t b = bytes[headerSize + i];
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
    LoadSong(state.SongName);
}

}  // namespace music
