// SPDX-License-Identifier: GPL-3.0-or-later
// Where an installed game runs: the player's own folder, with links to the installed data and
// copies of the writable files made once.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "halloffame/best_times.hpp"
#include "platform/files.hpp"
#include "platform/sdl/data_folder.hpp"
#include "puzzle/saved_game.hpp"
#include "support/file_faults.hpp"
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

// Every file an installed game holds, each with a little content.
constexpr const char* kInstalled[] = {
    "standard.vlf", "tsl2_1.vlj",  "tsl2_2.vlj",  "tsl2_3.vlj",  "tsl2_4.vlj",
    "tsl2_5.vlj",   "Puzzle1.v~l", "Puzzle2.v~l", "Puzzle3.v~l", "Puzzle4.v~l",
    "bin_01.v~l",   "bin_02.v~l",  "bin_03.v~l",  "ptimes.vl!",  "piecedat.vl!",
};

// The player's files, any content taken as whole (the tests below of damaged files use the
// game's own judgement).
constexpr platform::PlayerFile kAnyContent[] = {
    {"ptimes.vl!", 4096, nullptr},
    {"piecedat.vl!", 65536, nullptr},
};

bool Enter(const std::string& folder, const fs::path& installed) {
    return platform::EnterDataFolder(folder, installed.string(), kAnyContent).entered;
}

void Install(const fs::path& installed, const std::string& except = "") {
    for (const char* name : kInstalled) {
        if (name != except) {
            Put(installed / name, name);
        }
    }
}

TEST(DataFolder, InstalledGameRunsInThePlayersFolder) {
    testing_support::GameFolder scratch;
    const fs::path root = scratch.Path();
    const fs::path installed = root / "prefix/share/tessal2";
    Install(installed);
    Put(installed / "standard.vlf", "font");
    Put(installed / "ptimes.vl!", "times");
    Put(installed / "piecedat.vl!", "slots");
    EXPECT_EQ(platform::InstalledDataFor((root / "prefix/bin/tessal2").string()),
              installed.string());

    fs::create_directories(root / "elsewhere");
    fs::current_path(root / "elsewhere");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    std::string problem;
    const std::string folder = platform::ChooseDataFolder(installed.string(), problem);
    EXPECT_EQ(folder, (root / "data/tessal2").string());
    EXPECT_EQ(problem, "");

    ASSERT_TRUE(Enter(folder, installed));
    EXPECT_EQ(fs::current_path(), fs::path(folder));
    EXPECT_TRUE(fs::is_symlink("standard.vlf"));
    EXPECT_EQ(Get("standard.vlf"), "font");
    EXPECT_FALSE(fs::is_symlink("ptimes.vl!"));
    EXPECT_EQ(Get("ptimes.vl!"), "times");

    // The player's best times survive the next start; the data links are made afresh.
    Put(fs::path(folder) / "ptimes.vl!", "my times");
    fs::current_path(root / "elsewhere");
    ASSERT_TRUE(Enter(folder, installed));
    EXPECT_EQ(Get("ptimes.vl!"), "my times");
    EXPECT_EQ(Get("standard.vlf"), "font");

    // A picture of the player's own in place of a shipped one is what the game reads from then
    // on (tessal2-picture puts it there).
    fs::remove(fs::path(folder) / "Puzzle2.v~l");
    Put(fs::path(folder) / "Puzzle2.v~l", "my picture");
    fs::current_path(root / "elsewhere");
    ASSERT_TRUE(Enter(folder, installed));
    EXPECT_FALSE(fs::is_symlink("Puzzle2.v~l"));
    EXPECT_EQ(Get("Puzzle2.v~l"), "my picture");
    EXPECT_TRUE(fs::is_symlink("Puzzle1.v~l"));

    // Started in a folder that holds the game: it runs right there (the portable mode); the
    // player's folder is still the same one.
    EXPECT_EQ(platform::ChooseDataFolder(installed.string(), problem), "");
    EXPECT_EQ(platform::PlayerFolder(), folder);
    unsetenv("XDG_DATA_HOME");
}

// Makes a folder unwritable even for root (the immutable flag), or by its mode for anyone
// else; false when neither holds here.
bool MakeUnwritable(const fs::path& folder, bool on) {
    auto immutable = [&folder](bool set) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = set ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    };
    if (!on) {
        immutable(false);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        return true;
    }
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    immutable(true);
    std::ofstream probe(folder / "probe");
    return !probe;
}

