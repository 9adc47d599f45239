// SPDX-License-Identifier: GPL-3.0-or-later
// Where an installed game runs: the player's own folder, with links to the installed data and
// copies of the writable files made once.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sdl/data_folder.hpp"
#include "support/test_machine.hpp"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFolder, InstalledGameRunsInThePlayersFolder) {
    testing_support::GameFolder scratch;
    const fs::path root = scratch.Path();
    const fs::path installed = root / "prefix/share/tessal2";
    Put(installed / "standard.vlf", "font");
    Put(installed / "ptimes.vl!", "times");
    Put(installed / "piecedat.vl!", "slots");
    EXPECT_EQ(platform::InstalledDataFor((root / "prefix/bin/tessal2").string()),
              installed.string());

    fs::create_directories(root / "elsewhere");
    fs::current_path(root / "elsewhere");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    const std::string folder = platform::ChooseDataFolder(installed.string());
    EXPECT_EQ(folder, (root / "data/tessal2").string());

    ASSERT_TRUE(platform::EnterDataFolder(folder, installed.string()));
    EXPECT_EQ(fs::current_path(), fs::path(folder));
    EXPECT_TRUE(fs::is_symlink("standard.vlf"));
    EXPECT_EQ(Get("standard.vlf"), "font");
    EXPECT_FALSE(fs::is_symlink("ptimes.vl!"));
    EXPECT_EQ(Get("ptimes.vl!"), "times");

    // The player's best times survive the next start; the data links are made afresh.
    Put(fs::path(folder) / "ptimes.vl!", "my times");
    fs::current_path(root / "elsewhere");
    ASSERT_TRUE(platform::EnterDataFolder(folder, installed.string()));
    EXPECT_EQ(Get("ptimes.vl!"), "my times");
    EXPECT_EQ(Get("standard.vlf"), "font");

    // Started in a folder that holds the game: it runs right there (the portable mode).
    EXPECT_EQ(platform::ChooseDataFolder(installed.string()), "");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
