// SPDX-License-Identifier: GPL-3.0-or-later
// The fast generate against libadplug's own, sample for sample: every shipped song as the game
// plays it, and a long random stream of writes to every register (rhythm mode, the CSM bit,
// the waveforms, vibrato and tremolo depth, key storms) that ends on the second bank, where
// the library takes over. After every block both chips must also hold the very same state.
#include "platform/opl/fast_opl2.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/opl_log.hpp"
#include "support/test_machine.hpp"

namespace {

using platform::FastOpl2;

constexpr int kRate = FastOpl2::kSampleRate;

struct Write {
    long sample;  // the write comes before this sample
    int reg, value;
};

// Every field of the chip's state that a sample can depend on or change; pointers as where
// they point inside the chip, so that two chips can be compared.
std::vector<long long> State(const opl3_chip& c) {
    const auto at = [&c](const void* p) {
        return static_cast<long long>(static_cast<const char*>(p) -
                                      reinterpret_cast<const char*>(&c));
    };
    std::vector<long long> v;
    for (const opl3_slot& s : c.slot) {
        v.insert(v.end(),
                 {s.out,      s.fbmod,   at(s.mod),  s.prout,    s.eg_rout, s.eg_out,   s.eg_inc,
                  s.eg_gen,   s.eg_rate, s.eg_ksl,   at(s.trem), s.reg_vib, s.reg_type, s.reg_ksr,
                  s.reg_mult, s.reg_ksl, s.reg_tl,   s.reg_ar,   s.reg_dr,  s.reg_sl,   s.reg_rr,
                  s.reg_wf,   s.key,     s.pg_phase, s.timer});
    }
    for (const opl3_channel& ch : c.channel) {
        v.insert(v.end(), {at(ch.out[0]), at(ch.out[1]), at(ch.out[2]), at(ch.out[3]), ch.chtype,
                           ch.f_num, ch.block, ch.fb, ch.con, ch.alg, ch.ksv, ch.cha, ch.chb});
    }
    v.insert(v.end(), {c.timer, c.newm, c.nts, c.rhy, c.vibpos, c.vibshift, c.tremolo, c.tremolopos,
                       c.tremoloshift, c.noise, c.zeromod, c.mixbuff[0], c.mixbuff[1],
                       static_cast<long long>(c.writebuf_samplecnt)});
    return v;
}

struct Tally {
    long samples = 0, silentSlotSamples = 0, soundingSamples = 0;
};

// Plays the writes on the fast generate and on the library's own, one block between two
// writes at a time; the first sample or state that differs fails the test.
Tally Compare(const std::vector<Write>& writes, long endSample) {
    FastOpl2 fast;
    auto reference = std::make_unique<opl3_chip>();
    OPL3_Reset(reference.get(), kRate);
    Tally tally;
    std::vector<int32_t> mix;
    long now = 0;
    std::size_t next = 0;
    while (now < endSample) {
        while (next < writes.size() && writes[next].sample <= now) {
            fast.Write(writes[next].reg, writes[next].value);
            OPL3_WriteReg(reference.get(), static_cast<Bit16u>(writes[next].reg),
                          static_cast<Bit8u>(writes[next].value));
            ++next;
        }
        const long until =
            next < writes.size() ? std::min(writes[next].sample, endSample) : endSample;
        const int n = static_cast<int>(until - now);
        if (n == 0) {
            continue;
        }
        for (int s = 0; s < 18; ++s) {
            tally.silentSlotSamples += reference->slot[s].eg_gen == 0 ? n : 0;
        }
        mix.assign(static_cast<std::size_t>(n), 0);
        fast.Generate(mix.data(), n);
        for (int i = 0; i < n; ++i) {
            Bit16s frame[2];
            OPL3_Generate(reference.get(), frame);
            if (mix[static_cast<std::size_t>(i)] != reference->mixbuff[0]) {
                ADD_FAILURE() << "sample " << now + i << " (after write " << next
                              << "): " << mix[static_cast<std::size_t>(i)]
                              << " where the library makes " << reference->mixbuff[0];
                return tally;
            }
            tally.soundingSamples += reference->mixbuff[0] > 16 || reference->mixbuff[0] < -16;
        }
        const std::vector<long long> want = State(*reference), got = State(fast.Chip());
        for (std::size_t k = 0; k < want.size(); ++k) {
            if (got[k] != want[k]) {
                ADD_FAILURE() << "state field " << k << " after sample " << until - 1 << " (write "
                              << next << "): " << got[k] << " where the library has " << want[k];
                return tally;
            }
        }
        tally.samples += n;
        now = until;
    }
    return tally;
}

// A round of shipped song n as the title song, as the runner logs the game's writes.
std::vector<Write> SongWrites(int n, int seconds) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    folder.Write("tsl2_1.vlj", folder.Read("tsl2_" + std::to_string(n) + ".vlj"));
    EXPECT_EQ(testing_support::RunReplay(folder.Path(), "--opl-log opl.txt",
                                         "wait " + std::to_string(seconds) + "\n"),
              100);
    std::vector<Write> writes;
    for (const testing_support::LoggedOplWrite& w :
         testing_support::ReadOplLog(folder.Path() + "/opl.txt")) {
        writes.push_back({static_cast<long>(w.seconds * kRate), w.reg, w.value});
    }
    return writes;
}

