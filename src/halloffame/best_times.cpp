// SPDX-License-Identifier: GPL-3.0-or-later
// The best-times table and its file "ptimes.vl!".
#include "halloffame/best_times.hpp"

#include <algorithm>
#include <cerrno>

#include "common/byte_reader.hpp"
#include "platform/files.hpp"

namespace halloffame {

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

void DecodeBestTimes(std::span<const uint8_t> bytes) {
    // Read in file order; a record cut off by the end of the file keeps what it held.
    common::ByteReader r(bytes);
    for (int k = 1; k <= 80; ++k) {
        const int16_t time = r.S16();
        if (!r.Ok()) {
            return;
        }
        best.Times[k] = time;
        const std::span<const uint8_t> initials = r.Bytes(3);
        if (!r.Ok()) {
            return;
        }
        std::copy(initials.begin(), initials.end(), best.BestInitials[k]);
    }
}

void ReadBestTimes() {
    std::string bytes;
    const int error = platform::ReadWholeFile(kBestTimesFile, bytes, kBestTimesFileBound);
    if (error == ENOENT) {
        // Safer than the original: a folder where the file cannot be created does not stop
        // the game; the table starts empty and the write after a finished puzzle reports it.
        static_cast<void>(platform::CreateFileIfMissing(kBestTimesFile));
        return;
    }
    if (error != 0) {
        best.ReadFailed = true;
        return;
    }
    DecodeBestTimes(common::AsBytes(bytes));
}

bool BestTimesWhole(const std::string& bytes) {
    return bytes.size() >= static_cast<std::size_t>(kBestTimesBytes) &&
           bytes.size() <= kBestTimesFileBound;
}

bool WriteBestTimes() {
    // Safer than the original: a file that could not be read at start-up is never replaced by
    // a table that does not hold its times.
    if (best.ReadFailed) {
        return false;
    }
    // Safer than the original: the bytes after the table were carried over, so a huge file
    // stayed huge for ever; the rewrite is exactly the table now.
    const std::string bytes = EncodeBestTimes();
    // Safer than the original: the result of the write is looked at; the hall of fame says so
    // on the screen when it failed.
    return platform::ReplaceFile(kBestTimesFile, bytes) == 0;
}

}  // namespace halloffame
