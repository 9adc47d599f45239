// SPDX-License-Identifier: GPL-3.0-or-later
// The song compiler against the sequencer: a score compiled by songc and played by
// MusicTick sounds each note at the tick the score puts it, for as long as the score says;
// the shipped songs reach their loop together, within their stated lengths.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "music/music_state.hpp"
#include "music/music_test_support.hpp"
#include "music/sequencer.hpp"
#include "music/song.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using platform::kTickSeconds;

const double kBase = std::floor(40000 / kTickSeconds) * kTickSeconds;

struct KeyEvent {
    int tick;
    int channel;
    bool on;
    int fnumber;  // with the block: B0 bits 0-4 then A0
    bool operator==(const KeyEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
    return out << "{tick " << e.tick << ", ch " << e.channel << (e.on ? " on " : " off ")
               << std::hex << e.fnumber << std::dec << "}";
}

// Plays the loaded song tick by tick, several calls a tick as the game's loops make them,
// until the loop command; returns the key-ons and key-offs and sets the loop's tick.
std::vector<KeyEvent> PlayToLoop(int maxTicks, int& loopTick, bool* wrapped = nullptr) {
    platform::headless::SetCallCost(0);
    platform::headless::RecordOplWrites(true);
    platform::headless::ClearOplWrites();
    std::vector<KeyEvent> out;
    int a0[9] = {};
    loopTick = -1;
    std::vector<int> lastPos(static_cast<std::size_t>(music::state.ChannelCount) + 1, 1);
    for (int tick = 0; tick < maxTicks && loopTick < 0; ++tick) {
        platform::headless::SetNow(kBase + (tick + 0.5) * kTickSeconds);
        for (int call = 0; call < 8 && loopTick < 0; ++call) {
            music::MusicTick();
            const music_testing::Writes writes = music_testing::TakeWrites();
            if (music::LoopFlag() == -1) {
                loopTick = tick;  // this call's writes are the loop's key-offs
                break;
            }
            // A row start that goes back before the loop is the end-of-array wrap.
            for (std::size_t k = 1; k < lastPos.size(); ++k) {
                if (wrapped != nullptr && music::state.ChannelState[k].Pos < lastPos[k]) {
                    *wrapped = true;
                }
                lastPos[k] = music::state.ChannelState[k].Pos;
            }
            for (const auto& [reg, value] : writes) {
                if (reg >= 0xA0 && reg <= 0xA8) {
                    a0[reg - 0xA0] = value;
                } else if (reg >= 0xB0 && reg <= 0xB8) {
                    const bool on = (value & 0x20) != 0;
                    out.push_back(
                        {tick, reg - 0xB0, on, on ? ((value & 0x1F) << 8 | a0[reg - 0xB0]) : 0});
                }
            }
        }
    }
    return out;
}

int Compile(const std::string& source, const std::string& out) {
    const std::string command =
        std::string("'") + TESSAL_SONGC + "' '" + source + "' '" + out + "' 2>/dev/null";
    return std::system(command.c_str());
}

class SongcTest : public testing_support::MachineTest {
protected:
    testing_support::GameFolder folder_;
};

TEST_F(SongcTest, ScoreIsPlayedAsWritten) {
    // At tempo 91 a quarter note is 12 ticks, a sixteenth 3.
    folder_.Write("score.song", R"(
piece test score
composer nobody
tempo 91
instrument plain
    modulator level=63
    carrier level=0 sustained=1
end
channel a plain
    C4/4 D4/8 E4 r/4 G4/2. A4/1+1 | C#5/16 C#5 r/8 |
end
channel b plain
    r/2 A2/1+1+1 |   # a note too long for a row time
    A3/4 |
end
)");
    ASSERT_EQ(Compile(folder_.Path() + "/score.song", folder_.Path() + "/score.vlj"), 0);
    ASSERT_EQ(music::LoadSong("score.vlj"), 1);
    int loopTick = 0;
    const std::vector<KeyEvent> events = PlayToLoop(1000, loopTick);
    // F-numbers with block: C4 is code C at block 3, A2 block 2, C#5 block 5.
    const int c4 = (3 << 2 | 2) << 8 | 0xAE, d4 = (4 << 2 | 1) << 8 | 0x81,
              e4 = (4 << 2 | 1) << 8 | 0xB0, g4 = (4 << 2 | 2) << 8 | 0x02,
              a4 = (4 << 2 | 2) << 8 | 0x41, cs5 = (5 << 2 | 1) << 8 | 0x6B,
              a2 = (2 << 2 | 2) << 8 | 0x41, a3 = (3 << 2 | 2) << 8 | 0x41;
    // clang-format off
    const std::vector<KeyEvent> expected = {
        {0, 0, true, c4},
        {12, 0, false, 0}, {12, 0, true, d4},
        {18, 0, false, 0}, {18, 0, true, e4},
        {24, 1, false, 0}, {24, 1, true, a2},  // a rest ends with a key-off too
        {24, 0, false, 0},                     // the rest
        {36, 0, false, 0}, {36, 0, true, g4},
        {72, 0, false, 0}, {72, 0, true, a4},
        {168, 0, false, 0}, {168, 0, true, cs5},
        {168, 1, false, 0}, {168, 1, true, a3},
        {171, 0, false, 0}, {171, 0, true, cs5},  // struck again
        {174, 0, false, 0},                       // then the rest, to the end
        {180, 0, false, 0},                       // the rest's own key-off
        {180, 1, false, 0},
    };
    // clang-format on
    std::vector<KeyEvent> a, b, wantA, wantB;
    for (const KeyEvent& e : events)
        (e.channel == 0 ? a : b).push_back(e);
    for (const KeyEvent& e : expected)
        (e.channel == 0 ? wantA : wantB).push_back(e);
    EXPECT_EQ(a, wantA);
    EXPECT_EQ(b, wantB);
    EXPECT_EQ(loopTick, 180);
}

TEST_F(SongcTest, EveryBeatLastsTheSameWholeTicks) {
    // Tempo 109 is 10.02 ticks a quarter at the exact tempo: placed by the score, every 46th
    // quarter note would last 11 ticks. Played at 10 ticks a quarter, all 100 last 10.
    std::string score = R"(
piece steady
composer nobody
tempo 109
instrument plain
    modulator level=63
    carrier level=0 sustained=1
end
channel a plain
    ( C4/4 D4 )x50
end
)";
    folder_.Write("steady.song", score);
    ASSERT_EQ(Compile(folder_.Path() + "/steady.song", folder_.Path() + "/steady.vlj"), 0);
    ASSERT_EQ(music::LoadSong("steady.vlj"), 1);
    int loopTick = 0;
    std::vector<int> starts;
    for (const KeyEvent& e : PlayToLoop(2000, loopTick)) {
        if (e.on) {
            starts.push_back(e.tick);
        }
    }
    ASSERT_EQ(starts.size(), 100u);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        EXPECT_EQ(starts[k], 10 * static_cast<int>(k)) << "note " << k;
    }
    EXPECT_EQ(loopTick, 1000);
}

