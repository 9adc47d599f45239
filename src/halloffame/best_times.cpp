// SPDX-License-Identifier: GPL-3.0-or-later
// The best-times table and its file "ptimes.vl!".
#include "halloffame/best_times.hpp"

#include <cerrno>

#include "platform/files.hpp"

namespace halloffame {

BestTimesTable best;

std::string EncodeBestTimes() {
    std::string bytes;
    bytes.reserve(kBestTimesBytes);
    for (int k = 1; k <= 80; ++k) {
        const auto time = static_cast<uint16_t>(best.Times[k]);
        bytes.push_back(static_cast<char>(time & 0xFF));
        bytes.push_back(static_cast<char>(time >> 8));
        bytes.append(best.BestInitials[k], 3);
    }
    return bytes;
}

void DecodeBestTimes(const std::string& bytes) {
    // Read in file order; a record cut off by the end of the file keeps what it held.
    std::size_t at = 0;
    for (int k = 1; k <= 80; ++k) {
        if (at + 2 > bytes.size()) {
            return;
        }
        const auto low = static_cast<uint8_t>(bytes[at]);
        const auto high = static_cast<uint8_t>(bytes[at + 1]);
        best.Times[k] = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
        at += 2;
        if (at + 3 > bytes.size()) {
            return;
        }
        for (int i = 0; i < 3; ++i) {
            best.BestInitials[k][i] = bytes[at + static_cast<std::size_t>(i)];
        }
        at += 3;
    }
}

void ReadBestTimes() {
    std::string bytes;
    const int error = platform::ReadWholeFile(kBestTimesFile, bytes);
    if (error == ENOENT) {
        // Safer than the original: a folder where the file cannot be created does not stop
        // the game; the table starts empty and the write after a finished puzzle reports it.
        platform::CreateFileIfMissing(kBestTimesFile);
        return;
    }
    if (error != 0) {
        best.ReadFailed = true;
        return;
    }
    DecodeBestTimes(bytes);
}

bool WriteBestTimes() {
    // Safer than the original: a file that could not be read at start-up is never replaced by
    // a table that does not hold its times.
    if (best.ReadFailed) {
        return false;
    }
    // Bytes beyond the 400th are nobody's business but must survive the rewrite.
    std::string old;
    const int error = platform::ReadWholeFile(kBestTimesFile, old);
    if (error != 0 && error != ENOENT) {
        return false;
    }
    std::string bytes = EncodeBestTimes();
    if (old.size() > static_cast<std::size_t>(kBestTimesBytes)) {
        bytes.append(old, kBestTimesBytes, std::string::npos);
    }
    // Safer than the original: the result of the write is looked at; the hall of fame says so
    // on the screen when it failed.
    return platform::ReplaceFile(kBestTimesFile, bytes) == 0;
}

}  // namespace halloffame
