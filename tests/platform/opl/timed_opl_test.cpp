// SPDX-License-Identifier: GPL-3.0-or-later
// The window's sound clock: writes stamped with the game's time start their notes at the
// right sample however the audio thread's blocks fall, on a device whose clock is a little
// fast or slow, and after a stalled block; the audio clock follows the game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/opl/timed_opl.hpp"

namespace {

using platform::OplChip;
using platform::TimedOpl;

constexpr double kRate = OplChip::kSampleRate;
constexpr int kBlock = 1024;
constexpr double kLatency = 0.040;

struct Stamped {
    double seconds;
    int reg, value;
};

// A tone with an instant attack and release on channel 0, then key-on and key-off writes.
std::vector<Stamped> Notes(double start, double spacing, int count) {
    std::vector<Stamped> w = {{start, 0x20, 0x21}, {start, 0x23, 0x21}, {start, 0x40, 0x3F},
                              {start, 0x43, 0x00}, {start, 0x60, 0xF0}, {start, 0x63, 0xF0},
                              {start, 0x80, 0x0F}, {start, 0x83, 0x0F}, {start, 0xA0, 0x41}};
    for (int k = 0; k < count; ++k) {
        const double on = start + 0.5 + spacing * k;
        w.push_back({on, 0xB0, 0x32});
        w.push_back({on + spacing / 2, 0xB0, 0x12});
    }
    return w;
}

// A sound device as the audio thread sees it: its clock runs `rate` times the computer's
// (1.02 plays 2 % fast), each block is asked for at an uneven moment (up to `jitter`
// seconds early or late), and from `stallAt` on everything comes `stall` seconds later,
// as after an audio thread held up while the device starved.
struct Device {
    double rate = 1.0;
    double jitter = 0;
    double stallAt = 1e9;
    double stall = 0;
};

struct Played {
    std::vector<int16_t> samples;
    std::vector<double> blockTimes;  // the computer's time at which each block is heard
    // The computer's time at which a sample is heard.
    double TimeOf(long sample) const {
        const auto block = static_cast<std::size_t>(sample / kBlock);
        return blockTimes[block] + static_cast<double>(sample % kBlock) / kRate / rateOf;
    }
    double rateOf = 1.0;
};

// Plays the writes as the window would: each is queued when the game's clock reaches its
// stamp, and the device asks for block after block.
Played Play(const std::vector<Stamped>& writes, double start, double seconds,
            const Device& device) {
    TimedOpl chip(kLatency);
    Played out;
    out.rateOf = device.rate;
    std::size_t next = 0;
    unsigned seed = 12345;
    for (int block = 0; block * kBlock < seconds * kRate * device.rate; ++block) {
        seed = seed * 1103515245u + 12345u;
        const double wobble = device.jitter * ((seed >> 16) % 2001 / 1000.0 - 1.0);
        double heard = start + block * kBlock / kRate / device.rate;
        if (heard - start >= device.stallAt) {
            heard += device.stall;
        }
        const double now = heard + wobble;
        while (next < writes.size() && writes[next].seconds <= now) {
            chip.Push(writes[next].reg, writes[next].value, writes[next].seconds);
            ++next;
        }
        out.blockTimes.push_back(heard);
        out.samples.resize(out.samples.size() + kBlock);
        chip.Render(out.samples.data() + out.samples.size() - kBlock, kBlock, now);
    }
    return out;
}

// The samples at which the sound starts after a silence.
std::vector<long> Onsets(const std::vector<int16_t>& s) {
    std::vector<long> out;
    long quiet = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(static_cast<int>(s[i])) > 50) {
            if (quiet > 1000) {
                out.push_back(static_cast<long>(i));
            }
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return out;
}

// How late each note of Notes(start, spacing, count) is heard against the time it was made
// plus the latency: one entry a note, in seconds.
std::vector<double> Lateness(const Played& played, double start, double spacing, int count) {
    std::vector<double> out;
    for (long onset : Onsets(played.samples)) {
        const double made = start + 0.5 + spacing * static_cast<double>(out.size());
        out.push_back(played.TimeOf(onset) - (made + kLatency));
    }
    EXPECT_EQ(out.size(), static_cast<std::size_t>(count)) << "a note missing or doubled";
    return out;
}

TEST(TimedOplTest, NotesKeepTheirTimeOnADeviceClockUpToTwoPercentOff) {
    const double spacing = 0.25;
    const int count = 46;  // 11.5 s of notes
    for (double rate : {0.98, 0.99, 1.0, 1.01, 1.02}) {
        Device device;
        device.rate = rate;
        device.jitter = 0.001;
        const std::vector<double> late = Lateness(
            Play(Notes(100.0, spacing, count), 100.0, 12.0, device), 100.0, spacing, count);
        for (std::size_t k = 0; k < late.size(); ++k) {
            EXPECT_NEAR(late[k], 0.0, 0.001) << "device rate " << rate << ", note " << k;
        }
    }
}

TEST(TimedOplTest, NotesStartEvenlyWhateverTheBlocksDo) {
    const double spacing = 0.25;
    const int count = 60;
    const std::vector<Stamped> writes = Notes(100.0, spacing, count);
    // Blocks asked for on time, and up to 2 or 5 ms early or late; a block is 20 ms, so a
    // note played at the start of its block would be up to 20 ms off. The most uneven
    // blocks still show in the first second's notes, while the audio clock learns the
    // device's; from the second second on they do not.
    for (double jitter : {0.0, 0.002, 0.005}) {
        Device device;
        device.jitter = jitter;
        const std::vector<long> on = Onsets(Play(writes, 100.0, 16.0, device).samples);
        ASSERT_EQ(on.size(), static_cast<std::size_t>(count)) << "jitter " << jitter;
        for (std::size_t k = jitter > 0.002 ? 8 : 1; k < on.size(); ++k) {
            EXPECT_NEAR(static_cast<double>(on[k] - on[k - 1]), spacing * kRate, 0.001 * kRate)
                << "jitter " << jitter << ", note " << k;
        }
        // The first note sounds the latency after it was made (blocks start 0.5 s earlier).
        EXPECT_NEAR(on[0] / kRate, 0.5 + kLatency, jitter + 0.001) << "jitter " << jitter;
    }
}

TEST(TimedOplTest, AStalledBlockIsMadeUpWithoutABurst) {
    // 100 ms without a block, 5 s into the music; the device plays on 100 ms later.
    const double spacing = 0.25;
    const int count = 46;
    for (double rate : {0.98, 1.0, 1.02}) {
        Device device;
        device.rate = rate;
        device.jitter = 0.001;
        device.stallAt = 5.0;
        device.stall = 0.100;
        const Played played = Play(Notes(100.0, spacing, count), 100.0, 12.0, device);
        const std::vector<long> on = Onsets(played.samples);
        ASSERT_EQ(on.size(), static_cast<std::size_t>(count)) << "rate " << rate;
        // The notes around the stall keep nearly their spacing: none bunched with the next.
        for (std::size_t k = 1; k < on.size(); ++k) {
            EXPECT_GT(played.TimeOf(on[k]) - played.TimeOf(on[k - 1]), 0.9 * spacing)
                << "rate " << rate << ", note " << k;
        }
        // Four seconds after the stall they are on time again.
        const std::vector<double> late = Lateness(played, 100.0, spacing, count);
        for (std::size_t k = 34; k < late.size(); ++k) {
            EXPECT_NEAR(late[k], 0.0, 0.001) << "rate " << rate << ", note " << k;
        }
    }
}

TEST(TimedOplTest, AudioClockFollowsTheGameWhenTheDeviceRunsSlow) {
    // A device that plays 0.1 % slower than the computer's clock (good ones are within 0.01 %).
    TimedOpl chip(kLatency);
    std::vector<int16_t> block(kBlock);
    double now = 50.0;
    for (int b = 0; b < 3000; ++b) {  // about a minute
        chip.Render(block.data(), kBlock, now);
        now += kBlock / kRate * 1.001;
    }
    EXPECT_NEAR(chip.AudioTime(), now - kLatency, 0.003);
}

TEST(TimedOplTest, LateWritesArePlayedAtOnceInTheirOrder) {
    TimedOpl chip(kLatency);
    std::vector<int16_t> block(kBlock);
    chip.Render(block.data(), kBlock, 10.0);
    // Made long before the block that plays them: the tone, then its key-on, both at the
    // block's start (the key-off of Notes is left out).
    std::vector<Stamped> writes = Notes(0.0, 0.25, 1);
    writes.pop_back();
    for (const Stamped& w : writes) {
        chip.Push(w.reg, w.value, w.seconds + 9.0);
    }
    chip.Render(block.data(), kBlock, 10.0 + kBlock / kRate);
    EXPECT_GT(std::abs(static_cast<int>(block[kBlock / 2])), 50);
}

TEST(TimedOplTest, NotesSoundAfterALongSilence) {
    // Three seconds of silence first (the chip skips the work of a still second), then
    // notes: they start where they would have started anyway.
    Device device;
    device.jitter = 0.002;
    const std::vector<long> onsets =
        Onsets(Play(Notes(100.0 + 3.0, 0.25, 4), 100.0, 5.0, device).samples);
    ASSERT_EQ(onsets.size(), 4u);
    const double firstNote = 3.5 + kLatency;  // after the start of play, in seconds
    EXPECT_NEAR(onsets[0] / kRate, firstNote, 0.002);
    EXPECT_NEAR((onsets[3] - onsets[0]) / kRate, 0.75, 0.001);
}

}  // namespace
