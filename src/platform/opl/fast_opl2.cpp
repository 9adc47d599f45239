// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip's fast generate, on the state of libadplug's Nuked OPL3 chip.
//
// It is written against one version of that chip: libadplug 2.3.3 (Debian's 2.3.3+dfsg), whose
// Nuked OPL3 is 1.7.4. Its samples equal the library's only as long as the library keeps that
// chip's state and its order of work per sample exactly so; another version may move a field
// or a step, and the samples would drift without a sound of complaint. So the version is
// pinned three times over: the build checks the header's version line (CMake), the layout is
// checked here at compile time, and the FM chip's tests render the songs and a long random
// stream of writes with both generates and compare every sample and the state they leave.
#include "platform/opl/fast_opl2.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "platform/opl/nuked_mix.hpp"

namespace platform {
namespace {

// The layout of Nuked OPL3 1.7.4's chip: on a 64-bit desktop, and in 32-bit WebAssembly.
constexpr bool k64 = sizeof(void*) == 8;
static_assert(sizeof(opl3_slot) == (k64 ? 80 : 52) &&
                  offsetof(opl3_slot, pg_phase) == (k64 ? 68 : 44),
              "libadplug's Nuked OPL3 is not version 1.7.4: its slot differs");
static_assert(sizeof(opl3_channel) == (k64 ? 80 : 48) &&
                  offsetof(opl3_channel, cha) == (k64 ? 74 : 42),
              "libadplug's Nuked OPL3 is not version 1.7.4: its channel differs");
static_assert(sizeof(opl3_chip) == (k64 ? 20776 : 19192) &&
                  offsetof(opl3_chip, timer) == (k64 ? 4320 : 2736) &&
                  offsetof(opl3_chip, mixbuff) == (k64 ? 4340 : 2756) &&
                  offsetof(opl3_chip, writebuf_samplecnt) == (k64 ? 4368 : 2784),
              "libadplug's Nuked OPL3 is not version 1.7.4: its chip differs");

constexpr int kOpl2Slots = 18;
constexpr int kOpl2Channels = 9;
// The envelope generator's states, as the chip numbers them.
enum Envelope : uint8_t { kOff, kAttack, kDecay, kSustain, kRelease };
constexpr int kEnvelopeTop = 0x1FF;  // the quietest envelope: silence

// Samples of one chunk at most: the tremolo's levels of a chunk are worked out first, and a
// chunk ends where the vibrato moves on (every 1024 samples), so that each slot's phase
// steps evenly through it.
constexpr int kChunk = 512;
constexpr int kVibratoSamples = 1024;

// The chip's modulator of channel ch; its carrier is 3 slots on.
constexpr uint8_t kModulatorSlot[kOpl2Channels] = {0, 1, 2, 6, 7, 8, 12, 13, 14};

// The frequency multiples, doubled (1/2, 1, 2, .. 10, 10, 12, 12, 15, 15).
constexpr uint8_t kMultiple[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};
// Key scaling of the level: the shift for 0, 3, 1.5 and 6 dB an octave.
constexpr uint8_t kKeyScaleShift[4] = {8, 1, 2, 0};

// The envelope's step patterns over eight samples: rates 4..51 step 0 or 1, rates 52..63
// step 1 or 2 (then doubled and doubled again for the two fastest rate groups).
constexpr uint8_t kSlowSteps[4][8] = {{0, 1, 0, 1, 0, 1, 0, 1},
                                      {0, 1, 0, 1, 1, 1, 0, 1},
                                      {0, 1, 1, 1, 0, 1, 1, 1},
                                      {0, 1, 1, 1, 1, 1, 1, 1}};
constexpr uint8_t kFastSteps[4][8] = {{1, 1, 1, 1, 1, 1, 1, 1},
                                      {2, 2, 1, 1, 1, 1, 1, 1},
                                      {2, 2, 1, 1, 2, 2, 1, 1},
                                      {2, 2, 2, 2, 2, 2, 1, 1}};

// How an envelope rate steps: on the samples whose timer has the low `every` bits clear, by
// steps[(timer >> shift) & 7] << boost.
struct RateStep {
    uint16_t every;
    uint8_t shift, boost;
    const uint8_t* steps;
};

constexpr std::array<RateStep, 64> MakeRateSteps() {
    std::array<RateStep, 64> table{};
    for (int rate = 0; rate < 64; ++rate) {
        const int group = rate >> 2, fine = rate & 3;
        RateStep& r = table[static_cast<std::size_t>(rate)];
        if (group == 0) {
            r = {0, 0, 0, kSlowSteps[0]};  // never reached: a rate of 0 stands still (below)
        } else if (group <= 12) {
            const int shift = 12 - group;
            r = {static_cast<uint16_t>((1 << shift) - 1), static_cast<uint8_t>(shift), 0,
                 kSlowSteps[fine]};
        } else {
            r = {0, 0, static_cast<uint8_t>(group - 13), kFastSteps[fine]};
        }
    }
    return table;
}
constexpr std::array<RateStep, 64> kRateSteps = MakeRateSteps();

// The envelope's step at this rate on the sample with this timer.
inline uint8_t EnvelopeStep(uint8_t rate, uint16_t timer) {
    if (rate < 4) {
        return 0;
    }
    const RateStep& r = kRateSteps[rate];
    if ((timer & r.every) != 0) {
        return 0;
    }
    return static_cast<uint8_t>(r.steps[(timer >> r.shift) & 7] << r.boost);
}

// The chip's two ROMs, from the formulas they were made with (they give every entry exactly):
// each waveform as a log-attenuation per phase (0x1000: silent) with the sign in bit 15, and
// the exponent table, doubled and with its leading bit, indexed by the inverted low byte.
struct Tables {
    uint16_t wave[4][1024];
    uint16_t power[256];
};

Tables MakeTables() {
    Tables t{};
    constexpr double kPi = 3.14159265358979323846;
    uint16_t logSin[256];
    for (int i = 0; i < 256; ++i) {
        logSin[i] =
            static_cast<uint16_t>(std::lround(-std::log2(std::sin((i + 0.5) * kPi / 512)) * 256));
        const long exp = std::lround((std::exp2(i / 256.0) - 1) * 1024);
        t.power[i ^ 0xFF] = static_cast<uint16_t>((exp | 0x400) << 1);
    }
    constexpr uint16_t kSilent = 0x1000, kNegative = 0x8000;
    for (int phase = 0; phase < 1024; ++phase) {
        const bool second = (phase & 0x200) != 0, falling = (phase & 0x100) != 0;
        const uint16_t sine = logSin[falling ? (phase & 0xFF) ^ 0xFF : phase & 0xFF];
        t.wave[0][phase] = static_cast<uint16_t>(sine | (second ? kNegative : 0));  // sine
        t.wave[1][phase] = second ? kSilent : sine;                                 // half sine
        t.wave[2][phase] = sine;                                                    // absolute sine
        t.wave[3][phase] = falling ? kSilent : logSin[phase & 0xFF];                // quarter sine
    }
    return t;
}

const Tables& ChipTables() {
    static const Tables tables = MakeTables();
    return tables;
}

// An operator's output at this phase (0..1023) and envelope.
inline int16_t Operator(const Tables& t, const uint16_t* wave, unsigned phase, int envelope) {
    const uint16_t entry = wave[phase];
    const int level = std::min((entry & 0x7FFF) + (envelope << 3), 0x1FFF);
    const int value = t.power[level & 0xFF] >> (level >> 8);
    return static_cast<int16_t>(value ^ -(entry >> 15));
}

// The envelope rate of a slot for one of its rate registers: key scaling added, 60 at most.
inline uint8_t Rate(const opl3_slot& s, uint8_t reg) {
    if (reg == 0) {
        return 0;
    }
    const int ksv = s.channel->ksv;
    return static_cast<uint8_t>(std::min(reg * 4 + (s.reg_ksr ? ksv : ksv >> 2), 0x3C));
}

// One slot as a block works on it: the state that changes from sample to sample, kept in
// locals and stored back once at the end.
struct Op {
    const opl3_slot& regs;
    uint32_t phaseStep;
    const uint16_t* wave;
    uint32_t phase;
    int16_t out, prout, fbmod, rout, egOut;
    uint8_t gen, rate, step;
    int level;
    bool tremolo;
    bool holds;             // a sustaining envelope
    bool sign;              // the full sine, whose negative half a silent slot shows as -1
    bool stepLate = false;  // the envelope's step of the last sample is still to be worked out
    int quietUntil = 0;     // the next sample whose envelope must be worked out in full
    int feedbackShift;      // 0: no feedback