// Each failing step says in one line which file or folder failed and why, and set-up fails.
TEST(DataFolder, EveryFailingStepIsNamed) {
    struct Case {
        const char* name;
        std::string missing;    // left out of the installed game
        bool folderIsAFile;     // the player's folder's place holds a file
        bool unwritableFolder;  // the player's folder exists and cannot be written
        std::string named;      // what the line must name
    };
    const Case cases[] = {
        {"no best times installed", "ptimes.vl!", false, false, "ptimes.vl!"},
        {"no saved games installed", "piecedat.vl!", false, false, "piecedat.vl!"},
        {"a song not installed", "tsl2_3.vlj", false, false, "tsl2_3.vlj"},
        {"the folder cannot be made", "", true, false, "tessal2"},
        {"the folder cannot be written", "", false, true, "standard.vlf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::GameFolder scratch;
        const fs::path root = scratch.Path();
        const fs::path installed = root / "prefix/share/tessal2";
        Install(installed, c.missing);
        const fs::path folder = root / "data/tessal2";
        if (c.folderIsAFile) {
            Put(folder, "not a folder");
        }
        if (c.unwritableFolder) {
            fs::create_directories(folder);
            if (!MakeUnwritable(folder, true)) {
                MakeUnwritable(folder, false);
                continue;  // nothing here keeps this user from writing it
            }
        }
        const platform::SetUp setUp =
            platform::EnterDataFolder(folder.string(), installed.string(), kAnyContent);
        if (c.unwritableFolder) {
            MakeUnwritable(folder, false);
        }
        EXPECT_FALSE(setUp.entered);
        EXPECT_NE(setUp.failure.find(c.named), std::string::npos) << setUp.failure;
        EXPECT_NE(fs::current_path(), folder);
    }
}

// The installed game run with its best times missing: the one line, status 1, no window.
TEST(DataFolder, TheGameEndsWithStatus1WhenSetUpFails) {
    testing_support::GameFolder scratch;
    const fs::path root = scratch.Path();
    Install(root / "prefix/share/tessal2", "ptimes.vl!");
    fs::create_directories(root / "prefix/bin");
    fs::copy_file(TESSAL_GAME, root / "prefix/bin/tessal2");
    fs::create_directories(root / "elsewhere");
    const std::string command = "cd '" + (root / "elsewhere").string() + "' && env -u DISPLAY " +
                                "-u WAYLAND_DISPLAY XDG_DATA_HOME='" + (root / "data").string() +
                                "' '" + (root / "prefix/bin/tessal2").string() + "' 2>'" +
                                (root / "said.txt").string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = Get(root / "said.txt");
    EXPECT_NE(said.find("ptimes.vl!"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// ---- The player's files, judged as the game judges them ----

constexpr platform::PlayerFile kGameFiles[] = {
    {halloffame::kBestTimesFile, halloffame::kBestTimesFileBound, halloffame::BestTimesWhole},
    {puzzle::kSavedGameFile, puzzle::kSavedGamesFileBound, puzzle::SavedGamesWhole},
};

// An installed game with the real data, and the place of the player's folder.
struct Installed {
    testing_support::GameFolder scratch;
    fs::path installed = fs::path(scratch.Path()) / "prefix/share/tessal2";
    fs::path folder = fs::path(scratch.Path()) / "data/tessal2";

    Installed() {
        fs::create_directories(installed);
        for (const auto& entry : fs::directory_iterator(TESSAL_DATA_DIR)) {
            fs::copy_file(entry.path(), installed / entry.path().filename());
        }
    }
    platform::SetUp Enter() const {
        return platform::EnterDataFolder(folder.string(), installed.string(), kGameFiles);
    }
    // Every file the game reads, through its link or not, is the installed one.
    void ExpectWhole(const std::string& what) const {
        for (const auto& entry : fs::directory_iterator(installed)) {
            const fs::path name = entry.path().filename();
            EXPECT_EQ(Get(folder / name), Get(entry.path())) << what << ": " << name;
        }
    }
    // The names in the player's folder that are none of the game's.
    std::vector<std::string> Others() const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!fs::exists(installed / entry.path().filename())) {
                others.push_back(entry.path().filename().string());
            }
        }
        return others;
    }
};

// A first start stopped at each of its file calls, as a kill or a power cut would stop it
// (before the call, or in the middle of a write): the next start plays with whole files, and
// nothing is lost on the way.
class FirstStartStopped : public ::testing::TestWithParam<testing_support::Fault> {};

TEST_P(FirstStartStopped, AtEveryCallIsMendedByTheNextStart) {
    int calls = 0;
    {
        Installed game;
        testing_support::Inject(testing_support::Fault::None, 0);
        ASSERT_TRUE(game.Enter().entered);
        calls = testing_support::injection.calls;
        platform::fileCalls = platform::SystemFileCalls();
        game.ExpectWhole("a clean first start");
        EXPECT_TRUE(game.Others().empty());
        std::printf("%d file calls in a first start\n", calls);
    }
    ASSERT_GT(calls, 40);
    const testing_support::Fault fault = GetParam();
    for (int at = 1; at <= calls + 1; ++at) {
        const std::string what = "stopped at call " + std::to_string(at) +
                                 (fault == testing_support::Fault::Stop ? "" : " mid-write");
        Installed game;
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing_support::Inject(fault, at);
            game.Enter();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const platform::SetUp next = game.Enter();
        ASSERT_TRUE(next.entered) << what << ": " << next.failure;
        EXPECT_TRUE(next.notices.empty()) << what << ": " << next.notices.front();
        game.ExpectWhole(what);
        // At most a temporary file left by the stop, which the next rewrite takes over.
        for (const std::string& other : game.Others()) {
            EXPECT_NE(other.find(".tmp"), std::string::npos) << what << ": " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FirstStartStopped,
                         ::testing::Values(testing_support::Fault::Stop,
                                           testing_support::Fault::StopMidWrite),
                         [](const ::testing::TestParamInfo<testing_support::Fault>& param) {
                             return param.param == testing_support::Fault::Stop ? "Stop"
                                                                                : "StopMidWrite";
                         });

// A best-times or saved-games file that does not read back whole is moved aside under a name
// of its own, the shipped copy takes its place, and the first screen says so; a whole one,
// or the player's link to a whole one, is left as it is.
TEST(DataFolder, APlayerFileThatIsNotWholeIsSetAsideNotLost) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        bool setAside;
    };
    const Case cases[] = {
        {"empty", [](const fs::path& f) { Put(f, ""); }, true},
        {"cut short", [](const fs::path& f) { Put(f, Get(f).substr(0, 100)); }, true},
        {"a FIFO", [](const fs::path& f) { mkfifo(f.c_str(), 0666); }, true},
        {"a link to an endless device",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, true},
        {"a huge sparse file",
         [](const fs::path& f) {
             Put(f, "x");
             (void)!truncate(f.c_str(), 2L << 30);
         },
         true},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, true},
        {"a link to a whole file elsewhere",
         [](const fs::path& f) {
             const fs::path mine = f.parent_path().parent_path() / "mine.bin";
             fs::copy_file(f.string() + ".kept", mine);
             fs::create_symlink(mine, f);
         },
         false},
    };
    for (const char* file : {"ptimes.vl!", "piecedat.vl!"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ", " + c.name);
            Installed game;
            ASSERT_TRUE(game.Enter().entered);
            const fs::path path = game.folder / file;
            fs::copy_file(path, path.string() + ".kept");
            if (std::string(c.name) != "cut short") {
                fs::remove(path);
            }
            c.make(path);
            fs::remove(path.string() + ".kept");
            const fs::file_type type = fs::symlink_status(path).type();
            const platform::SetUp next = game.Enter();
            ASSERT_TRUE(next.entered) << next.failure;
            game.ExpectWhole(c.name);
            const std::vector<std::string> others = game.Others();
            if (!c.setAside) {
                EXPECT_TRUE(next.notices.empty());
                EXPECT_TRUE(fs::is_symlink(path));
                EXPECT_TRUE(others.empty());
                continue;
            }
            ASSERT_EQ(others.size(), 1u);
            EXPECT_EQ(others[0].rfind(std::string(file) + ".damaged-", 0), 0u) << others[0];
            EXPECT_EQ(fs::symlink_status(game.folder / others[0]).type(), type);
            ASSERT_EQ(next.notices.size(), 1u);
            EXPECT_NE(next.notices[0].find(file), std::string::npos) << next.notices[0];
            EXPECT_NE(next.notices[0].find(others[0]), std::string::npos) << next.notices[0];
        }
    }
}