class FastOpl2SongTest : public testing::TestWithParam<int> {};

TEST_P(FastOpl2SongTest, EverySampleOfTheSongIsTheLibrarys) {
    const int n = GetParam();
    const int seconds[6] = {0, 79, 108, 129, 132, 70};  // a round of each song
    const std::vector<Write> writes = SongWrites(n, seconds[n]);
    ASSERT_GT(writes.size(), 1000u);
    const Tally t = Compare(writes, static_cast<long>(seconds[n]) * kRate);
    EXPECT_EQ(t.samples, static_cast<long>(seconds[n]) * kRate);
    EXPECT_GT(t.soundingSamples, t.samples / 2) << "the song was playing";
}

INSTANTIATE_TEST_SUITE_P(Songs, FastOpl2SongTest, testing::Values(1, 2, 3, 4, 5));

// A register write drawn at random: an operator's or a channel's register (now and then one
// the chip does not have), the rhythm and depth register, the note-select and CSM register,
// the test register, timers; a burst of key-offs with fast releases now and then, so that
// slots fall silent; gaps from none to 60 ms.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed) : random_(seed) {}

    std::vector<Write> Make(int count) {
        std::vector<Write> writes;
        long sample = 0;
        while (static_cast<int>(writes.size()) < count) {
            const uint32_t kind = Draw(100);
            const int value = static_cast<int>(Draw(256));
            int reg = 0;
            if (kind < 40) {
                static constexpr int kGroups[] = {0x20, 0x40, 0x60, 0x80, 0xE0};
                reg = kGroups[Draw(5)] + static_cast<int>(Draw(0x18));
            } else if (kind < 70) {
                reg = (Draw(2) != 0 ? 0xA0 : 0xB0) + static_cast<int>(Draw(9));
            } else if (kind < 78) {
                reg = 0xC0 + static_cast<int>(Draw(9));
            } else if (kind < 84) {
                // Rhythm mode a quarter of the time, any depths and drums.
                reg = 0xBD;
                writes.push_back({sample, reg, Draw(4) == 0 ? value | 0x20 : value & ~0x20});
                continue;
            } else if (kind < 88) {
                reg = 0x08;  // CSM and note select
            } else if (kind < 98) {
                reg = static_cast<int>(Draw(0x100));
            } else {
                // Every key off, with fast releases on some slots.
                for (int ch = 0; ch < 9; ++ch) {
                    writes.push_back({sample, 0xB0 + ch, static_cast<int>(Draw(0x20))});
                }
                for (int k = 0; k < 6; ++k) {
                    const int slot = static_cast<int>(Draw(18));
                    writes.push_back({sample, 0x80 + slot / 6 * 8 + slot % 6,
                                      static_cast<int>(Draw(16)) | 0x0C});
                }
                sample += 500 + static_cast<long>(Draw(2000));
                continue;
            }
            writes.push_back({sample, reg, value});
            const uint32_t gap = Draw(100);
            sample += gap < 60   ? 0
                      : gap < 98 ? static_cast<long>(Draw(48))
                                 : static_cast<long>(Draw(3000));
        }
        return writes;
    }

private:
    uint32_t Draw(uint32_t below) { return random_() % below; }
    std::mt19937 random_;
};

TEST(FastOpl2Test, ARandomStreamOfWritesToEveryRegisterGivesTheLibrarysSamples) {
    RandomStream stream(20270102);
    std::vector<Write> writes = stream.Make(60000);
    // At the end the second bank too: its slots and channels, four-operator mode, the OPL3's
    // waveforms, every other write.
    std::vector<Write> tail = stream.Make(4000);
    for (std::size_t k = 0; k < tail.size(); ++k) {
        tail[k].reg |= static_cast<int>(k & 1) << 8;
    }
    tail.insert(tail.begin(), {{0, 0x105, 1}, {0, 0x104, 0x3F}});
    const long bankOneAt = writes.back().sample + 1000;
    for (Write& w : tail) {
        w.sample += bankOneAt;
    }
    writes.insert(writes.end(), tail.begin(), tail.end());
    const Tally t = Compare(writes, writes.back().sample + kRate / 10);
    EXPECT_GT(t.samples, 2 * kRate);
    EXPECT_GT(t.soundingSamples, t.samples / 4) << "the stream made sound";
    EXPECT_GT(t.silentSlotSamples, 4 * t.samples) << "slots fell silent";
}

TEST(FastOpl2Test, AWriteToTheSecondBankHandsTheChipToTheLibrary) {
    FastOpl2 chip;
    chip.Write(0xBD, 0x20);  // rhythm mode: still the fast generate's chip
    EXPECT_FALSE(chip.HandedOver());
    chip.Write(0x1A0, 0x00);
    EXPECT_TRUE(chip.HandedOver());
    chip.Reset();
    EXPECT_FALSE(chip.HandedOver());
}

}  // namespace