    Op(const opl3_slot& s, uint32_t phaseSteps, int16_t lvl, bool trem, const Tables& t)
        : regs(s), phaseStep(phaseSteps), wave(t.wave[s.reg_wf & 3]), phase(s.pg_phase), out(s.out),
          prout(s.prout), fbmod(s.fbmod), rout(s.eg_rout), egOut(s.eg_out), gen(s.eg_gen),
          rate(s.eg_rate), step(s.eg_inc), level(lvl), tremolo(trem), holds(s.reg_type != 0),
          sign((s.reg_wf & 3) == 0), feedbackShift(s.channel->fb != 0 ? 9 - s.channel->fb : 0) {}

    void Store(opl3_slot& s) const {
        s.pg_phase = phase;
        s.out = out;
        s.prout = prout;
        s.fbmod = fbmod;
        s.eg_rout = rout;
        s.eg_out = egOut;
        s.eg_gen = gen;
        s.eg_rate = rate;
        s.eg_inc = step;
    }

    // Its outputs as they stand, to see when they no longer change.
    uint64_t Outputs() const {
        return static_cast<uint16_t>(out) |
               static_cast<uint32_t>(static_cast<uint16_t>(prout)) << 16 |
               static_cast<uint64_t>(static_cast<uint16_t>(fbmod)) << 32;
    }

