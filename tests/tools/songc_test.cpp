// SPDX-License-Identifier: GPL-3.0-or-later
// The song compiler against the sequencer: a score compiled by songc and played by
// MusicTick sounds each note at the tick the score puts it, for as long as the score says;
// the shipped songs reach their loop together, within their stated lengths.
#include <cmath>
#include <cstdlib>
#include <map>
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
    const std::string command = std::string("'") + TESSAL_SONGC + "' '" + source + "' '" + out +
                                "' 2>/dev/null";
    return std::system(command.c_str());
}

class SongcTest : public testing_support::MachineTest {
protected:
    testing_support::GameFolder folder_;
};

TEST_F(SongcTest, ScoreIsPlayedAsWritten) {
    // At tempo 109 a quarter note is 10 ticks.
    folder_.Write("score.song", R"(
piece test score
composer nobody
tempo 109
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
    // Sixteenths are 2.5 ticks: their ends go to the nearest tick of the score (143, 145).
    const std::vector<KeyEvent> expected = {
        {0, 0, true, c4},
        {10, 0, false, 0}, {10, 0, true, d4},
        {15, 0, false, 0}, {15, 0, true, e4},
        {20, 1, false, 0}, {20, 1, true, a2},  // a rest ends with a key-off too
        {20, 0, false, 0},                     // the rest
        {30, 0, false, 0}, {30, 0, true, g4},
        {60, 0, false, 0}, {60, 0, true, a4},
        {140, 0, false, 0}, {140, 0, true, cs5},
        {140, 1, false, 0}, {140, 1, true, a3},
        {143, 0, false, 0}, {143, 0, true, cs5},  // struck again
        {145, 0, false, 0},                       // then the rest, to the end
        {150, 0, false, 0},                       // the rest's own key-off
        {150, 1, false, 0},
    };
    std::vector<KeyEvent> a, b, wantA, wantB;
    for (const KeyEvent& e : events) (e.channel == 0 ? a : b).push_back(e);
    for (const KeyEvent& e : expected) (e.channel == 0 ? wantA : wantB).push_back(e);
    EXPECT_EQ(a, wantA);
    EXPECT_EQ(b, wantB);
    EXPECT_EQ(loopTick, 150);
}

TEST_F(SongcTest, ChannelsOfDifferentLengthsAreRefused) {
    folder_.Write("bad.song", R"(
piece test
composer nobody
tempo 109
instrument plain
    modulator level=63
    carrier level=0
end
channel a plain
    C4/4 D4
end
channel b plain
    C4/4
end
)");
    EXPECT_NE(Compile(folder_.Path() + "/bad.song", folder_.Path() + "/bad.vlj"), 0);
    EXPECT_FALSE(folder_.Exists("bad.vlj"));
}

TEST_F(SongcTest, ShippedSongsLoopTogetherWithinTheirLengths) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("song " + std::to_string(n));
        const std::string name = "tsl2_" + std::to_string(n) + ".vlj";
        folder_.Write(name, "");
        std::system(("cp '" + std::string(TESSAL_DATA_DIR) + "/" + name + "' '" + folder_.Path() +
                     "/" + name + "'").c_str());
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
            EXPECT_GT(lastEvent[ch], loopTick - static_cast<int>(6 / kTickSeconds)) << "channel " << ch;
        }
    }
}

}  // namespace
