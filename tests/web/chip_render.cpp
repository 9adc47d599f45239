// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's sound for a register log, for the web build's chip test: the log's writes
// through the desktop's FM chip, timed writes (TimedOpl) and output stage, rendered block by
// block on the schedule that chip_test.mjs gives the browser build's chip.
//
//   tessal2-chip-render LOG SECONDS CHIP OUT
//
// LOG holds the runner's --opl-log lines (seconds, register and value in hex; lines that start
// with # are comments). CHIP gets
// SECONDS of the chip's own samples at its rate (mono, 16-bit little-endian), OUT the output
// stage's samples made from them (32-bit floats, little-endian).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/opl/output_stage.hpp"
#include "platform/opl/timed_opl.hpp"

namespace {

constexpr int kBlock = 128;  // the audio worklet's block
constexpr double kLatency = 0.040;

struct Write {
    double seconds;
    int reg, value;
};

// The game's clock as block k is asked for: the block's own time plus the latency, moved
// by up to 2.5 ms either way as a real page's clock reading would be.
double AskedAt(long k) {
    return kLatency + static_cast<double>(k * kBlock) / platform::OplChip::kSampleRate +
           static_cast<double>((k * 7919) % 11 - 5) * 0.0005;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tessal2-chip-render LOG SECONDS CHIP OUT\n");
        return 2;
    }
    std::ifstream log(argv[1]);
    std::vector<Write> writes;
    for (std::string line; std::getline(log, line);) {
        Write w{};
        std::istringstream fields(line);
        if (line.empty() || line[0] == '#' ||
            !(fields >> w.seconds >> std::hex >> w.reg >> w.value)) {
            continue;
        }
        writes.push_back(w);
    }
    const long blocks =
        static_cast<long>(std::atof(argv[2]) * platform::OplChip::kSampleRate) / kBlock;
    platform::TimedOpl chip(kLatency);
    platform::OutputStage stage;
    std::vector<int16_t> samples(static_cast<std::size_t>(blocks) * kBlock);
    std::vector<float> out(samples.size());
    std::size_t next = 0;
    for (long k = 0; k < blocks; ++k) {
        const double now = AskedAt(k);
        // The writes the game had made by then reach the chip before the block is made.
        while (next < writes.size() && writes[next].seconds <= now) {
            chip.Push(writes[next].reg, writes[next].value, writes[next].seconds);
            ++next;
        }
        chip.Render(samples.data() + k * kBlock, kBlock, now);
        stage.Process(samples.data() + k * kBlock, out.data() + k * kBlock, kBlock);
    }
    // Both files as the machine keeps its numbers: little-endian, as the page's are.
    std::ofstream chipFile(argv[3], std::ios::binary), outFile(argv[4], std::ios::binary);
    chipFile.write(reinterpret_cast<const char*>(samples.data()),
                   static_cast<std::streamsize>(samples.size() * sizeof samples[0]));
    outFile.write(reinterpret_cast<const char*>(out.data()),
                  static_cast<std::streamsize>(out.size() * sizeof out[0]));
    return chipFile && outFile ? 0 : 1;
}
