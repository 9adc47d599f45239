// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game under the runner: the chip is reset first, the title song plays, and the
// sound ends in silence however the game ends.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "loudness.hpp"
#include "platform/platform.hpp"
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

loudness::Wav ReadSound(const std::string& path) {
    loudness::Wav wav;
    std::string error;
    EXPECT_TRUE(loudness::ReadWav(path, wav, error)) << error;
    return wav;
}

double PeakBetween(const loudness::Wav& wav, double from, double to) {
    const auto a = static_cast<std::size_t>(from * wav.rate);
    const auto b = std::min(wav.samples.size(), static_cast<std::size_t>(to * wav.rate));
    return a < b ? loudness::PeakDbfs(wav.samples.data() + a, b - a) : -1000.0;
}

TEST(MusicRunTest, SoundThatStopsMidNoteFadesToSilence) {
    // The run ends while the title song plays, as a window closed mid-note.
    testing_support::GameFolder folder;
    folder.CopyAllData();
    ASSERT_EQ(testing_support::RunReplay(folder.Path(), "--wav out.wav", "wait 8\n"), 100);
    const loudness::Wav wav = ReadSound(folder.Path() + "/out.wav");
    const double end = 8.0;  // and a few calls' worth
    const double length = static_cast<double>(wav.samples.size()) / wav.rate;
    EXPECT_GT(PeakBetween(wav, end - 0.5, end), -30.0) << "the song was sounding";
    EXPECT_LE(length - end, 0.020) << "silent within 20 ms";
    const std::size_t tail = wav.rate / 500;
    ASSERT_GT(wav.samples.size(), tail);
    EXPECT_LT(loudness::PeakDbfs(wav.samples.data() + wav.samples.size() - tail, tail), -60.0)
        << "the last 2 ms";
}

TEST(MusicRunTest, AfterTheFarewellsResetTheSoundIsSilentWithinASecond) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    ASSERT_EQ(testing_support::RunReplay(folder.Path(), "--wav out.wav --opl-log opl.txt",
                                         "wait 8\nkey Esc\nwait 4\n"),
              100);
    // The last reset of the chip: 245 writes of 0 to registers 1..245.
    const std::vector<LoggedWrite> log = ReadLog(folder.Path() + "/opl.txt");
    double reset = -1;
    for (std::size_t i = 0; i + 245 <= log.size(); ++i) {
        if (log[i].reg == 1 && log[i + 244].reg == 245 && log[i + 244].value == 0) {
            reset = log[i].time;
        }
    }
    ASSERT_GT(reset, 8.0) << "the quit path resets the chip";
    const loudness::Wav wav = ReadSound(folder.Path() + "/out.wav");
    EXPECT_GT(PeakBetween(wav, reset - 0.5, reset), -30.0) << "the song was sounding";
    EXPECT_LT(PeakBetween(wav, reset + 1.0, 12.0), -60.0);
}

// Each shipped song played as the title song, one round of it, as the player hears it: the
// output stage's loudness, true peak and loudness range (EBU R128), and every note started
// on the song's grid of clock ticks.
class ShippedSongTest : public testing::TestWithParam<int> {};

TEST_P(ShippedSongTest, PlaysAtTheGameLoudnessOnItsGridOfTicks) {
    const int n = GetParam();
    // Clock ticks of an eighth note: 10 a quarter at tempo 109, 12 at 91; and the seconds
    // of a round, a little more than each song lasts before its loop.
    const int eighthTicks[6] = {0, 5, 5, 6, 6, 6};
    const int seconds[6] = {0, 79, 108, 129, 132, 70};
    testing_support::GameFolder folder;
    folder.CopyAllData();
    folder.Write("tsl2_1.vlj", folder.Read("tsl2_" + std::to_string(n) + ".vlj"));
    ASSERT_EQ(testing_support::RunReplay(folder.Path(), "--wav out.wav --opl-log opl.txt",
                                         "wait " + std::to_string(seconds[n]) + "\n"),
              100);
    const loudness::Wav wav = ReadSound(folder.Path() + "/out.wav");
    const loudness::Figures f = loudness::Measure(wav.samples.data(), wav.samples.size(), wav.rate);
    EXPECT_NEAR(f.integrated, -23.0, 1.5);
    EXPECT_LE(f.truePeak, -1.0);
    EXPECT_LE(f.range, 4.0);

    // Key-ons, each on its channel's grid counted from the song's first note.
    double first = -1;
    int keyOns = 0, offGrid = 0;
    for (const LoggedWrite& w : ReadLog(folder.Path() + "/opl.txt")) {
        if (w.reg < 0xB0 || w.reg > 0xB8 || (w.value & 0x20) == 0) {
            continue;
        }
        if (first < 0) {
            first = w.time;
        }
        const double ticks = (w.time - first) / platform::kTickSeconds;
        const long whole = std::lround(ticks);
        offGrid +=
            std::fabs(ticks - static_cast<double>(whole)) > 0.05 || whole % eighthTicks[n] != 0;
        ++keyOns;
    }
    EXPECT_GT(keyOns, 250);
    EXPECT_EQ(offGrid, 0) << "of " << keyOns << " key-ons";
}

INSTANTIATE_TEST_SUITE_P(Songs, ShippedSongTest, testing::Values(1, 2, 3, 4, 5));

}  // namespace
