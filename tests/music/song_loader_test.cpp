// SPDX-License-Identifier: GPL-3.0-or-later
// The song loader: its four results on small files, the song it builds, the faults it refuses,
// and the random pick of the play screen.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "music/music_state.hpp"
#include "music/song.hpp"
#include "music_test_support.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace {

using testing_support::GameFolder;

// Low byte first, as the loader reads its words. Negative values come out in two's complement: -4
// becomes FC FF.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

const std::string kVersion11 = "\xCD\xCC\x8C\x3F";       // 1.1 in single precision
const std::string kVersionAbove11 = "\xCE\xCC\x8C\x3F";  // the next value above it

// A song file: magic, version, n instruments (word w of channel k is k * 16 + w), the length,
// the switches and the event words.
std::string SongFile(int n, int length, const std::vector<int>& events,
                     const std::string& version = kVersion11, const std::string& magic = "REDavi",
                     const std::vector<int>& enabled = {}) {
    // Nothing here checks the arguments against each other, so the tests can build files with a
    // bad channel count, a bad length, or too few or too many events.
    std::string s = magic + version;
    Put16(s, n);
    for (int k = 1; k <= n; ++k) {
        for (int w = 0; w < 8; ++w) {
            // The value tells where a word came from once it reaches the chip: 36 is 2 * 16 + 4,
            // word 4 of channel 2.
            Put16(s, k * 16 + w);
        }
    }
    Put16(s, length);
    for (int k = 1; k <= n; ++k) {
        Put16(s, enabled.empty() ? 1 : enabled[static_cast<std::size_t>(k - 1)]);
    }
    for (int e : events) {
        Put16(s, e);
    }
    return s;
}

class SongLoaderTest : public testing_support::MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        platform::headless::RecordOplWrites(true);
    }
    // Built with the fixture, before SetUp runs, and kept until the test is over. The tests write
    // songs here and load them by bare name.
    GameFolder folder_;
};

