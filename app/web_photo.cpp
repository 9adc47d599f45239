// SPDX-License-Identifier: GPL-3.0-or-later
// The page's photo controls in the game: the puzzle picture is made, put in place and taken
// away by the same code as tessal2-picture's, in the game's folder in the browser's storage.
#include "web_photo.hpp"

#include <string>
#include <utility>

#include "halloffame/best_times.hpp"
#include "platform/files.hpp"
#include "platform/web/web_files.hpp"
#include "player_picture.hpp"

namespace photo {
namespace {

std::string made;  // the picture file made last, kept or dropped by the player

void Make(int width, int height) {
    made.clear();
    if (width <= 0 || height <= 0 ||
        static_cast<long>(width) * height > pictures::kMaxImagePixels) {
        const std::string line = std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is more than a puzzle picture can be made from";
        tessal_page_photo_made(line.c_str(), nullptr, 0);
        return;
    }
    pictures::RgbaImage photo;
    photo.width = width;
    photo.height = height;
    photo.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    tessal_page_photo_pixels(photo.pixels.data());
    std::string error;
    if (!pictures::PuzzlePictureFileFrom(std::move(photo), made, error)) {
        made.clear();
        tessal_page_photo_made(error.c_str(), nullptr, 0);
        return;
    }
    tessal_page_photo_made("", reinterpret_cast<const uint8_t*>(made.data()),
                           static_cast<int>(made.size()));
}

// Puzzle picture 1..4 of the player's own made last in place of the shipped one.
bool Keep(int number, std::string& error) {
    if (made.empty()) {
        error = "no picture is made yet";
        return false;
    }
    return pictures::PutPlayerPicture(number, made, error);
}

// The shipped puzzle picture 1..4 and its best times back.
bool Restore(int number, std::string& error) {
    bool changed = false;
    if (!pictures::RestoreShippedPicture(number, changed, error)) {
        return false;
    }
    // The game's folder here holds copies of the shipped files, not links to them: the shipped
    // picture is copied back in place of the one taken away.
    const std::string name = pictures::PictureFileName(number);
    std::string shipped;
    if (platform::ReadWholeFile(std::string(platform::web::kShippedFolder) + "/" + name, shipped,
                                platform::web::kLargestFile) != 0 ||
        platform::ReplaceFile(name, shipped) != 0) {
        error = "cannot put the shipped " + name + " back; it comes back on the next visit";
        return false;
    }
    return true;
}

}  // namespace

void DoPhotoTask(int kind, int a, int b) {
    if (static_cast<PhotoTask>(kind) == PhotoTask::Make) {
        Make(a, b);
        return;
    }
    std::string error;
    if (a < 1 || a > 4) {
        error = "there is no puzzle " + std::to_string(a);
    } else if (static_cast<PhotoTask>(kind) == PhotoTask::Keep) {
        Keep(a, error);
    } else if (static_cast<PhotoTask>(kind) == PhotoTask::Restore) {
        Restore(a, error);
    } else {
        return;
    }
    // Whatever was done is stored, and the game takes the best times up afresh, so that its
    // next finished puzzle writes on these and not the ones it read at its start.
    platform::web::StoreGameFolder();
    halloffame::ReadBestTimes();
    tessal_page_photo_done(error.c_str());
}

}  // namespace photo
