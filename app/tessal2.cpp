// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2: the game in a window, run in its data folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "halloffame/best_times.hpp"
#include "platform/sdl/data_folder.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "puzzle/saved_game.hpp"
#include "shell/startup.hpp"
#include "version.hpp"

namespace {

constexpr const char* kUsage = "usage: tessal2 [--version | --help]\n";

// The usage and the window's keys; the game's own are on its screens and in the manual.
constexpr const char* kHelp =
    "Tessal II, a jigsaw-puzzle game with FM music. It runs in a window and takes no\n"
    "command line but --version and --help.\n"
    "\n"
    "Mouse: the left button takes pieces, drags them and works the menus (press on\n"
    "File or Options, release on an item); the right button sends a piece back to the\n"
    "box. Esc leaves a game, or the title screen, for the farewell.\n"
    "\n"
    "Keys of the window:\n"
    "  Alt+Enter  full screen, and back\n"
    "  F8         the next scaling: 4:3 sharp, integer, square pixels\n"
    "  F9         sound off, or on again\n"
    "  F10, F11   volume down, up\n"
    "  F12        a screenshot into the pictures folder\n"
    "\n"
    "An installed game keeps its best times and saved games in ~/.local/share/tessal2.\n"
    "For the rest, see man tessal2.\n";

// The files the game writes in the player's folder, as their readers read them.
constexpr platform::PlayerFile kPlayerFiles[] = {
    {halloffame::kBestTimesFile, halloffame::kBestTimesFileBound, halloffame::BestTimesWhole},
    {puzzle::kSavedGameFile, puzzle::kSavedGamesFileBound, puzzle::SavedGamesWhole},
};

}  // namespace

int main(int argc, char** argv) {
    // The game takes no command line; --version and --help are all it answers.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessal2 %s\n", TESSAL_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s%s", kUsage, kHelp);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const std::string installed = platform::InstalledDataFor(platform::ExecutablePath(argv[0]));
    std::string problem;
    const std::string folder = platform::ChooseDataFolder(installed, problem);
    if (!problem.empty()) {
        platform::sdl::SetUpFails(problem);
        return 1;
    }
    // The installed game's folder made ready, or the portable folder's files looked at.
    platform::SetUp setUp{true, "", {}};
    if (folder.empty()) {
        setUp.notices = platform::CheckPlayerFiles(kPlayerFiles);
    } else {
        setUp = platform::EnterDataFolder(folder, installed, kPlayerFiles);
    }
    for (const std::string& notice : setUp.notices) {
        std::fprintf(stderr, "tessal2: %s\n", notice.c_str());
    }
    if (!setUp.entered) {
        platform::sdl::SetUpFails(setUp.failure);
        return 1;
    }
    if (!platform::sdl::Open()) {
        return 1;
    }
    platform::sdl::StartNotices(setUp.notices);
    const int status = shell::RunGame();
    if (status != 0) {
        // A message that ends the program stays readable for a moment.
        platform::sdl::Linger(5.0);
    }
    platform::sdl::Close();
    return status;
}
