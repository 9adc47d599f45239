// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game runs: the portable folder it was started in, or the player's own folder.
#include "platform/sdl/data_folder.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kReadOnly[] = {
    "standard.vlf", "tsl2_1.vlj",  "tsl2_2.vlj",  "tsl2_3.vlj",  "tsl2_4.vlj",
    "tsl2_5.vlj",   "Puzzle1.v~l", "Puzzle2.v~l", "Puzzle3.v~l", "Puzzle4.v~l",
    "bin_01.v~l",   "bin_02.v~l",  "bin_03.v~l",
};
constexpr const char* kWritable[] = {"ptimes.vl!", "piecedat.vl!"};

// The one line a failed set-up prints; false, so that the program ends with status 1.
bool SetUpFails(const std::string& what, const std::error_code& error) {
    std::fprintf(stderr, "tessal2: %s: %s\n", what.c_str(), error.message().c_str());
    return false;
}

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
    return PlayerFolder();
}

std::string PlayerFolder() {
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
    // Safer than the original: each call overwrote the same error code and the last one that
    // worked cleared it, so an installed game without its best-times file, say, was set up
    // "successfully" and ran without it. Every step is checked now, and the first that fails
    // is named with its reason.
    std::error_code error;
    const fs::path here(folder), from(installedData);
    fs::create_directories(here, error);
    if (error) {
        return SetUpFails("cannot make the folder " + here.string(), error);
    }
    for (const char* name : kReadOnly) {
        const fs::path link = here / name, target = from / name;
        const fs::file_type type = fs::symlink_status(link, error).type();
        if (type != fs::file_type::not_found) {
            if (error) {
                return SetUpFails("cannot look at " + link.string(), error);
            }
            if (type != fs::file_type::symlink) {
                continue;  // the player's own file
            }
            fs::remove(link, error);
            if (error) {
                return SetUpFails("cannot replace the link " + link.string(), error);
            }
        }
        if (!fs::exists(target, error)) {
            const auto missing = std::make_error_code(std::errc::no_such_file_or_directory);
            return SetUpFails("cannot find the installed file " + target.string(),
                              error ? error : missing);
        }
        fs::create_symlink(target, link, error);
        if (error) {
            return SetUpFails("cannot link " + link.string() + " to " + target.string(), error);
        }
    }
    for (const char* name : kWritable) {
        const fs::path copy = here / name, original = from / name;
        const bool present = fs::exists(copy, error);
        if (error) {
            return SetUpFails("cannot look at " + copy.string(), error);
        }
        if (present) {
            continue;  // the player's own best times or saved games
        }
        fs::copy_file(original, copy, error);
        if (error) {
            return SetUpFails("cannot copy " + original.string() + " to " + copy.string(), error);
        }
        // The installed copy is read-only; the player's own must not be.
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        error);
        if (error) {
            return SetUpFails("cannot make " + copy.string() + " writable", error);
        }
    }
    fs::current_path(here, error);
    if (error) {
        return SetUpFails("cannot enter the folder " + here.string(), error);
    }
    return true;
}

std::string PicturesFolderIn(const std::string& userDirs, const std::string& home) {
    // Lines as the desktop writes them: XDG_PICTURES_DIR="$HOME/Pictures", or a full path.
    std::istringstream lines(userDirs);
    std::string line, found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) {
            value.pop_back();
        }
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            value.replace(0, 5, home);
        }
        if (!value.empty() && value.front() == '/') {
            found = value;  // the last such line counts, as when the file is read by a shell
        }
    }
    return found;
}

std::string PicturesFolder() {
    // Safer than the original: only the environment was asked, which desktops seldom set; the
    // folder they name is in user-dirs.dirs.
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg != nullptr && *xdg == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') {
        return {};
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path configFolder =
        config != nullptr && *config == '/' ? fs::path(config) : fs::path(home) / ".config";
    std::ifstream in(configFolder / "user-dirs.dirs", std::ios::binary);
    const std::string userDirs((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    const std::string named = PicturesFolderIn(userDirs, home);
    return named.empty() ? (fs::path(home) / "Pictures").string() : named;
}

}  // namespace platform
