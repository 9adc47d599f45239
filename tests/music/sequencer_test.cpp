// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer against a clock stepped by hand: what each call writes to the chip for the
// event patterns whose timing rules matter.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "music/music_state.hpp"
#include "music/sequencer.hpp"
#include "music_test_support.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using music_testing::TakeWrites;
using music_testing::Writes;
using platform::kTickSeconds;

// A point a third of the way into a clock tick, in the afternoon.
const double kBase = (std::floor(50000 / kTickSeconds) + 0.3) * kTickSeconds;

// Puts a song in place as the loader leaves it: n channels, the event elements from 1 on.
void SetSong(int n, int songLength, const std::vector<int>& events,
             const std::vector<int>& enabled = {}) {
    music::MusicState& s = music::state;
    s.ChannelCount = static_cast<int16_t>(n);
    s.SongLength = static_cast<int16_t>(songLength);
    // Element 0 is a spare, and (n + 1) * songLength elements follow it: one channel of length 10
    // gives 21 in all. The copy below checks no bound, so a case may list at most (n + 1) *
    // songLength events.
    s.SongEvents.assign(static_cast<std::size_t>((n + 1) * songLength) + 1, 0);
    for (std::size_t i = 0; i < events.size(); ++i) {
        s.SongEvents[i + 1] = static_cast<int16_t>(events[i]);
    }
    // Records are numbered from 1 like the channels, so element 0 is a spare. Fresh records also
    // replace whatever state the case before left.
    s.ChannelState.assign(static_cast<std::size_t>(n) + 1, music::ChannelRecord{});
    for (int k = 1; k <= n; ++k) {
        music::ChannelRecord& c = s.ChannelState[static_cast<std::size_t>(k)];
        c.Enabled =
            static_cast<int16_t>(enabled.empty() ? 1 : enabled[static_cast<std::size_t>(k - 1)]);
        c.Pos = 1;
        c.Octave = 4;
    }
}

// The tick counts from kBase, not from the call before, so calls with the same tick run while the
// clock stands still.
struct Call {
    int tick;       // clock ticks after the start
    Writes writes;  // what this call writes
};

// The last two members have defaults so that a plain case can leave them out. The function in
// after checks state that the writes do not show.
struct Case {
    std::string what;
    int channels;
    int songLength;
    std::vector<int> events;
    std::vector<Call> calls;
    std::vector<int> enabled = {};
    std::function<void()> after = {};
};

class SequencerTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // With a call cost of zero the clock stays where SetNow puts it, so the ticks in the cases
        // are exact.
        platform::headless::SetCallCost(0);
        platform::headless::RecordOplWrites(true);
    }
};

const Writes kNone = {};
// ch counts from 0. The low byte of the frequency number goes first; b0 then carries key-on
// (0x20), the block in bits 2 to 4 and the number's top two bits. So 0x41 with 0x32 is key-on,
// block 4, number 0x241, and 0x36 is the same number in block 5.
Writes KeyOn(int ch, int low, int b0) { return {{0xA0 + ch, low}, {0xB0 + ch, b0}}; }
Writes KeyOff(int ch) { return {{0xB0 + ch, 0}}; }

