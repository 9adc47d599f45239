// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game runs: the portable folder it was started in, or the player's own folder.
#include "platform/sdl/data_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/files.hpp"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* kReadOnly[] = {
    "standard.vlf", "tsl2_1.vlj",  "tsl2_2.vlj",  "tsl2_3.vlj",  "tsl2_4.vlj",
    "tsl2_5.vlj",   "Puzzle1.v~l", "Puzzle2.v~l", "Puzzle3.v~l", "Puzzle4.v~l",
    "bin_01.v~l",   "bin_02.v~l",  "bin_03.v~l",
};

bool HoldsGame(const fs::path& folder) {
    std::error_code ignored;
    return fs::exists(folder / "standard.vlf", ignored);
}

std::string Problem(const std::string& what, int error) {
    return what + ": " + FileProblemText(error);
}

// Makes the folder and those above it; 0 or the error number.
int MakeFolders(const std::string& folder) {
    if (fileCalls.mkdir(folder.c_str(), 0777) == 0) {
        return 0;
    }
    int error = errno;
    if (error == ENOENT) {
        const std::size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || slash == 0) {
            return ENOENT;
        }
        if (const int above = MakeFolders(folder.substr(0, slash)); above != 0) {
            return above;
        }
        error = fileCalls.mkdir(folder.c_str(), 0777) == 0 ? 0 : errno;
    }
    if (error != EEXIST) {
        return error;
    }
    const int fd = fileCalls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    fileCalls.close(fd);
    return 0;
}

// True when the name leads to something that can be opened (a link that leads nowhere does
// not); it is never waited on.
bool Leads(const std::string& name) {
    const int fd = fileCalls.open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    fileCalls.close(fd);
    return true;
}

// The link to an installed read-only file: made when missing, made afresh when it leads
// nowhere; "" or the failure.
std::string LinkInstalled(const std::string& link, const std::string& target) {
    struct stat info {};
    const bool present = fileCalls.lstat(link.c_str(), &info) == 0;
    if (!present && errno != ENOENT) {
        return Problem("cannot look at " + link, errno);
    }
    if (present && (!S_ISLNK(info.st_mode) || Leads(link))) {
        return {};  // the player's own file, or a link that works
    }
    if (!Leads(target)) {
        return Problem("cannot find the installed file " + target, errno);
    }
    if (present && fileCalls.unlink(link.c_str()) != 0) {
        return Problem("cannot replace the link " + link, errno);
    }
    if (fileCalls.symlink(target.c_str(), link.c_str()) != 0) {
        return Problem("cannot link " + link + " to " + target, errno);
    }
    return {};
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Reads a player file back: 0 when whole, ENOENT when missing, otherwise what is wrong with
// it, in words in why.
int ReadBack(const std::string& path, const PlayerFile& file, std::string& why) {
    std::string bytes;
    const int error = ReadWholeFile(path, bytes, file.bound);
    if (error == 0 && (file.whole == nullptr || file.whole(bytes))) {
        return 0;
    }
    why = error != 0 ? FileProblemText(error) : "damaged or cut short";
    return error != 0 ? error : EINVAL;
}

// A player file: kept when whole; copied when missing; set aside and copied when it does not
// read back whole. "" or the failure; what the player must know goes to notices.
std::string ReadyPlayerFile(const std::string& path, const std::string& installed,
                            const PlayerFile& file, std::vector<std::string>& notices) {
    std::string why;
    const int error = ReadBack(path, file, why);
    if (error == 0) {
        return {};
    }
    std::string shipped;
    if (const int e = ReadWholeFile(installed, shipped, file.bound); e != 0) {
        return Problem("cannot read the installed file " + installed, e);
    }
    const std::string name = NameOf(path);
    if (error != ENOENT) {
        // Safer than the original: a best-times or saved-games file left empty or cut short
        // (a first start cut short, a full disk) was kept for ever, so no save was taken and
        // no time ranked. Such a file, or one that cannot be read, is moved aside under a
        // name of its own (never deleted) and the installed copy takes its place.
        const std::string aside = AsideName(path);
        if (fileCalls.rename(path.c_str(), aside.c_str()) != 0) {
            notices.push_back(name + " " + why +
                              ", cannot be set aside: " + FileProblemText(errno));
            return {};
        }
        notices.push_back(name + " " + why + ": kept as " + NameOf(aside));
    }
    // Safer than the original: the copy went straight to its final name, so a kill or a full
    // disk left it empty; it is written as every rewrite is, whole or not at all.
    if (const int e = ReplaceFile(path, shipped); e != 0) {
        notices.push_back(name + " cannot be written: " + FileProblemText(e));
    }
    return {};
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

std::string ChooseDataFolder(const std::string& installedData, std::string& problem) {
    problem.clear();
    std::error_code ignored;
    if (HoldsGame(fs::current_path(ignored)) || !HoldsGame(installedData)) {
        return {};
    }
    std::string folder = PlayerFolder();
    if (folder.empty()) {
        // Safer than the original: the game went on in the current folder and blamed the font.
        const char* home = std::getenv("HOME");
        problem =
            std::string("no folder for the best times and saved games: XDG_DATA_HOME is ") +
            (std::getenv("XDG_DATA_HOME") == nullptr ? "not set" : "not an absolute path") +
            " and HOME is " +
            (home == nullptr ? "not set" : "not an absolute path (" + std::string(home) + ")");
    }
    return folder;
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

SetUp EnterDataFolder(const std::string& folder, const std::string& installedData,
                      std::span<const PlayerFile> playerFiles) {
    // Safer than the original: each call overwrote the same error code and the last one that
    // worked cleared it, so an installed game without its best-times file, say, was set up
    // "successfully" and ran without it. Every step is checked now, and the first that fails
    // is named with its reason.
    // Safer than the original: every start removed and made again all the links, so a folder
    // that could not be written stopped the game; only what is missing or wrong is touched.
    SetUp result;
    if (const int error = MakeFolders(folder); error != 0) {
        result.failure = Problem("cannot make the folder " + folder, error);
        return result;
    }
    for (const char* name : kReadOnly) {
        result.failure = LinkInstalled(folder + "/" + name, installedData + "/" + name);
        if (!result.failure.empty()) {
            return result;
        }
    }
    for (const PlayerFile& file : playerFiles) {
        result.failure = ReadyPlayerFile(folder + "/" + file.name, installedData + "/" + file.name,
                                         file, result.notices);
        if (!result.failure.empty()) {
            return result;
        }
    }
    std::error_code error;
    fs::current_path(folder, error);
    if (error) {
        result.failure = "cannot enter the folder " + folder + ": " + error.message();
        return result;
    }
    result.entered = true;
    return result;
}

std::vector<std::string> CheckPlayerFiles(std::span<const PlayerFile> playerFiles) {
    // Safer than the original: a best-times file the game could not read was passed over in
    // silence until a finished puzzle's time could not be saved.
    std::vector<std::string> notices;
    for (const PlayerFile& file : playerFiles) {
        std::string why;
        const int error = ReadBack(file.name, file, why);
        if (error != 0 && error != ENOENT) {
            notices.push_back(std::string(file.name) + " " + why + ": left as it is");
        }
    }
    return notices;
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
