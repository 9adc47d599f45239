// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2-bench: the game in its window, as tessal2, printing what the window measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_backend.hpp"
#include "shell/startup.hpp"

// Times the opening of the window, plays the game once, and prints the window's statistics after
// closing it, with the game's status as its own. The clock starts before Open, so that the
// start-up figure covers the window as well.
int main() {
    const auto started = std::chrono::steady_clock::now();
    if (!platform::sdl::Open()) {
        return 1;
    }
    const double openSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int status = shell::RunGame();
    platform::sdl::Close();
    const platform::sdl::Stats& stats = platform::sdl::GetStats();
    // A copy, because the statistics are const and the percentiles need sorted samples.
    std::vector<double> latency = stats.motionToPresent;
    std::sort(latency.begin(), latency.end());
    auto percentile = [&](double p) {
        // The index is cut down, not interpolated: of 10 samples, p95 gives 0.95 * 9 = 8.55, so
        // element 8.
        return latency.empty() ? 0.0 : latency[static_cast<std::size_t>(p * (latency.size() - 1))];
    };
    std::printf("presents %d\n", stats.presents);
    std::printf("start-up to the first lit frame of the title fade: %.1f ms (window %.1f ms)\n",
                1000 * (openSeconds + stats.firstPicture), 1000 * openSeconds);
    std::printf("motion-to-present samples %zu p50 %.2f ms p95 %.2f ms max %.2f ms\n",
                latency.size(), 1000 * percentile(0.5), 1000 * percentile(0.95),
                1000 * (latency.empty() ? 0.0 : latency.back()));
    return status;
}