    // The feedback from the last two outputs, and the phase's step.
    void Advance() {
        fbmod = feedbackShift != 0 ? static_cast<int16_t>((prout + out) >> feedbackShift) : 0;
        prout = out;
        phase += phaseStep;
    }

    // The envelope of one sample: its output from the level before, then the generator's step.
    void Envelope(uint16_t timer, uint8_t tremoloLevel) {
        egOut = static_cast<int16_t>(rout + level + (tremolo ? tremoloLevel : 0));
        if (gen == kSustain && holds) {
            stepLate = true;  // a held level has no use for its step but to show it at the end
            return;
        }
        stepLate = false;
        step = EnvelopeStep(rate, timer);
        switch (gen) {
        case kOff: rout = kEnvelopeTop; break;
        case kAttack:
            if (rout == 0) {
                gen = kDecay;
                rate = Rate(regs, regs.reg_dr);
            } else {
                rout = static_cast<int16_t>(rout + (((~rout) * step) >> 3));
                rout = std::max<int16_t>(rout, 0);
            }
            break;
        case kDecay:
            if (rout >= regs.reg_sl << 4) {
                gen = kSustain;
                rate = Rate(regs, regs.reg_rr);
            } else {
                rout = static_cast<int16_t>(rout + step);
            }
            break;
        case kSustain:  // not sustaining: released at once
        case kRelease:
            if (rout >= kEnvelopeTop) {
                gen = kOff;
                rout = kEnvelopeTop;
                rate = Rate(regs, regs.reg_ar);
            } else {
                rout = static_cast<int16_t>(rout + step);
            }
            break;
        default: break;
        }
    }

    // After the envelope of sample i (whose timer is given): the next sample at which it can
    // change, or `count` when it cannot within the block. Between two steps of a slow rate,
    // and while a level is held, the generator only shows its level.
    int NextChange(int i, uint16_t timer, int count) const {
        switch (gen) {
        case kOff: return count;
        case kAttack:
            if (rout == 0) {
                return i + 1;
            }
            break;
        case kDecay:
            if (rout >= regs.reg_sl << 4) {
                return i + 1;
            }
            break;
        case kSustain:
            if (holds) {
                return count;
            }
            [[fallthrough]];
        default:
            if (rout >= kEnvelopeTop) {
                return i + 1;
            }
            break;
        }
        if (rate < 4) {
            return count;  // it never steps
        }
        // The next sample whose timer has the rate's low bits clear.
        const auto next = static_cast<uint16_t>(timer + 1);
        return i + 1 + (static_cast<uint16_t>(0U - next) & kRateSteps[rate].every);
    }

    // Sample i of a slot whose envelope is on.
    int16_t Sample(const Tables& t, int16_t modulation, int i, uint16_t timer, uint8_t tremoloLevel,
                   int count) {
        if (i < quietUntil) {
            egOut = static_cast<int16_t>(rout + level + (tremolo ? tremoloLevel : 0));
            stepLate = true;  // its step, 0, is worked out at the end
        } else {
            Envelope(timer, tremoloLevel);
            quietUntil = NextChange(i, timer, count);
        }
        out = Operator(t, wave, ((phase >> 9) + static_cast<unsigned>(modulation)) & 0x3FF, egOut);
        return out;
    }

    // One sample of a slot whose envelope is off: whatever its phase, its output is 0, or -1
    // on the sine's negative half.
    int16_t Silent(int16_t modulation) {
        const unsigned at = (phase >> 9) + static_cast<unsigned>(modulation);
        out = sign ? static_cast<int16_t>(-static_cast<int>((at >> 9) & 1)) : 0;
        return out;
    }

