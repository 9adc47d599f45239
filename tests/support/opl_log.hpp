// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's register log (tessal2-replay --opl-log): a line a write, the game's time of it
// in seconds, then the register and the value in hex.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct LoggedOplWrite {
    double seconds;
    int reg, value;
};

/// The writes of a log file; lines that are not writes (comments) are passed over.
inline std::vector<LoggedOplWrite> ReadOplLog(const std::string& path) {
    std::vector<LoggedOplWrite> writes;
    std::ifstream log(path);
    for (std::string line; std::getline(log, line);) {
        LoggedOplWrite w{};
        std::istringstream fields(line);
        if (fields >> w.seconds >> std::hex >> w.reg >> w.value) {
            writes.push_back(w);
        }
    }
    return writes;
}

}  // namespace testing_support
