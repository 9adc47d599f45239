// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound when its device goes away and comes back, on a device the test plays as
// SDL's audio thread would, block by block on a clock of its own.
#include "platform/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform::sdl {
namespace {

constexpr int kRate = 49716;
constexpr int kBlock = 1024;
constexpr uint32_t kOurs = 7;

class TestDevice final : public AudioDevice {
public:
    bool present = true;  // whether a device is there to open
    int tries = 0;        // calls of Open
    double clock = 100;   // the device's clock, which the game's follows here

    bool Open(Fill fill, std::string& why) override {
        ++tries;
        if (!present) {
            why = "no device";
            return false;
        }
        fill_ = fill;
        return true;
    }
    void Close() override { fill_ = nullptr; }
    bool Is(uint32_t which) const override { return fill_ != nullptr && which == kOurs; }
    double Seconds() const override { return clock; }
    bool IsOpen() const { return fill_ != nullptr; }

    // The next `seconds` of sound, as the device asks for it.
    std::vector<float> Play(double seconds) {
        std::vector<float> out;
        while (out.size() < static_cast<std::size_t>(seconds * kRate)) {
            float block[kBlock];
            fill_(block, kBlock);
            out.insert(out.end(), block, block + kBlock);
            clock += static_cast<double>(kBlock) / kRate;
        }
        return out;
    }

private:
    Fill fill_ = nullptr;
};

// Two notes on channel 0, a plain sine: about 388 Hz and 583 Hz.
constexpr int kLow = 0x200, kHigh = 0x300;

class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { UseAudioDevice(&device_); }
    void TearDown() override {
        AudioClose();
        UseAudioDevice(nullptr);
    }

    // A write the game makes at `at` on its clock; by default its clock is the device's.
    void Write(int reg, int value, double at = -1) {
        AudioWrite(reg, value, at < 0 ? device_.clock : at);
    }
    // A sine: the carrier at full level, the modulator silent, a quick attack and release.
    void Voice() {
        constexpr int kVoice[][2] = {{0x20, 0x01}, {0x23, 0x21}, {0x40, 0x3F},
                                     {0x43, 0x00}, {0x60, 0xF0}, {0x63, 0xF0},
                                     {0x80, 0x0F}, {0x83, 0x0F}, {0xC0, 0x00}};
        for (const auto& [reg, value] : kVoice) {
            Write(reg, value);
        }
    }
    void Key(int number, bool on, double at = -1) {
        Write(0xA0, number & 0xFF, at);
        Write(0xB0, (on ? 0x20 : 0) | (4 << 2) | (number >> 8), at);
    }

    TestDevice device_;
};

double Peak(const std::vector<float>& s, double from, double to) {
    double peak = 0;
    for (auto i = static_cast<std::size_t>(from * kRate);
         i < std::min(s.size(), static_cast<std::size_t>(to * kRate)); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
    }
    return peak;
}

// The largest step from one sample to the next in (from, to) seconds: a click is a step far
// larger than a note's own.
double LargestStep(const std::vector<float>& s, double from, double to) {
    double step = 0;
    for (auto i = static_cast<std::size_t>(from * kRate) + 1;
         i < std::min(s.size(), static_cast<std::size_t>(to * kRate)); ++i) {
        step = std::max(step, static_cast<double>(std::fabs(s[i] - s[i - 1])));
    }
    return step;
}

// The pitch of the last 0.1 s, in Hz, from its sign changes.
double Pitch(const std::vector<float>& s) {
    const std::size_t from = s.size() - kRate / 10;
    int changes = 0;
    for (std::size_t i = from + 1; i < s.size(); ++i) {
        changes += (s[i - 1] < 0) != (s[i] < 0);
    }
    return changes / 2.0 / (static_cast<double>(s.size() - from) / kRate);
}

