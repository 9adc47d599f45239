// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer: each channel walks its own column of the song against the time of day.
#include "music/sequencer.hpp"

#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "platform/opl/opl_registers.hpp"
#include "platform/platform.hpp"

namespace music {
namespace {

namespace opl = platform::opl;

struct FNumber {
    int low;
    int high;
};

// F-numbers of one block, from C#4 up to C5; naturals by their letter, sharps 50 below it.
bool NoteFNumber(int16_t code, FNumber& f) {
    switch (code) {
    case 17: f = {0x6B, 1}; return true;  // C#
    case 68: f = {0x81, 1}; return true;  // D
    case 18: f = {0x98, 1}; return true;  // D#
    case 69: f = {0xB0, 1}; return true;  // E
    case 70: f = {0xCA, 1}; return true;  // F
    case 20: f = {0xE5, 1}; return true;  // F#
    case 71: f = {0x02, 2}; return true;  // G
    case 21: f = {0x20, 2}; return true;  // G#
    case 65: f = {0x41, 2}; return true;  // A
    case 15: f = {0x63, 2}; return true;  // A#
    case 66: f = {0x87, 2}; return true;  // B
    case 67: f = {0xAE, 2}; return true;  // C, the one above B
    default: return false;
    }
}

int16_t Add16(int16_t a, int b) { return static_cast<int16_t>(a + b); }

float Hundredths(int16_t p) { return static_cast<float>(p) / 100.0f; }

// The command codes of the event words; the row below a command holds its parameter.
constexpr int16_t kRest = 255;
constexpr int16_t kOctave = 254;
constexpr int16_t kHoldTime = 253;
constexpr int16_t kWave = 252;
constexpr int16_t kLoop = 251;
constexpr int16_t kFeedback = 250;
constexpr int16_t kLowestCommand = 250;

// Every channel back to row 1 and keyed off; the first channel's record says the song looped.
void Loop(int n) {
    state.ChannelState[1].LoopFlag = -1;
    for (int j = 1; j <= n; ++j) {
        ChannelRecord& other = state.ChannelState[static_cast<std::size_t>(j)];
        other.Pos = 1;
        other.Busy = 0;
        other.Advance = 0;
    }
    KeyOffChannels();
}

// A command of channel ch (0..8) with its parameter p. False when it was the loop, which ends
// the step for every channel.
bool RunCommand(ChannelRecord& c, int ch, int n, int16_t command, int16_t p, float clock) {
    switch (command) {
    case kRest:
        c.Busy = 1;
        c.NoteEnd = clock + Hundredths(p);
        c.SkipPending = -1;
        break;
    case kOctave:
        c.Octave = p;
        c.Pos = Add16(c.Pos, n);
        break;
    case kHoldTime:
        c.RowTime = Hundredths(p);
        c.Pos = Add16(c.Pos, n);
        break;
    case kWave:  // the modulator's wave
        c.Wave = static_cast<int16_t>(p - 300);
        c.Pos = Add16(c.Pos, n);
        OplWrite(opl::kWaveSelect + OperatorOffset(ch), c.Wave);
        break;
    case kLoop: Loop(n); return false;
    case kFeedback:  // feedback and connection
        c.Pos = Add16(c.Pos, n);
        OplWrite(opl::kFeedbackConnection + ch, p - 300);
        break;
    default:  // unknown codes are ignored
        break;
    }
    return true;
}

// The channel's event at its row, when it is not busy: a note sounds, a command runs. False
// when the song looped.
bool StartEvent(ChannelRecord& c, int ch, int n, int16_t event, float clock) {
    c.NoteEnd = clock + c.RowTime;
    const int16_t p = SongEvent(c.Pos + ch + n);
    FNumber f{};
    if (!NoteFNumber(event, f)) {
        return RunCommand(c, ch, n, event, p, clock);
    }
    // Kept as the game has it: no key-off first, so a note that follows a note still keyed on
    // only changes its pitch.
    OplWrite(opl::kFrequencyLow + ch, f.low);
    OplWrite(opl::kKeyOnBlock + ch, opl::kKeyOnBit + 4 * c.Octave + f.high);
    return true;
}

// One channel's step: the row it is on, the note or rest running out, the next note held.
// False when the song looped.
bool StepChannel(ChannelRecord& c, int ch, int n, float clock) {
    // The timed note or rest is over: on to the next row.
    if (c.Advance == 1) {
        c.NoteEnd = clock + c.RowTime;
        c.Pos = Add16(c.Pos, n);
        c.Advance = 0;
        c.Busy = 0;
    }

    const int16_t event = SongEvent(c.Pos + ch);
    if (c.Busy == 0 && event != 0 && !StartEvent(c, ch, n, event, clock)) {
        return false;
    }

    // The note or rest has run its time: key off.
    if (c.Busy == 1 && clock >= c.NoteEnd) {
        OplWrite(opl::kKeyOnBlock + ch, 0);
        c.Advance = 1;
        if (c.SkipPending == -1) {
            c.Pos = Add16(c.Pos, n);  // over the rest's parameter row
            c.SkipPending = 0;
        }
    }

    // Hold a note for RowTime, unless the row above holds a command, which makes this row its
    // parameter. Kept as the game has it: notes in a channel's first two rows are never held.
    if (c.Pos > n + 1 && SongEvent(c.Pos + ch) != 0 && SongEvent(c.Pos + ch - n) < kLowestCommand &&
        c.Busy == 0) {
        c.Busy = 1;
    }
    return true;
}

// Idle channels move one row a call, enabled or not.
void MoveIdleChannels(int n) {
    const float wrapAt = static_cast<float>(state.SongEvents.size() - 1) / static_cast<float>(n);
    for (int k = 1; k <= n; ++k) {
        ChannelRecord& c = state.ChannelState[static_cast<std::size_t>(k)];
        if (c.Busy == 0) {
            c.Pos = Add16(c.Pos, n);
        }
        // Kept as the game has it: the wrap compares an element index with the array's upper
        // index divided by the channel count; songs end on their loop command before it.
        if (static_cast<float>(c.Pos) >= wrapAt) {
            c.Pos = 1;
        }
    }
}

}  // namespace

void MusicTick() {
    const int n = state.ChannelCount;
    if (n <= 0) {
        return;
    }
    // One reading of the clock serves the whole call; it moves only once a tick anyway.
    const float clock = platform::TimeOfDay();
    for (int k = 1; k <= n; ++k) {
        ChannelRecord& c = state.ChannelState[static_cast<std::size_t>(k)];
        if (c.Enabled != 0 && !StepChannel(c, k - 1, n, clock)) {
            return;
        }
    }
    MoveIdleChannels(n);
}

}  // namespace music
