// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2: the game in a window, run in its data folder.
#include <cstdio>
#include <cstring>

#include "platform/sdl/data_folder.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "shell/startup.hpp"
#include "version.hpp"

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
    const std::string folder = platform::ChooseDataFolder(installed);
    if (!folder.empty() && !platform::EnterDataFolder(folder, installed)) {
        return 1;
    }
    if (!platform::sdl::Open()) {
        return 1;
    }
    const int status = shell::RunGame();
    if (status != 0) {
        // A message that ends the program stays readable for a moment.
        platform::sdl::Linger(5.0);
    }
    platform::sdl::Close();
    return status;
}