TEST_F(SongcTest, ScoresThatCannotBePlayedAsWrittenAreRefused) {
    const std::string head = R"(
piece test
composer nobody
instrument plain
    modulator level=63
    carrier level=0
end
)";
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"channels of different lengths",
         "tempo 109\nchannel a plain\n C4/4 D4\nend\nchannel b plain\n C4/4\nend\n"},
        // 2.5 ticks: sometimes 2, sometimes 3, never steady.
        {"a sixteenth at 10 ticks a quarter", "tempo 109\nchannel a plain\n C4/16 D4/8.\nend\n"},
        {"a triplet eighth at 10 ticks a quarter",
         "tempo 109\nchannel a plain\n ( C4/12 D4 E4 )x1\nend\n"},
    };
    for (const auto& c : cases) {
        folder_.Write("bad.song", head + c.body);
        EXPECT_NE(Compile(folder_.Path() + "/bad.song", folder_.Path() + "/bad.vlj"), 0) << c.what;
        EXPECT_FALSE(folder_.Exists("bad.vlj")) << c.what;
    }
    // The same notes at 12 ticks a quarter are whole ticks: 3 and 4.
    folder_.Write("good.song",
                  head + "tempo 91\nchannel a plain\n C4/16 D4/8. ( C4/12 D4 E4 )x1\nend\n");
    EXPECT_EQ(Compile(folder_.Path() + "/good.song", folder_.Path() + "/good.vlj"), 0);
}