    // What the envelope shows after the last sample of a block, where it was not worked out.
    void End(bool silent, uint16_t lastTimer, uint8_t lastTremolo) {
        if (silent) {
            egOut = static_cast<int16_t>(kEnvelopeTop + level + (tremolo ? lastTremolo : 0));
        }
        if (silent || stepLate) {
            step = EnvelopeStep(rate, lastTimer);
        }
    }
};

}  // namespace

FastOpl2::FastOpl2() { Reset(); }

void FastOpl2::Reset() {
    OPL3_Reset(&chip_, kSampleRate);
    handedOver_ = false;
    for (int s = 0; s < kOpl2Slots; ++s) {
        Refresh(s);
    }
}

void FastOpl2::Write(int reg, int value) {
    reg &= 0x1FF;
    OPL3_WriteReg(&chip_, static_cast<Bit16u>(reg), static_cast<Bit8u>(value));
    if ((reg & 0x100) != 0) {
        handedOver_ = true;  // the OPL3's own half: the library's generate from now on
        return;
    }
    // What the slots' caches depend on: an operator's frequency multiple, vibrato, tremolo,
    // level and key scaling (0x20..0x55), a channel's frequency (0xA0..0xB8), the vibrato's
    // depth (0xBD).
    const int group = reg & 0xE0, low = reg & 0x1F;
    if ((group == 0x20 || group == 0x40) && (low & 7) < 6 && low < 0x16) {
        Refresh((low >> 3) * 6 + (low & 7));
    } else if (group == 0xA0 && (reg & 0x0F) < kOpl2Channels) {
        const int ch = reg & 0x0F;
        Refresh(kModulatorSlot[ch]);
        Refresh(kModulatorSlot[ch] + 3);
    } else if (reg == 0xBD) {
        for (int s = 0; s < kOpl2Slots; ++s) {
            Refresh(s);
        }
    }
}

void FastOpl2::Refresh(int slot) {
    const opl3_slot& s = chip_.slot[slot];
    SlotCache& c = cache_[slot];
    const opl3_channel& ch = *s.channel;
    for (int vib = 0; vib < 8; ++vib) {
        int fnum = ch.f_num;
        if (s.reg_vib) {
            int range = (fnum >> 7) & 7;
            if ((vib & 3) == 0) {
                range = 0;
            } else if (vib & 1) {
                range >>= 1;
            }
            range >>= chip_.vibshift;
            fnum = (fnum + ((vib & 4) != 0 ? -range : range)) & 0xFFFF;
        }
        const uint32_t base = (static_cast<uint32_t>(fnum) << ch.block) >> 1;
        c.phaseStep[vib] = (base * kMultiple[s.reg_mult]) >> 1;
    }
    c.level = static_cast<int16_t>((s.reg_tl << 2) + (s.eg_ksl >> kKeyScaleShift[s.reg_ksl]));
    c.tremolo = s.trem == &chip_.tremolo;
}

void FastOpl2::Generate(int32_t* mix, int count) {
    if (handedOver_) {
        GenerateByLibrary(mix, count);
        return;
    }
    while (count > 0) {
        const int n =
            std::min({count, kChunk, kVibratoSamples - (chip_.timer & (kVibratoSamples - 1))});
        // Rhythm mode's drums share phases and noise across channels: the library plays them.
        if ((chip_.rhy & 0x20) != 0) {
            GenerateByLibrary(mix, n);
        } else {
            GenerateChunk(mix, n);
        }
        mix += n;
        count -= n;
    }
}

void FastOpl2::GenerateByLibrary(int32_t* mix, int count) {
    Bit16s frame[2];
    for (int i = 0; i < count; ++i) {
        OPL3_Generate(&chip_, frame);
        mix[i] = UnclippedMix(chip_);
    }
}

void FastOpl2::GenerateChunk(int32_t* mix, int count) {
    // The tremolo's level at each sample; and after the chunk, the chip-wide counters.
    uint8_t tremolo[kChunk];
    uint16_t timer = chip_.timer;
    uint8_t tremoloPos = chip_.tremolopos, tremoloLevel = chip_.tremolo, vibPos = chip_.vibpos;
    uint32_t noise = chip_.noise;
    for (int i = 0; i < count; ++i) {
        tremolo[i] = tremoloLevel;
        if (noise & 1) {
            noise ^= 0x800302;
        }
        noise >>= 1;
        if ((timer & 0x3F) == 0x3F) {
            tremoloPos = static_cast<uint8_t>((tremoloPos + 1) % 210);
        }
        tremoloLevel = static_cast<uint8_t>((tremoloPos < 105 ? tremoloPos : 210 - tremoloPos) >>
                                            chip_.tremoloshift);
        if ((timer & 0x3FF) == 0x3FF) {
            vibPos = (vibPos + 1) & 7;
        }
        ++timer;
    }

    std::fill(mix, mix + count, 0);
    for (int ch = 0; ch < kOpl2Channels; ++ch) {
        const bool modOn = chip_.slot[kModulatorSlot[ch]].eg_gen != kOff;
        const bool carOn = chip_.slot[kModulatorSlot[ch] + 3].eg_gen != kOff;
        if (modOn && carOn) {
            RunChannel<true, true>(ch, mix, count, tremolo);
        } else if (modOn) {
            RunChannel<true, false>(ch, mix, count, tremolo);
        } else if (carOn) {
            RunChannel<false, true>(ch, mix, count, tremolo);
        } else {
            RunChannel<false, false>(ch, mix, count, tremolo);
        }
    }

    chip_.timer = timer;
    chip_.tremolopos = tremoloPos;
    chip_.tremolo = tremoloLevel;
    chip_.vibpos = vibPos;
    chip_.noise = noise;
    chip_.writebuf_samplecnt += static_cast<Bit64u>(count);
    chip_.mixbuff[0] = mix[count - 1];
    // The second side's sum, made once every slot of the last sample has its output.
    int32_t second = 0;
    for (int ch = 0; ch < kOpl2Channels; ++ch) {
        const opl3_slot& mod = chip_.slot[kModulatorSlot[ch]];
        const opl3_slot& car = chip_.slot[kModulatorSlot[ch] + 3];
        second += static_cast<int16_t>(car.out + (chip_.channel[ch].con ? mod.out : 0));
    }
    chip_.mixbuff[1] = second;
}

template <bool kModulatorOn, bool kCarrierOn>
void FastOpl2::RunChannel(int ch, int32_t* mix, int count, const uint8_t* tremolo) {
    const Tables& t = ChipTables();
    const int m = kModulatorSlot[ch];
    opl3_slot& modSlot = chip_.slot[m];
    opl3_slot& carSlot = chip_.slot[m + 3];
    const int vib = chip_.vibpos;
    Op mod(modSlot, cache_[m].phaseStep[vib], cache_[m].level, cache_[m].tremolo, t);
    Op car(carSlot, cache_[m + 3].phaseStep[vib], cache_[m + 3].level, cache_[m + 3].tremolo, t);
    // Two operators added (connection 1), or the modulator driving the carrier's phase.
    const bool additive = chip_.channel[ch].con != 0;
    // The chip sums its output while the carriers of channels 6..8 still hold the sample
    // before: they are worked out after the sum.
    const bool late = ch >= 6;
    const uint16_t timer0 = chip_.timer;
    int16_t carBefore = car.out;
    // Two silent slots whose outputs cannot follow their phases (it stands still, or the
    // waveform has no negative half) settle within a few samples; from then on nothing but
    // their phases moves.
    const bool settles = !kModulatorOn && !kCarrierOn && (!mod.sign || mod.phaseStep == 0) &&
                         (!car.sign || car.phaseStep == 0);
    for (int i = 0; i < count; ++i) {
        const uint16_t timer = static_cast<uint16_t>(timer0 + i);
        const uint64_t modWas = mod.Outputs(), carWas = car.Outputs();
        mod.Advance();
        const int16_t modOut = kModulatorOn ? mod.Sample(t, mod.fbmod, i, timer, tremolo[i], count)
                                            : mod.Silent(mod.fbmod);
        car.Advance();
        const int16_t carIn = additive ? 0 : modOut;
        const int16_t carOut =
            kCarrierOn ? car.Sample(t, carIn, i, timer, tremolo[i], count) : car.Silent(carIn);
        const int16_t sum =
            static_cast<int16_t>((additive ? modOut : 0) + (late ? carBefore : carOut));
        mix[i] += sum;
        const bool settled =
            carBefore == carOut && modWas == mod.Outputs() && carWas == car.Outputs();
        carBefore = carOut;
        if (settles && settled) {
            for (int k = i + 1; k < count; ++k) {
                mix[k] += sum;
            }
            const auto rest = static_cast<uint32_t>(count - i - 1);
            mod.phase += mod.phaseStep * rest;
            car.phase += car.phaseStep * rest;
            break;
        }
    }
    const uint16_t lastTimer = static_cast<uint16_t>(timer0 + count - 1);
    mod.End(!kModulatorOn, lastTimer, tremolo[count - 1]);
    car.End(!kCarrierOn, lastTimer, tremolo[count - 1]);
    mod.Store(modSlot);
    car.Store(carSlot);
}

}  // namespace platform
