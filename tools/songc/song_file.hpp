// SPDX-License-Identifier: GPL-3.0-or-later
// The song file as the game reads it: "REDavi", version, instruments, switches, events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace songc {

/// Seconds of one tick of the PC clock, the sequencer's only time step.
inline constexpr double kTickSeconds = 65536.0 / 1193180.0;

/// Event codes of the sequencer.
enum Code : int16_t {
    kRest = 255,
    kOctave = 254,
    kRowTime = 253,
    kWave = 252,
    kLoop = 251,
    kFeedback = 250,
};

/// One operator's four registers (the 0x20, 0x40, 0x60 and 0x80 groups).
struct Operator {
    int r20 = 0, r40 = 0, r60 = 0, r80 = 0;
};

struct Channel {
    Operator modulator, carrier;
    int16_t enabled = 1;
};

struct SongFile {
    float version = 1.1f;
    std::vector<Channel> channels;
    int16_t songLength = 0;
    std::vector<int16_t> events;  // rows of one word per channel, channel 1 first
};

std::vector<uint8_t> Encode(const SongFile& song);
/// False with a message when the bytes are not a song file this tool understands.
bool Decode(const std::vector<uint8_t>& bytes, SongFile& song, std::string& error);

/// The hundredths of a second that time a note or rest to exactly `ticks` clock ticks:
/// halfway into the last tick, so the clock's steps never make it one tick longer or shorter.
int16_t HundredthsForTicks(int ticks);
/// The number of clock ticks that a time of p hundredths lasts.
int TicksForHundredths(int p);

/// Note code and block for a semitone 0..11 (C..B) of a scientific octave; false if the
/// chip cannot play it. C is the top of the block below.
bool NoteCode(int semitone, int octave, int16_t& code, int& block);
/// The name ("C#5") of a note code at a block; empty if the code is not a note.
std::string NoteName(int16_t code, int block);

}  // namespace songc