// The longest stretch, in ticks, during which at most one channel sounds a note.
int LongestLoneVoice(const std::vector<KeyEvent>& events, int channels, int loopTick) {
    std::vector<int> sounding(static_cast<std::size_t>(channels), 0);
    int longest = 0, lonelySince = 0;
    std::size_t e = 0;
    for (int tick = 0; tick <= loopTick; ++tick) {
        for (; e < events.size() && events[e].tick == tick; ++e) {
            sounding[static_cast<std::size_t>(events[e].channel)] = events[e].on ? 1 : 0;
        }
        const int voices = std::accumulate(sounding.begin(), sounding.end(), 0);
        if (voices > 1 || tick == loopTick) {
            longest = std::max(longest, tick - lonelySince);
            lonelySince = tick + 1;
        }
    }
    return longest;
}

TEST_F(SongcTest, ShippedSongsLoopTogetherWithinTheirLengths) {
    // Ticks of an eighth note: 10 ticks a quarter at tempo 109, 12 at 91. Every note starts
    // and ends on that grid, counted from the song's start.
    const int eighthTicks[6] = {0, 5, 5, 6, 6, 6};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("song " + std::to_string(n));
        const std::string name = "tsl2_" + std::to_string(n) + ".vlj";
        folder_.Write(name, "");
        std::system(("cp '" + std::string(TESSAL_DATA_DIR) + "/" + name + "' '" + folder_.Path() +
                     "/" + name + "'")
                        .c_str());
        ASSERT_EQ(music::LoadSong(name), 1);
        const int channels = music::state.ChannelCount;
        EXPECT_GE(channels, 3);
        EXPECT_LE(channels, 6);
        int loopTick = 0;
        bool wrapped = false;
        const std::vector<KeyEvent> events =
            PlayToLoop(static_cast<int>(200 / kTickSeconds), loopTick, &wrapped);
        EXPECT_FALSE(wrapped);
        const double seconds = loopTick * kTickSeconds;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 180.0);
        // Every channel plays, and each is still sounding its last note or rest when the loop
        // comes: its last key-on or key-off lies in the last few seconds.
        std::map<int, int> lastEvent, notes;
        for (const KeyEvent& e : events) {
            lastEvent[e.channel] = e.tick;
            notes[e.channel] += e.on ? 1 : 0;
        }
        for (int ch = 0; ch < channels; ++ch) {
            EXPECT_GT(notes[ch], 20) << "channel " << ch;
            EXPECT_GT(lastEvent[ch], loopTick - static_cast<int>(6 / kTickSeconds))
                << "channel " << ch;
        }
        int offGrid = 0;
        for (const KeyEvent& e : events) {
            offGrid += e.tick % eighthTicks[n] != 0 ? 1 : 0;
        }
        EXPECT_EQ(offGrid, 0) << "key-ons and key-offs off the grid of " << eighthTicks[n]
                              << " ticks";
        EXPECT_EQ(loopTick % eighthTicks[n], 0);
        // Never more than 4 s of a single voice alone.
        EXPECT_LE(LongestLoneVoice(events, channels, loopTick) * kTickSeconds, 4.0);
    }
}

}  // namespace
