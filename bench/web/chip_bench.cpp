// SPDX-License-Identifier: GPL-3.0-or-later
// The FM chip's two generates as WebAssembly, for bench/web_bench.mjs: libadplug's Nuked OPL3
// as it comes and the fast generate on the same chip state, behind the same three calls.
#include <cstdint>

#include "platform/opl/fast_opl2.hpp"

namespace {

constexpr int kMaxBlock = 65536;

struct Bench {
    bool fast = true;
    opl3_chip library;
    platform::FastOpl2 chip;
    int32_t mix[kMaxBlock];
};

Bench* bench = nullptr;

}  // namespace

extern "C" {

/// A chip powered on afresh: the fast generate's (1) or the library's own (0).
__attribute__((export_name("bench_reset"))) void bench_reset(int fast) {
    if (bench == nullptr) {
        bench = new Bench;
    }
    bench->fast = fast != 0;
    OPL3_Reset(&bench->library, platform::FastOpl2::kSampleRate);
    bench->chip.Reset();
}

__attribute__((export_name("bench_write"))) void bench_write(int reg, int value) {
    if (bench->fast) {
        bench->chip.Write(reg, value);
    } else {
        OPL3_WriteReg(&bench->library, static_cast<Bit16u>(reg), static_cast<Bit8u>(value));
    }
}

/// The next `count` samples (at most 65536); returns the last one's sum of the channels.
__attribute__((export_name("bench_generate"))) int bench_generate(int count) {
    if (count <= 0) {
        return 0;
    }
    count = count > kMaxBlock ? kMaxBlock : count;
    if (bench->fast) {
        bench->chip.Generate(bench->mix, count);
        return bench->mix[count - 1];
    }
    Bit16s frame[2];
    for (int i = 0; i < count; ++i) {
        OPL3_Generate(&bench->library, frame);
    }
    return bench->library.mixbuff[0];
}
}
