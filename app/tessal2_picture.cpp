// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2-picture: a photograph of the player's own as one of the four puzzle pictures of the
// installed game, and the shipped picture back.
#include <cstdio>
#include <cstring>
#include <string>

#include "halloffame/best_times.hpp"
#include "picture_io.hpp"
#include "platform/sdl/data_folder.hpp"
#include "player_picture.hpp"
#include "puzzle/saved_game.hpp"
#include "version.hpp"

namespace {

// The player's files, copied when missing; whether they are whole the game judges at its
// start.
constexpr platform::PlayerFile kPlayerFiles[] = {
    {halloffame::kBestTimesFile, halloffame::kBestTimesFileBound, nullptr},
    {puzzle::kSavedGameFile, puzzle::kSavedGamesFileBound, nullptr},
};

// Makes the player's folder ready as the game does; false (with the reason said) when that
// fails.
bool EnterFolder(const std::string& folder, const std::string& installed) {
    const platform::SetUp setUp = platform::EnterDataFolder(folder, installed, kPlayerFiles);
    for (const std::string& notice : setUp.notices) {
        std::fprintf(stderr, "tessal2-picture: %s\n", notice.c_str());
    }
    if (!setUp.entered) {
        std::fprintf(stderr, "tessal2-picture: %s\n", setUp.failure.c_str());
    }
    return setUp.entered;
}

int Usage() {
    std::fprintf(stderr, "usage: tessal2-picture PHOTO NUMBER\n"
                         "       tessal2-picture --restore NUMBER\n"
                         "       tessal2-picture --version\n"
                         "PHOTO is a PNG or JPEG image, NUMBER the puzzle picture, 1 to 4.\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "tessal2-picture: %s\n", message.c_str());
    return 1;
}

// The puzzle picture's number, 1 to 4, or 0.
int PictureNumber(const char* text) {
    return std::strlen(text) == 1 && text[0] >= '1' && text[0] <= '4' ? text[0] - '0' : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessal2-picture %s\n", TESSAL_VERSION);
        return 0;
    }
    if (argc != 3) {
        return Usage();
    }
    const bool restore = std::strcmp(argv[1], "--restore") == 0;
    const int number = PictureNumber(argv[2]);
    if (number == 0 || (!restore && argv[1][0] == '-')) {
        return Usage();
    }

    // The photograph is read and converted before anything of the player's is touched.
    std::string picture, error;
    if (!restore && !pictures::MakePuzzlePictureFile(argv[1], picture, error)) {
        return Fail(error + "; nothing was changed");
    }

    const std::string installed = platform::InstalledDataFor(platform::ExecutablePath(argv[0]));
    const std::string folder = platform::PlayerFolder();
    if (folder.empty()) {
        return Fail("the player's folder is unknown: neither XDG_DATA_HOME nor HOME is set");
    }
    // Made ready as the game makes it, so that the best times are there to keep.
    if (!EnterFolder(folder, installed)) {
        return 1;
    }
    if (restore) {
        bool changed = false;
        if (!pictures::RestoreShippedPicture(number, changed, error)) {
            return Fail(error);
        }
        // The link to the shipped picture, made again.
        if (!EnterFolder(folder, installed)) {
            return 1;
        }
        std::printf(changed ? "Puzzle picture %d is the shipped one again, with its best times.\n"
                            : "Puzzle picture %d is the shipped one already.\n",
                    number);
        return 0;
    }
    if (!pictures::PutPlayerPicture(number, picture, error)) {
        return Fail(error);
    }
    std::printf("Puzzle picture %d is now %s, in %s. Its hall of fame starts afresh; the best "
                "times of the shipped picture are kept in %s until tessal2-picture --restore "
                "%d.\n",
                number, argv[1], folder.c_str(), pictures::KeptTimesFileName(number).c_str(),
                number);
    return 0;
}
