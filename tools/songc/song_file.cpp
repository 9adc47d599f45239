// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing song files, and the note and time rules they share with the sequencer.
#include "song_file.hpp"

#include <bit>
#include <cmath>
#include <cstring>

namespace songc {
namespace {

// Converts a song between its structure in memory and the little-endian 16-bit words of a file,
// and holds the note and time conversions those words rely on. Encode and Decode walk one layout,
// so a field moved in one must move in the other. The note and time functions form pairs that undo
// each other, and nothing here keeps state between calls.
void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Does no bounds check, so the caller must first make sure that at + 1 lies inside the data. Words
// above 32767 come back negative.
int16_t Get16(const std::vector<uint8_t>& in, std::size_t at) {
    return static_cast<int16_t>(in[at] | (in[at + 1] << 8));
}

// Codes of the notes of one block by semitone above C: C itself (index 0) is code 67 one
// block lower, so it is handled apart.
constexpr int16_t kCodes[12] = {67, 17, 68, 18, 69, 70, 20, 71, 21, 65, 15, 66};
constexpr const char* kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                    "F#", "G",  "G#", "A",  "A#", "B"};

}  // namespace

std::vector<uint8_t> Encode(const SongFile& song) {
    std::vector<uint8_t> out = {'R', 'E', 'D', 'a', 'v', 'i'};
    const auto bits = std::bit_cast<uint32_t>(song.version);
    // The low half of the float's bits goes first: 1.1f is 0x3F8CCCCD, stored as CD CC 8C 3F.
    Put16(out, static_cast<int>(bits & 0xFFFF));
    Put16(out, static_cast<int>(bits >> 16));
    Put16(out, static_cast<int>(song.channels.size()));
    for (const Channel& c : song.channels) {
        // The carrier comes before the modulator, the reverse of their order in Channel.
        for (int v : {c.carrier.r20, c.carrier.r40, c.carrier.r60, c.carrier.r80, c.modulator.r20,
                      c.modulator.r40, c.modulator.r60, c.modulator.r80}) {
            Put16(out, v);
        }
    }
    Put16(out, song.songLength);
    for (const Channel& c : song.channels) {
        Put16(out, c.enabled);
    }
    for (int16_t e : song.events) {
        Put16(out, e);
    }
    return out;
}

// May leave song partly filled when it fails, so use it only after a true result.
bool Decode(const std::vector<uint8_t>& bytes, SongFile& song, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "REDavi", 6) != 0) {
        error = "not a song file (no REDavi header)";
        return false;
    }
    // Without the cast to uint16_t a low half such as 0xCCCD would be sign-extended and overwrite
    // the high half with ones.
    uint32_t bits = static_cast<uint16_t>(Get16(bytes, 6)) |
                    (static_cast<uint32_t>(static_cast<uint16_t>(Get16(bytes, 8))) << 16);
    song.version = std::bit_cast<float>(bits);
    const int n = Get16(bytes, 10);
    if (n < 1 || n > 9) {
        error = "channel count " + std::to_string(n) + " is outside 1..9";
        return false;
    }
    // 12 bytes up to the channel count, 16 of registers and 2 of switch per channel, and 2 for the
    // song length: 32 bytes for one channel.
    const std::size_t header = 14 + 18 * static_cast<std::size_t>(n);
    if (bytes.size() < header) {
        error = "the file ends inside its header";
        return false;
    }
    song.channels.assign(static_cast<std::size_t>(n), Channel{});
    for (int k = 0; k < n; ++k) {
        const std::size_t at = 12 + 16 * static_cast<std::size_t>(k);
        Channel& c = song.channels[static_cast<std::size_t>(k)];
        c.carrier = {Get16(bytes, at) & 0xFF, Get16(bytes, at + 2) & 0xFF,
                     Get16(bytes, at + 4) & 0xFF, Get16(bytes, at + 6) & 0xFF};
        c.modulator = {Get16(bytes, at + 8) & 0xFF, Get16(bytes, at + 10) & 0xFF,
                       Get16(bytes, at + 12) & 0xFF, Get16(bytes, at + 14) & 0xFF};
        c.enabled =
            Get16(bytes, 14 + 16 * static_cast<std::size_t>(n) + 2 * static_cast<std::size_t>(k));
    }
    song.songLength = Get16(bytes, 12 + 16 * static_cast<std::size_t>(n));
    song.events.clear();
    // An odd last byte is ignored.
    for (std::size_t at = header; at + 1 < bytes.size(); at += 2) {
        song.events.push_back(Get16(bytes, at));
    }
    return true;
}

int16_t HundredthsForTicks(int ticks) {
    // Ten ticks give 9.5 x 5.4925 = 52.2, stored as 52; TicksForHundredths rounds 52 / 5.4925 =
    // 9.47 back up to 10.
    return static_cast<int16_t>(std::lround((ticks - 0.5) * kTickSeconds * 100.0));
}

int TicksForHundredths(int p) {
    if (p <= 0) {
        return 0;
    }
    return static_cast<int>(std::ceil(p / 100.0 / kTickSeconds));
}

bool NoteCode(int semitone, int octave, int16_t& code, int& block) {
    code = kCodes[semitone];
    // C4 becomes code 67 in block 3, so C0 would need block -1 and is refused, while C8 still fits
    // in block 7.
    block = semitone == 0 ? octave - 1 : octave;
    return block >= 0 && block <= 7;
}

std::string NoteName(int16_t code, int block) {
    for (int s = 0; s < 12; ++s) {
        if (kCodes[s] == code) {
            return kNames[s] + std::to_string(s == 0 ? block + 1 : block);
        }
    }
    return {};
}

}  // namespace songc
