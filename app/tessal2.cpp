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

// The files the game writes in the player's folder, as their readers read them.
constexpr platform::PlayerFile kPlayerFiles[] = {
    {halloffame::kBestTimesFile, halloffame::kBestTimesFileBound, halloffame::BestTimesWhole},
    {puzzle::kSavedGameFile, puzzle::kSavedGamesFileBound, puzzle::SavedGamesWhole},
};

}  // namespace

int main(int argc, char** argv) {
    // The game takes no command line; --version is the one thing it answers.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tessal2 %s\n", TESSAL_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "usage: tessal2 [--version]\n");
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