TEST_F(SongLoaderTest, ResultsOfSmallFiles) {
    // The cut-off cases below count bytes in this file: magic 0 to 5, version 6 to 9, channel
    // count 10 and 11, instruments 12 to 43, length 44 and 45, switches 46 to 49, then the events.
    // 14 + 18 * 2 - 1 is 49, which drops the last byte of the switches.
    const std::string good = SongFile(2, 3, {65, 66});
    // The event array takes (channels + 1) * length words, and the limit is the largest signed
    // 16-bit number: 7 channels of 4096 make 8 * 4096 = 32768 and are refused, 6 of 4681 make 7 *
    // 4681 = 32767 and load. Versions that contain zero bytes are built with an explicit length,
    // since a plain literal would end at the first zero.
    struct Case {
        const char* what;
        std::string bytes;
        int16_t result;
    } cases[] = {
        {"empty file", "", -1},
        {"one byte", "R", -1},
        {"two bytes", "RE", -2},
        {"five bytes", "REDav", -2},
        {"magic in lower case", SongFile(2, 3, {}, kVersion11, "redavi"), -2},
        {"foreign magic", SongFile(2, 3, {}, kVersion11, "REDavj"), -2},
        {"version 1.1", good, 1},
        {"version just above 1.1", SongFile(2, 3, {}, kVersionAbove11), -3},
        {"version 2", SongFile(2, 3, {}, std::string("\x00\x00\x00\x40", 4)), -3},
        {"version 0", SongFile(2, 3, {}, std::string(4, '\0')), 1},
        {"version -5", SongFile(2, 3, {}, std::string("\x00\x00\xA0\xC0", 4)), 1},
        {"no event data", SongFile(1, 1, {}), 1},
        // Refused instead of trusted:
        {"ends inside the version", good.substr(0, 8), -2},
        {"ends inside the channel count", good.substr(0, 11), -2},
        {"newer version, then ends", SongFile(2, 3, {}, kVersionAbove11).substr(0, 10), -3},
        {"ends inside the instruments", good.substr(0, 30), -2},
        {"ends inside the switches", good.substr(0, 14 + 18 * 2 - 1), -2},
        {"no channels", SongFile(0, 3, {}), -2},
        {"ten channels", SongFile(10, 3, {}), -2},
        {"nine channels", SongFile(9, 3, {}), 1},
        {"song length 0", SongFile(2, 0, {}), -2},
        {"negative song length", SongFile(2, -4, {}), -2},
        {"event array of 32768 words", SongFile(7, 4096, {}), -2},
        {"event array of 32767 words", SongFile(6, 4681, {}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(music::LoadSongBytes(common::AsBytes(c.bytes)), c.result) << c.what;
    }
    folder_.Write("song.vlj", good);
    EXPECT_EQ(music::LoadSong("song.vlj"), 1);
    // A missing file gives the same result as an empty one.
    EXPECT_EQ(music::LoadSong("missing.vlj"), -1);
    EXPECT_FALSE(folder_.Exists("missing.vlj")) << "the existence test created the file";
}

TEST_F(SongLoaderTest, LoadBuildsTheSong) {
    std::vector<int> events;
    for (int i = 1; i <= 250; ++i) {
        events.push_back(1000 + i);
    }
    folder_.Write("song.vlj", SongFile(3, 100, events, kVersion11, "REDavi", {1, 0, -1}));
    // Cleared just before the load, so that the indexes into the writes below count from the
    // loader's first one.
    platform::headless::ClearOplWrites();
    ASSERT_EQ(music::LoadSong("song.vlj"), 1);

    const music::MusicState& s = music::state;
    EXPECT_EQ(s.ChannelCount, 3);
    EXPECT_EQ(s.SongLength, 100);
    ASSERT_EQ(s.SongEvents.size(), 401u);  // elements 1..400
    EXPECT_EQ(s.SongEvents[1], 1001);
    EXPECT_EQ(s.SongEvents[250], 1250);
    // The file holds 250 of the 400 words; the rest of the array has to be filled with zeros.
    for (std::size_t i = 251; i <= 400; ++i) {
        ASSERT_EQ(s.SongEvents[i], 0) << "element " << i;
    }
    ASSERT_EQ(s.ChannelState.size(), 4u);
    // Entry 0 only pads the array so that k can index it. The -1 shows that a switch is stored as
    // read, not turned into 0 or 1.
    const int16_t enabled[4] = {0, 1, 0, -1};
    for (int k = 1; k <= 3; ++k) {
        const music::ChannelRecord& c = s.ChannelState[static_cast<std::size_t>(k)];
        EXPECT_EQ(c.Enabled, enabled[k]);
        EXPECT_EQ(c.Pos, 1);
        EXPECT_EQ(c.Octave, 4);
        EXPECT_EQ(c.RowTime, 0);
        EXPECT_EQ(c.LoopFlag, 0);
        EXPECT_EQ(c.Busy, 0);
    }

    // The reset comes first, then each channel's instrument in channel order.
    const music_testing::Writes w = music_testing::TakeWrites();
    ASSERT_EQ(w.size(), 245u + 3 * 8);
    EXPECT_EQ(w[0], std::make_pair(1, 0));
    EXPECT_EQ(w[244], std::make_pair(245, 0));
    EXPECT_EQ(w[245], std::make_pair(0x20, 16 + 4));  // channel 1, modulator word 4
    EXPECT_EQ(w[246], std::make_pair(0x23, 16 + 0));  // carrier word 0
    // Each instrument is 8 writes, so channel 2 starts 8 after channel 1. Its modulator is slot 1,
    // hence register 0x21, and its word 4 is 36.
    EXPECT_EQ(w[245 + 8], std::make_pair(0x21, 32 + 4));
    EXPECT_EQ(w[245 + 16], std::make_pair(0x22, 48 + 4));
}

TEST_F(SongLoaderTest, RefusedFileKeepsThePreviousSong) {
    folder_.Write("good.vlj", SongFile(2, 3, {65, 66, 67}));
    ASSERT_EQ(music::LoadSong("good.vlj"), 1);
    // A freshly loaded song has Pos 1, so the 5 would be lost if a refused file rebuilt the
    // channel records.
    music::state.ChannelState[1].Pos = 5;
    for (const std::string& bad : {SongFile(2, 3, {}, kVersionAbove11),
                                   SongFile(2, 3, {}, kVersion11, "Redavi"), SongFile(12, 3, {})}) {
        folder_.Write("bad.vlj", bad);
        platform::headless::ClearOplWrites();
        EXPECT_LT(music::LoadSong("bad.vlj"), 0);
        // The chip is reset all the same, and nothing else is written.
        EXPECT_EQ(music_testing::TakeWrites().size(), 245u);
        EXPECT_EQ(music::state.ChannelCount, 2);
        EXPECT_EQ(music::state.SongEvents.size(), 10u);
        EXPECT_EQ(music::state.SongEvents[3], 67);
        EXPECT_EQ(music::state.ChannelState[1].Pos, 5);
    }
}

TEST_F(SongLoaderTest, EventDataBeyondTheArrayAreIgnored) {
    // 2 channels x length 2: an array of 6 words; the file holds 9 and an odd byte.
    std::string bytes = SongFile(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    bytes += '\x05';
    ASSERT_EQ(music::LoadSongBytes(common::AsBytes(bytes)), 1);
    // Words 7, 8 and 9 and the odd byte are dropped without the file being refused. The array has
    // 7 elements, so index 7, read below, is the first beyond it.
    EXPECT_EQ(music::state.SongEvents, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6}));
    // Anything beyond the array reads as 0.
    EXPECT_EQ(music::SongEvent(7), 0);
    EXPECT_EQ(music::SongEvent(30000), 0);
}

TEST_F(SongLoaderTest, TheLastByteOfAnOddFileIsCopiedAsALowByte) {
    std::string bytes = SongFile(1, 4, {0x0102});
    bytes += '\x41';
    ASSERT_EQ(music::LoadSongBytes(common::AsBytes(bytes)), 1);
    EXPECT_EQ(music::state.SongEvents[1], 0x0102);
    // The lone byte becomes 0x0041: dropped it would read 0, and taken as a high byte 0x4100.
    EXPECT_EQ(music::state.SongEvents[2], 0x41);
}

TEST_F(SongLoaderTest, RandomSongIsOneOfTheFiveNamesEvenly) {
    for (int n = 1; n <= 5; ++n) {
        folder_.Write("tsl2_" + std::to_string(n) + ".vlj", SongFile(n, 3, {}));
    }
    // A fixed seed gives the same picks on each run, so the counts below do not vary.
    platform::Randomize(1234.5f);
    int seen[6] = {};
    for (int i = 0; i < 500; ++i) {
        music::StartRandomSong();
        const std::string& name = music::state.SongName;
        ASSERT_EQ(name.size(), 10u) << name;
        // The digit follows the five characters of "tsl2_"; the length check above makes the index
        // valid.
        const int n = name[5] - '0';
        ASSERT_TRUE(name.rfind("tsl2_", 0) == 0 && n >= 1 && n <= 5 && name.substr(6) == ".vlj")
            << name;
        // Song n was written with n channels: the one named is the one loaded.
        ASSERT_EQ(music::state.ChannelCount, n);
        ++seen[n];
    }
    for (int n = 1; n <= 5; ++n) {
        // An even pick gives about 100 of the 500 to each song, with a standard deviation near 9,
        // so 60 leaves more than four deviations of room.
        EXPECT_GT(seen[n], 60) << "song " << n;
    }
}

TEST_F(SongLoaderTest, RandomSongStartsWithAChipResetEvenWhenTheFileIsMissing) {
    platform::headless::ClearOplWrites();
    // The folder is empty here, so whichever name is picked, the load fails; the channel count
    // stays 0 because no song was loaded before.
    music::StartRandomSong();
    // Its own reset, then the loader's.
    EXPECT_EQ(music_testing::TakeWrites().size(), 2 * 245u);
    EXPECT_EQ(music::state.ChannelCount, 0);
}

}  // namespace
