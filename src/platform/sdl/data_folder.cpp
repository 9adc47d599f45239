// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game runs: the portable folder it was started in, or the player's own folder.
#include "platform/sdl/data_folder.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kReadOnly[] = {
    "standard.vlf", "tsl2_1.vlj",  "tsl2_2.vlj",  "tsl2_3.vlj",  "tsl2_4.vlj",  "tsl2_5.vlj",
    "Puzzle1.v~l",  "Puzzle2.v~l", "Puzzle3.v~l", "Puzzle4.v~l", "bin_01.v~l",  "bin_02.v~l",
    "bin_03.v~l",
};
constexpr const char* kWritable[] = {"ptimes.vl!", "piecedat.vl!"};

bool HoldsGame(const fs::path& folder) {
    std::error_code ignored;
    return fs::exists(folder / "standard.vlf", ignored);
}

}  // namespace

std::string ExecutablePath(const char* argv0) {
    std::error_code ignored;
    const fs::path self = fs::read_symlink("/proc/self/exe", ignored);
    return self.empty() ? fs::weakly_canonical(argv0, ignored).string() : self.string();
}

std::string InstalledDataFor(const std::string& executablePath) {
    return (fs::path(executablePath).parent_path().parent_path() / "share" / "tessal2").string();
}

std::string ChooseDataFolder(const std::string& installedData) {
    std::error_code ignored;
    if (HoldsGame(fs::current_path(ignored)) || !HoldsGame(installedData)) {
        return {};
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') {
        return (fs::path(xdg) / "tessal2").string();
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') {
        return {};
    }
    return (fs::path(home) / ".local" / "share" / "tessal2").string();
}

bool EnterDataFolder(const std::string& folder, const std::string& installedData) {
    std::error_code error;
    const fs::path here(folder), from(installedData);
    fs::create_directories(here, error);
    for (const char* name : kReadOnly) {
        const fs::path link = here / name;
        if (fs::is_symlink(link, error)) {
            fs::remove(link, error);
        } else if (fs::exists(link, error)) {
            continue;  // the player's own file
        }
        fs::create_symlink(from / name, link, error);
    }
    for (const char* name : kWritable) {
        if (!fs::exists(here / name, error)) {
            fs::copy_file(from / name, here / name, error);
            // The installed copy is read-only; the player's own must not be.
            fs::permissions(here / name, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, error);
        }
    }
    fs::current_path(here, error);
    if (error) {
        std::fprintf(stderr, "tessal2: cannot use %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace platform
