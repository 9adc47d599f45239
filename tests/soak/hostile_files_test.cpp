// SPDX-License-Identifier: GPL-3.0-or-later
// What a player's machine can hold in place of each file the installed game reads or writes:
// a FIFO, a link to an endless device, a huge sparse file, a folder, a file it may not read,
// a link to a file elsewhere, a folder in the way of the temporary file. Each start and each
// read ends within 2 s, as a player who is not the super-user, with a message where the file
// cannot be used; the other files stay byte for byte as they were, and nothing is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "music/song.hpp"
#include "platform/files.hpp"
#include "platform/headless/headless.hpp"
#include "platform/sdl/data_folder.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/picture_file.hpp"
#include "support/test_machine.hpp"

namespace {

namespace fs = std::filesystem;

std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

constexpr platform::PlayerFile kGameFiles[] = {
    {halloffame::kBestTimesFile, halloffame::kBestTimesFileBound, halloffame::BestTimesWhole},
    {puzzle::kSavedGameFile, puzzle::kSavedGamesFileBound, puzzle::SavedGamesWhole},
};

bool Writable(const std::string& name) {
    return name == halloffame::kBestTimesFile || name == puzzle::kSavedGameFile;
}

// The game's use of one file, on the headless machine in the current folder: what it said
// ("" when it went on without a word).
std::string UseFile(const std::string& name) {
    testing_support::ResetEverything();
    if (name == "standard.vlf") {
        testing_support::RunUnderScript("wait 1", [] { graphics::LoadFont(); });
    } else if (name.ends_with(".vlj")) {
        if (music::LoadSong(name) != 1) {
            return "the song is refused";
        }
    } else if (name == halloffame::kBestTimesFile) {
        halloffame::ReadBestTimes();
        halloffame::best.Times[21] = 77;
        if (!halloffame::WriteBestTimes()) {
            return "The best times could not be saved!";
        }
    } else if (name == puzzle::kSavedGameFile) {
        puzzle::SavedGames games;
        if (puzzle::ReadSavedGames(games) != puzzle::SavedFileProblem::None) {
            return "the saved games are refused";
        }
        games.slot[1] = puzzle::EmptySlot();
        if (platform::ReplaceFile(name, puzzle::FormatSavedGames(games)) != 0) {
            return "The game could not be saved!";
        }
    } else {
        testing_support::RunUnderScript("wait 1", [&name] {
            std::vector<uint8_t> buffer(65536);
            selection::LoadFileImage(name, buffer);
        });
    }
    const std::vector<std::string>& failures = platform::headless::FileFailures();
    return failures.empty() ? "" : failures.front();
}

struct Hostile {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& elsewhere)> make;
    bool usable;  // the game goes on with it without a word
};

const Hostile kHostile[] = {
    {"a FIFO", [](const fs::path& f, const fs::path&) { mkfifo(f.c_str(), 0666); }, false},
    {"a link to /dev/zero",
     [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); }, false},
    {"a 2 GB sparse file",
     [](const fs::path& f, const fs::path&) {
         std::ofstream(f).put('x');
         (void)!truncate(f.c_str(), 2L << 30);
     },
     false},
    {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }, false},
    {"unreadable",
     [](const fs::path& f, const fs::path& elsewhere) {
         fs::copy_file(elsewhere, f);
         chmod(f.c_str(), 0);
     },
     false},
    {"a link to a copy elsewhere",
     [](const fs::path& f, const fs::path& elsewhere) { fs::create_symlink(elsewhere, f); }, true},
    {"a folder in the temporary file's place",
     [](const fs::path& f, const fs::path& elsewhere) {
         fs::copy_file(elsewhere, f);
         fs::create_directory(f.string() + ".tmp");
     },
     true},
};

// The game's files, by name.
std::vector<std::string> GameFileNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TESSAL_DATA_DIR)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class HostileFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileFiles, EachEndsInAMessageWithin2SecondsAndTheOthersStayAsTheyWere) {
    const std::vector<std::string> names = GameFileNames();
    ASSERT_EQ(names.size(), 15u);
    const std::string& name = GetParam();
    for (const Hostile& h : kHostile) {
        SCOPED_TRACE(name + " as " + h.name);
        testing_support::GameFolder scratch;
        const fs::path root = scratch.Path(), installed = root / "share/tessal2",
                       folder = root / "data/tessal2", elsewhere = root / "mine" / name;
        fs::create_directories(installed);
        fs::create_directories(elsewhere.parent_path());
        for (const std::string& n : names) {
            fs::copy_file(fs::path(TESSAL_DATA_DIR) / n, installed / n);
        }
        fs::copy_file(installed / name, elsewhere);
        ASSERT_TRUE(
            platform::EnterDataFolder(folder.string(), installed.string(), kGameFiles).entered);
        fs::current_path(root);
        fs::remove(folder / name);
        h.make(folder / name, elsewhere);
        std::map<std::string, std::string> before;
        for (const std::string& n : names) {
            if (n != name) {
                before[n] = Get(folder / n);
            }
        }

        // The installed game's start, then its use of the file, as a player would meet them.
        const auto start = std::chrono::steady_clock::now();
        const bool asExpected = testing_support::AsOrdinaryUser(root, [&] {
            alarm(2);  // a start or a read that hangs ends here, and the check fails
            const platform::SetUp setUp =
                platform::EnterDataFolder(folder.string(), installed.string(), kGameFiles);
            if (!setUp.entered) {
                std::fprintf(stderr, "set-up failed: %s\n", setUp.failure.c_str());
                return false;
            }
            const std::string said = UseFile(name);
            std::string told;
            for (const std::string& notice : setUp.notices) {
                told += notice;
            }
            if (h.usable) {
                return said.empty() && told.empty();
            }
            // A file of the player's own is set aside and its copy used without a word;
            // a read-only file is refused with its message.
            return Writable(name) ? told.find(name) != std::string::npos && said.empty()
                                  : !said.empty();
        });
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(asExpected);
        EXPECT_LT(seconds, 2.0);
        for (const auto& [n, bytes] : before) {
            EXPECT_EQ(Get(folder / n), bytes) << n;
        }
        // What stood there is still there, under its name or set aside.
        bool kept = fs::exists(fs::symlink_status(folder / name));
        for (const auto& entry : fs::directory_iterator(folder)) {
            kept = kept || entry.path().filename().string().starts_with(name + ".damaged-");
        }
        EXPECT_TRUE(kept);
        if (std::string(h.name) == "a link to a copy elsewhere") {
            EXPECT_TRUE(fs::is_symlink(folder / name));
        }
    }
}

// Each file in a test of its own, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(GameFiles, HostileFiles, ::testing::ValuesIn(GameFileNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name;
                             for (const char c : param.param) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
