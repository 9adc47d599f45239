// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own puzzle pictures: a photograph in place of a shipped picture, in the
// player's folder, and the shipped picture brought back.
#include "player_picture.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include "game_picture.hpp"
#include "halloffame/best_times.hpp"
#include "platform/files.hpp"
#include "quantise.hpp"

namespace pictures {
namespace {

namespace fs = std::filesystem;

constexpr int kRecordBytes = 5;         // a 2-byte time and 3 bytes of initials
constexpr int kPictureRecords = 4 * 5;  // four sizes, five places
constexpr int kPictureBytes = kPictureRecords * kRecordBytes;
// An open place: the longest time the file can hold and no initials, so the first finished
// game of the picture takes place 1.
constexpr int16_t kOpenTime = INT16_MAX;

// Where picture 1..4's records start in "ptimes.vl!".
std::size_t RecordsOf(int number) {
    return static_cast<std::size_t>(halloffame::BestTimesIndex(number - 1, 0, 1) - 1) *
           kRecordBytes;
}

std::string Reason(const std::string& name, int errorNumber) {
    return name + ": " + std::strerror(errorNumber);
}

// The hall of fame as the game reads it: a missing or short file is read as zeros.
bool ReadBestTimes(std::string& bytes, std::string& error) {
    const int failed =
        platform::ReadWholeFile(halloffame::kBestTimesFile, bytes, halloffame::kBestTimesFileBound);
    if (failed != 0 && failed != ENOENT) {
        error = Reason(halloffame::kBestTimesFile, failed);
        return false;
    }
    if (bytes.size() < static_cast<std::size_t>(halloffame::kBestTimesBytes)) {
        bytes.resize(halloffame::kBestTimesBytes, '\0');
    }
    return true;
}

bool Replace(const std::string& name, const std::string& bytes, std::string& error,
             const std::string& left, platform::Link link = platform::Link::Follow) {
    const int failed = platform::ReplaceFile(name, bytes, link);
    if (failed != 0) {
        error = "cannot write " + Reason(name, failed) + left;
        return false;
    }
    return true;
}

}  // namespace

std::string PictureFileName(int number) { return "Puzzle" + std::to_string(number) + ".v~l"; }

std::string KeptTimesFileName(int number) { return "ptimes" + std::to_string(number) + ".vl!"; }

bool PuzzlePictureFileFrom(RgbaImage photo, std::string& fileBytes, std::string& error) {
    // Cutting the middle to 2:1 keeps all of the puzzle's 300 x 150 pixels exactly when the
    // image is at least that wide and that high; a smaller one would have to be blown up.
    if (photo.width < 300 || photo.height < 150) {
        error = std::to_string(photo.width) + " x " + std::to_string(photo.height) +
                " pixels is too small; a puzzle picture needs at least 300 x 150";
        return false;
    }
    IndexedImage picture;
    return PuzzlePicture(std::move(photo), picture, error) &&
           EncodePictureFile(picture, kPuzzlePalette, fileBytes, error);
}

bool PutPlayerPicture(int number, const std::string& fileBytes, std::string& error) {
    std::string times;
    if (!ReadBestTimes(times, error)) {
        return false;
    }
    const std::string kept = KeptTimesFileName(number);
    std::string keptBytes;
    const int keptRead = platform::ReadWholeFile(kept, keptBytes, halloffame::kBestTimesFileBound);
    if (keptRead == ENOENT) {
        // The first picture of the player's own here: the shipped picture's times go aside.
        if (!Replace(kept, times.substr(RecordsOf(number), kPictureBytes), error,
                     "; nothing was changed")) {
            return false;
        }
    } else if (keptRead != 0) {
        error = Reason(kept, keptRead) + "; nothing was changed";
        return false;
    }
    const std::string picture = PictureFileName(number);
    // The link to the shipped picture gives way to the player's own picture file.
    if (!Replace(picture, fileBytes, error, "; the picture and its best times are as they were",
                 platform::Link::GiveWay)) {
        return false;
    }
    for (int record = 0; record < kPictureRecords; ++record) {
        const std::size_t at = RecordsOf(number) + static_cast<std::size_t>(record) * kRecordBytes;
        times[at] = static_cast<char>(kOpenTime & 0xFF);
        times[at + 1] = static_cast<char>((kOpenTime >> 8) & 0xFF);
        times.replace(at + 2, 3, "   ");
    }
    return Replace(halloffame::kBestTimesFile, times, error,
                   "; the new picture is in place with the old best times, which are also kept "
                   "in " +
                       kept);
}

bool RestoreShippedPicture(int number, bool& changed, std::string& error) {
    changed = false;
    const std::string picture = PictureFileName(number);
    std::error_code status;
    if (fs::symlink_status(picture, status).type() == fs::file_type::regular) {
        std::error_code removed;
        if (!fs::remove(picture, removed)) {
            error = "cannot remove " + picture + ": " + removed.message() + "; nothing was changed";
            return false;
        }
        changed = true;
    }
    const std::string kept = KeptTimesFileName(number);
    std::string keptBytes;
    const int keptRead = platform::ReadWholeFile(kept, keptBytes, halloffame::kBestTimesFileBound);
    if (keptRead == ENOENT) {
        return true;
    }
    const std::string left = changed ? "; the shipped picture is back, its best times are still "
                                       "kept in " +
                                           kept
                                     : "; the best times are still kept in " + kept;
    if (keptRead != 0) {
        error = Reason(kept, keptRead) + left;
        return false;
    }
    if (keptBytes.size() != static_cast<std::size_t>(kPictureBytes)) {
        error = kept + " is damaged (" + std::to_string(keptBytes.size()) + " bytes, not " +
                std::to_string(kPictureBytes) + ")" + left;
        return false;
    }
    std::string times;
    if (!ReadBestTimes(times, error)) {
        error += left;
        return false;
    }
    times.replace(RecordsOf(number), kPictureBytes, keptBytes);
    if (!Replace(halloffame::kBestTimesFile, times, error, left)) {
        return false;
    }
    changed = true;
    std::error_code removed;
    if (!fs::remove(kept, removed)) {
        error = "cannot remove " + kept + ": " + removed.message() +
                "; the best times are back, remove it by hand";
        return false;
    }
    return true;
}

}  // namespace pictures
