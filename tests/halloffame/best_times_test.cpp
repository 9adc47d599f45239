// SPDX-License-Identifier: GPL-3.0-or-later
// The best-times file: its layout, reading at start-up, the rewrite (its faults are the
// writers' fault test, tests/soak).
#include "halloffame/best_times.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/byte_reader.hpp"
#include "support/test_machine.hpp"

namespace {

using halloffame::best;
using testing_support::GameFolder;

// Checks how the best-times table in memory and the 400 bytes of ptimes.vl! map onto each other,
// through the encoder, the decoder and the two file functions. Both sides share the global table
// `best`, so a test that must prove a value came from the file clears `best` before reading. A
// record is five bytes, a little-endian 16-bit time and then three initials, and entry k starts at
// offset (k - 1) * 5.
class BestTimesTest : public testing_support::MachineTest {};

// 400 bytes in which every byte differs from its neighbours, times negative ones included.
std::string PatternFile() {
    // The step of 37 is odd, so the values run through all 256 bytes before repeating. The first
    // two are 11 (0x0B) and 48 (0x30), which the round-trip test reads as the time 0x300B.
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
        bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    }
    return bytes;
}

// Index 59 gives offset 58 * 5 = 290. The five bytes before it belong to entry 58, which the test
// leaves alone and expects to be zero.
TEST_F(BestTimesTest, EntryOfPicture2Size450Place4LiesAtOffset290) {
    EXPECT_EQ(halloffame::BestTimesIndex(2, 3, 4), 59);
    best.Times[59] = -2;  // 0xFFFE
    best.BestInitials[59][0] = 'X';
    best.BestInitials[59][1] = 'Y';
    best.BestInitials[59][2] = 'Z';
    const std::string bytes = halloffame::EncodeBestTimes();
    ASSERT_EQ(bytes.size(), 400u);
    EXPECT_EQ(bytes.substr(290, 5), std::string("\xFE\xFFXYZ"));
    EXPECT_EQ(bytes.substr(285, 5), std::string(5, '\0'));
}

TEST_F(BestTimesTest, FileComesBackByteForByte) {
    GameFolder folder;
    const std::string original = PatternFile();
    folder.Write("ptimes.vl!", original);
    halloffame::ReadBestTimes();
    EXPECT_EQ(best.Times[1], static_cast<int16_t>(0x300B));  // bytes 0B 30
    ASSERT_TRUE(halloffame::WriteBestTimes());
    EXPECT_EQ(folder.Read("ptimes.vl!"), original);
}

// Entry 80 is the last one, at offset 79 * 5 = 395, and 32767 is 0x7FFF, stored low byte first.
TEST_F(BestTimesTest, MissingFileIsCreatedEmptyAndLaterWrittenAs400Bytes) {
    GameFolder folder;
    halloffame::ReadBestTimes();
    ASSERT_TRUE(folder.Exists("ptimes.vl!"));
    EXPECT_EQ(folder.Read("ptimes.vl!"), "");
    for (int k = 1; k <= 80; ++k) {
        EXPECT_EQ(best.Times[k], 0);
        EXPECT_EQ(std::string(best.BestInitials[k], 3), std::string(3, '\0'));
    }
    best.Times[80] = 32767;
    ASSERT_TRUE(halloffame::WriteBestTimes());
    const std::string bytes = folder.Read("ptimes.vl!");
    ASSERT_EQ(bytes.size(), 400u);
    EXPECT_EQ(bytes.substr(395, 2), "\xFF\x7F");
    // Without this the final check would pass on the value still in memory.
    best = {};
    halloffame::ReadBestTimes();
    EXPECT_EQ(best.Times[80], 32767);
}

// The literal is split because A to F are hex digits and would be taken into the escape before
// them. The length 11 is given because the text contains zero bytes.
TEST_F(BestTimesTest, ShortFileLeavesTheEntriesBeyondItsEnd) {
    // Two records and the start of a third, cut at each length: a time or initials cut off by
    // the end keep what they held.
    const std::string file("\x05\x00"
                           "ABC"
                           "\x07\x00"
                           "DEF"
                           "\x09",
                           11);
    // Seven bytes complete the second time, ten complete its initials. Lengths 6, 9 and 11 stop
    // inside a field, which must then stay whole as it was rather than be half replaced.
    struct Case {
        std::size_t bytes;
        int16_t time2;
        const char* initials2;
        int16_t time3;
    } cases[] = {{5, 88, "old", 99}, {6, 88, "old", 99}, {7, 7, "old", 99},
                 {9, 7, "old", 99},  {10, 7, "DEF", 99}, {11, 7, "DEF", 99}};
    for (const Case& c : cases) {
        best = {};
        best.Times[2] = 88;
        std::copy_n("old", 3, best.BestInitials[2]);
        best.Times[3] = 99;
        halloffame::DecodeBestTimes(common::AsBytes(file.substr(0, c.bytes)));
        EXPECT_EQ(best.Times[1], 5) << c.bytes;
        EXPECT_EQ(std::string(best.BestInitials[1], 3), "ABC") << c.bytes;
        EXPECT_EQ(best.Times[2], c.time2) << c.bytes;
        EXPECT_EQ(std::string(best.BestInitials[2], 3), c.initials2) << c.bytes;
        EXPECT_EQ(best.Times[3], c.time3) << c.bytes;
    }
    // And so through the file.
    GameFolder folder;
    folder.Write("ptimes.vl!", file.substr(0, 7));
    best = {};
    best.Times[3] = 99;
    halloffame::ReadBestTimes();
    EXPECT_EQ(best.Times[2], 7);
    EXPECT_EQ(std::string(best.BestInitials[2], 3), std::string(3, '\0'));
    EXPECT_EQ(best.Times[3], 99);
}

// The rewrite is the table and nothing past it; a file larger than any best-times file is
// refused unread and kept as it is.
TEST_F(BestTimesTest, TheRewriteIsExactlyTheTable) {
    GameFolder folder;
    folder.Write("ptimes.vl!", PatternFile() + "tail of the file");
    halloffame::ReadBestTimes();
    best.Times[1] = 42;
    ASSERT_TRUE(halloffame::WriteBestTimes());
    const std::string bytes = folder.Read("ptimes.vl!");
    ASSERT_EQ(bytes.size(), 400u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x2A\x00", 2));
    EXPECT_EQ(bytes.substr(2), PatternFile().substr(2));

    testing_support::ResetEverything();
    const std::string huge = PatternFile() + std::string(halloffame::kBestTimesFileBound, 'x');
    folder.Write("ptimes.vl!", huge);
    halloffame::ReadBestTimes();
    EXPECT_TRUE(best.ReadFailed);
    EXPECT_FALSE(halloffame::WriteBestTimes());
    EXPECT_EQ(folder.Read("ptimes.vl!"), huge);
}

TEST_F(BestTimesTest, FileUnreadableAtStartUpIsNeverOverwritten) {
    GameFolder folder;
    // A directory under the file's name makes reading fail even for a user whom file permissions
    // would not stop.
    std::filesystem::create_directory("ptimes.vl!");
    halloffame::ReadBestTimes();
    EXPECT_TRUE(best.ReadFailed);
    EXPECT_FALSE(halloffame::WriteBestTimes());
    EXPECT_TRUE(std::filesystem::is_directory("ptimes.vl!"));
}

}  // namespace