// A folder the player may not write (as a player who is not the super-user): whole files and
// links play, and what cannot be set aside is told.
TEST(DataFolder, AReadOnlyFolderWhoseFilesAreWholePlays) {
    Installed game;
    ASSERT_TRUE(game.Enter().entered);
    const std::string times = Get(game.folder / "ptimes.vl!");
    chmod(game.folder.c_str(), 0555);
    EXPECT_TRUE(testing_support::AsOrdinaryUser(game.scratch.Path(), [&game] {
        const platform::SetUp setUp = game.Enter();
        return setUp.entered && setUp.notices.empty();
    }));
    Put(game.folder / "piecedat.vl!", "");
    EXPECT_TRUE(testing_support::AsOrdinaryUser(game.scratch.Path(), [&game] {
        const platform::SetUp setUp = game.Enter();
        return setUp.entered && setUp.notices.size() == 1 &&
               setUp.notices[0] ==
                   "piecedat.vl! damaged or cut short, cannot be set aside: permission denied";
    }));
    chmod(game.folder.c_str(), 0755);
    EXPECT_EQ(Get(game.folder / "ptimes.vl!"), times);
    EXPECT_EQ(Get(game.folder / "piecedat.vl!"), "");
}

// The portable mode has no installed copy to put in place: a player file that does not read
// back whole is told, and left as it is.
TEST(DataFolder, ThePortableModeTellsAFileThatIsNotWhole) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    EXPECT_TRUE(platform::CheckPlayerFiles(kGameFiles).empty());
    fs::remove("ptimes.vl!");
    ASSERT_EQ(mkfifo("ptimes.vl!", 0666), 0);
    folder.Write("piecedat.vl!", "1,2");
    EXPECT_EQ(platform::CheckPlayerFiles(kGameFiles),
              (std::vector<std::string>{"ptimes.vl! not a plain file: left as it is",
                                        "piecedat.vl! damaged or cut short: left as it is"}));
    EXPECT_EQ(folder.Read("piecedat.vl!"), "1,2");
    EXPECT_EQ(fs::status("ptimes.vl!").type(), fs::file_type::fifo);
}