// In the first case 253 takes the 50 in the next row as a row time of 0.5 seconds and writes
// nothing; the second call starts note 65. Nine ticks fall short of 0.5 seconds and ten pass it,
// so the key-off comes at tick 10, and note 66 takes a further call at that same tick.
TEST_F(SequencerTest, CallsWriteWhatTheEventsSay) {
    // clang-format off
    const Case cases[] = {
        {"tempo, then a note held for its row time",
         1, 10, {253, 50, 65, 66},
         {{0, kNone}, {0, KeyOn(0, 0x41, 0x32)}, {9, kNone}, {10, KeyOff(0)},
          {10, KeyOn(0, 0x87, 0x32)}}},
        {"a rest holds its hundredths, keys off and skips its parameter row",
         1, 10, {253, 10, 255, 150, 65},
         {{0, kNone}, {0, kNone}, {27, kNone}, {28, KeyOff(0)}, {28, KeyOn(0, 0x41, 0x32)}}},
        {"octave 5 raises the block",
         1, 10, {254, 5, 65, 21, 67},
         {{0, kNone}, {0, KeyOn(0, 0x41, 0x36)}, {0, KeyOff(0)}, {0, KeyOn(0, 0x20, 0x36)},
          {0, KeyOff(0)}, {0, KeyOn(0, 0xAE, 0x36)}}},
        {"every note code of the block",
         1, 20, {253, 100, 17, 68, 18, 69},
         {{0, kNone}, {0, KeyOn(0, 0x6B, 0x31)}, {19, KeyOff(0)}, {19, KeyOn(0, 0x81, 0x31)},
          {38, KeyOff(0)}, {38, KeyOn(0, 0x98, 0x31)}, {57, KeyOff(0)},
          {57, KeyOn(0, 0xB0, 0x31)}}},
        {"empty rows cost one call each; with no row time a note ends at the next call",
         1, 10, {0, 0, 0, 70, 0, 15},
         {{0, kNone}, {0, kNone}, {0, kNone}, {0, KeyOn(0, 0xCA, 0x31)}, {0, KeyOff(0)},
          {0, kNone}, {0, KeyOn(0, 0x63, 0x32)}}},
        {"notes in the first two rows are not held",
         1, 10, {65, 66, 67},
         {{0, KeyOn(0, 0x41, 0x32)}, {0, KeyOn(0, 0x87, 0x32)}, {0, KeyOn(0, 0xAE, 0x32)},
          {0, KeyOff(0)}}},
        {"a note after a feedback parameter sounds on, unheld, into the next note",
         1, 10, {253, 50, 250, 300, 65, 66},
         {{0, kNone}, {0, {{0xC0, 0}}}, {0, KeyOn(0, 0x41, 0x32)}, {0, KeyOn(0, 0x87, 0x32)},
          {9, kNone}, {10, KeyOff(0)}}},
        {"a note after a rest of 2.5 seconds is not held",
         1, 10, {253, 50, 255, 250, 65, 0, 0},
         {{0, kNone}, {0, kNone}, {45, kNone}, {46, KeyOff(0)}, {46, KeyOn(0, 0x41, 0x32)},
          {46, kNone}, {100, kNone}}},
        {"wave select and feedback on song channel 4",
         4, 10, {0, 0, 0, 252, 0, 0, 0, 302, 0, 0, 0, 250, 0, 0, 0, 301},
         {{0, {{0xE8, 2}}}, {0, {{0xC3, 1}}}}},
        {"two channels read alternate elements",
         2, 10, {253, 253, 50, 20, 65, 66},
         {{0, kNone}, {0, {{0xA0, 0x41}, {0xB0, 0x32}, {0xA1, 0x87}, {0xB1, 0x32}}},
          {4, KeyOff(1)}, {10, KeyOff(0)}}},
        {"a loop in channel 2 ends the call and keys off the song's channels",
         2, 10, {253, 253, 10, 10, 65, 251},
         {{0, kNone}, {0, {{0xA0, 0x41}, {0xB0, 0x32}, {0xB0, 0}, {0xB1, 0}}}, {0, kNone},
          {0, {{0xA0, 0x41}, {0xB0, 0x32}, {0xB0, 0}, {0xB1, 0}}}},
         {},
         [] {
             // The loop event stands in channel 2, yet the flag is raised in channel 1's record
             // and channel 2's stays 0.
             EXPECT_EQ(music::state.ChannelState[1].LoopFlag, -1);
             EXPECT_EQ(music::state.ChannelState[2].LoopFlag, 0);
         }},
        {"a disabled channel never writes",
         2, 10, {65, 0, 66, 0, 67, 0},
         {{0, kNone}, {0, kNone}, {0, kNone}},
         {0, 1},
         [] { EXPECT_EQ(music::state.ChannelState[1].Pos, 7); }},
        {"a tempo command in the last row reads its parameter as 0",
         1, 2, {0, 0, 0, 253},
         {{0, kNone}, {0, kNone}, {0, kNone}, {0, kNone}},
         {},
         [] { EXPECT_EQ(music::state.ChannelState[1].RowTime, 0.0f); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetSong(c.channels, c.songLength, c.events, c.enabled);
        TakeWrites();
        int n = 0;
        for (const Call& call : c.calls) {
            // kBase lies 0.3 into a tick, and so does every time set here, which keeps rounding
            // from carrying a call over a tick's edge.
            platform::headless::SetNow(kBase + call.tick * kTickSeconds);
            music::MusicTick();
            ++n;
            EXPECT_EQ(TakeWrites(), call.writes) << "call " << n;
        }
        if (c.after) {
            c.after();
        }
    }
}

TEST_F(SequencerTest, WrapComparesTheRowStartAsAReal) {
    // 3 channels, length 8: the upper index 32 over 3 is 10.67, so row start 10 goes on and
    // 13 wraps (a whole-number division would have wrapped at 10).
    SetSong(3, 8, {});
    std::vector<int> positions;
    for (int i = 0; i < 5; ++i) {
        // With all events 0 each call uses up one row, and a row is one element per channel, so
        // the position moves on by 3.
        music::MusicTick();
        positions.push_back(music::state.ChannelState[1].Pos);
    }
    EXPECT_EQ(positions, (std::vector<int>{4, 7, 10, 1, 4}));
}

TEST_F(SequencerTest, LoopLeavesTimingAndOctaveAndRestartsAtRowOne) {
    // Rows 1 to 4 set octave 6 and a row time of 0.3 seconds, row 5 is the note and row 6 the
    // loop. The octave, the tempo and the note take one call each, hence the three calls below.
    SetSong(1, 10, {254, 6, 253, 30, 65, 251});
    platform::headless::SetNow(kBase);
    for (int i = 0; i < 3; ++i) {
        music::MusicTick();
    }
    // 0.3 seconds lie between five and six ticks, so six is the first whole tick at which the note
    // can end.
    platform::headless::SetNow(kBase + 6 * kTickSeconds);
    music::MusicTick();  // the note ends
    music::MusicTick();  // the loop
    const music::ChannelRecord& c = music::state.ChannelState[1];
    EXPECT_EQ(c.Pos, 1);
    EXPECT_EQ(c.Busy, 0);
    EXPECT_EQ(c.Octave, 6);
    EXPECT_FLOAT_EQ(c.RowTime, 0.3f);
    EXPECT_EQ(music::LoopFlag(), -1);
}

TEST_F(SequencerTest, NoSongNoWrites) {
    // No SetSong comes first: the call has to cope with the state that the fixture's set-up
    // leaves.
    music::MusicTick();
    EXPECT_TRUE(TakeWrites().empty());
}

}  // namespace
