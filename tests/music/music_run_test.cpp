// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game under the runner: the chip is reset first, and the title song plays.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace {

struct LoggedWrite {
    double time;
    int reg;
    int value;
};

std::vector<LoggedWrite> ReadLog(const std::string& path) {
    std::vector<LoggedWrite> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        LoggedWrite w{};
        fields >> w.time >> std::hex >> w.reg >> w.value;
        out.push_back(w);
    }
    return out;
}

TEST(MusicRunTest, StartUpResetsTheChipThenTheTitleSongKeysNotesOn) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    ASSERT_EQ(testing_support::RunReplay(folder.Path(), "--opl-log opl.txt", "wait 6\n"), 100);
    const std::vector<LoggedWrite> log = ReadLog(folder.Path() + "/opl.txt");
    ASSERT_GE(log.size(), 245u);
    for (int i = 0; i < 245; ++i) {
        ASSERT_EQ(log[static_cast<std::size_t>(i)].reg, i + 1) << "write " << i;
        ASSERT_EQ(log[static_cast<std::size_t>(i)].value, 0) << "write " << i;
    }
    // Key-ons (bit 5 of 0xB0..0xB8) on more than one channel, at more than one moment.
    std::vector<int> channels;
    std::vector<double> times;
    for (const LoggedWrite& w : log) {
        if (w.reg >= 0xB0 && w.reg <= 0xB8 && (w.value & 0x20) != 0) {
            channels.push_back(w.reg - 0xB0);
            times.push_back(w.time);
        }
    }
    ASSERT_GT(times.size(), 10u);
    EXPECT_NE(std::count(channels.begin(), channels.end(), channels.front()),
              static_cast<long>(channels.size()));
    EXPECT_GT(times.back() - times.front(), 3.0);
}

}  // namespace