// The device goes while the low note sounds; the game plays on for 6 s, the low note keyed off
// and on many times and at last off, the high one on. The device is looked for every 2 s, and
// once it is back the high note sounds alone, a latency after the game's moment: nothing the
// game wrote without a device is played, late or in a burst.
TEST_F(SoundDeviceTest, ALostDeviceIsLookedForEvery2sAndPlaysOnFromTheGamesRegisters) {
    ASSERT_TRUE(AudioOpen());
    Voice();
    Key(kLow, true);
    const std::vector<float> before = device_.Play(0.3);
    EXPECT_GT(Peak(before, 0.1, 0.3), 0.1);
    EXPECT_NEAR(Pitch(before), 388, 15);

    EXPECT_FALSE(AudioDeviceRemoved(kOurs + 1, device_.clock)) << "another device";
    EXPECT_TRUE(AudioPlaying());
    const double lost = device_.clock;
    ASSERT_TRUE(AudioDeviceRemoved(kOurs, device_.clock));
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_FALSE(AudioPlaying());
    EXPECT_FALSE(AudioDeviceRemoved(kOurs, device_.clock)) << "told of twice, closed once";

    device_.present = false;
    std::vector<double> tries;
    for (int step = 1; step < 24; ++step) {  // every 0.25 s until 5.75 s
        device_.clock = lost + step * 0.25;
        Key(kLow, step % 2 == 1);
        const int triedBefore = device_.tries;
        EXPECT_FALSE(AudioRetry(device_.clock));
        if (device_.tries > triedBefore) {
            tries.push_back(device_.clock - lost);
        }
    }
    EXPECT_EQ(tries, (std::vector<double>{2.0, 4.0}));
    Key(kLow, false);
    Key(kHigh, true);

    device_.present = true;
    device_.clock = lost + 6;
    ASSERT_TRUE(AudioRetry(device_.clock));
    EXPECT_TRUE(device_.IsOpen());
    EXPECT_TRUE(AudioPlaying());
    EXPECT_FALSE(AudioRetry(device_.clock + 2)) << "found: no more looking";
    const std::vector<float> after = device_.Play(0.3);
    EXPECT_LT(Peak(after, 0, 0.035), 1e-4) << "nothing before the latency";
    EXPECT_GT(Peak(after, 0.1, 0.3), 0.1);
    EXPECT_NEAR(Pitch(after), 583, 15) << "the high note alone";

    // The writes that come now play as they come: the note ends.
    Key(kHigh, false);
    EXPECT_LT(Peak(device_.Play(0.3), 0.2, 0.3), 0.01);

    AudioClose();
    EXPECT_FALSE(device_.IsOpen());
    EXPECT_FALSE(AudioRetry(device_.clock + 10)) << "closed: nothing is looked for";
    EXPECT_EQ(device_.tries, 4);
}

// Out of sight the note fades out without a click and the device gets exact silence while the
// game's clock stands still. Seen again 2 s of the device's clock later, the note fades back in
// as it was, and a key-off the game makes 0.2 s on its clock after that ends it 0.2 s (and the
// latency) on: the chip goes on from the game's moment, not from the device's.
TEST_F(SoundDeviceTest, OutOfSightTheSoundRestsAndGoesOnFromTheGamesMoment) {
    ASSERT_TRUE(AudioOpen());
    Voice();
    Key(kLow, true);
    const std::vector<float> before = device_.Play(0.3);
    const double noteStep = LargestStep(before, 0.1, 0.3);
    const double game = device_.clock;
    AudioPause(true, game);
    const std::vector<float> resting = device_.Play(2.0);
    EXPECT_LE(LargestStep(resting, 0, 0.05), noteStep * 1.1) << "the fade: no click";
    EXPECT_EQ(Peak(resting, 0.05, 2.0), 0.0) << "silence while out of sight";

    AudioPause(false, game);
    Key(kLow, false, game + 0.2);
    const std::vector<float> after = device_.Play(0.5);
    EXPECT_LE(LargestStep(after, 0, 0.05), noteStep * 1.1) << "the fade back in: no click";
    EXPECT_GT(Peak(after, 0.05, 0.2), 0.1) << "the note sounds on";
    EXPECT_NEAR(Pitch(std::vector<float>(after.begin(), after.begin() + kRate / 5)), 388, 15);
    EXPECT_LT(Peak(after, 0.35, 0.5), 0.01) << "and ends at the game's moment";
}

}  // namespace
}  // namespace platform::sdl