// Without a folder of the player's own the game says exactly why, and does not start.
TEST(DataFolder, WithoutAPlayersFolderTheReasonIsSaid) {
    Installed game;
    fs::create_directories(game.folder.parent_path());
    fs::current_path(game.folder.parent_path());
    const char* home = std::getenv("HOME");
    const std::string kept = home != nullptr ? home : "";
    unsetenv("XDG_DATA_HOME");
    struct Case {
        const char* home;
        std::string problem;
    };
    const Case cases[] = {
        {nullptr, "no folder for the best times and saved games: XDG_DATA_HOME is not set and "
                  "HOME is not set"},
        {"relative/home", "no folder for the best times and saved games: XDG_DATA_HOME is not "
                          "set and HOME is not an absolute path (relative/home)"},
    };
    for (const Case& c : cases) {
        if (c.home == nullptr) {
            unsetenv("HOME");
        } else {
            setenv("HOME", c.home, 1);
        }
        std::string problem;
        EXPECT_EQ(platform::ChooseDataFolder(game.installed.string(), problem), "");
        EXPECT_EQ(problem, c.problem);
    }
    setenv("HOME", kept.c_str(), 1);
}

// The pictures folder as the desktop names it in user-dirs.dirs.
TEST(DataFolder, PicturesFolderFromTheDesktopsList) {
    struct Case {
        const char* name;
        std::string userDirs;
        std::string folder;
    };
    const Case cases[] = {
        {"under the home", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"a full path", "XDG_PICTURES_DIR=\"/data/pics\"\r\n", "/data/pics"},
        {"the home itself", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
        {"comments and other folders only",
         "# XDG_PICTURES_DIR=\"$HOME/No\"\nXDG_MUSIC_DIR=\"$HOME/M\"\n", ""},
        {"a relative path is no folder", "XDG_PICTURES_DIR=\"Pics\"\n", ""},
        {"the last line counts", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
         "/home/ann/B"},
        {"no file", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::PicturesFolderIn(c.userDirs, "/home/ann"), c.folder) << c.name;
    }
}

}  // namespace
