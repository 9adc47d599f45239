// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game runs: its data folder, chosen before the game starts.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// The running program's own path, wherever the command line found it.
std::string ExecutablePath(const char* argv0);

/// The installed data beside an executable in <prefix>/bin: <prefix>/share/tessal2.
std::string InstalledDataFor(const std::string& executablePath);

/// The game reads and writes only its current directory. When that already holds the game's
/// files (build/data, a portable copy) the game runs there, and this returns "". Otherwise,
/// when installedData holds the game, it runs in the player's own folder, returned here:
/// $XDG_DATA_HOME/tessal2, or ~/.local/share/tessal2. When neither gives an absolute path,
/// problem says exactly that (and the result is "").
std::string ChooseDataFolder(const std::string& installedData, std::string& problem);

/// The player's own folder, wherever the game is started: $XDG_DATA_HOME/tessal2, or
/// ~/.local/share/tessal2; "" when neither gives an absolute path.
std::string PlayerFolder();

/// A file the game writes in the player's folder (the best times, the saved games): the most
/// its reader reads, and whether its bytes are whole (none: any file read is taken as whole).
struct PlayerFile {
    const char* name;
    std::size_t bound;
    bool (*whole)(const std::string& bytes);
};

/// What making the player's folder ready came to.
struct SetUp {
    bool entered = false;              // the folder is the current directory: the game can run
    std::string failure;               // otherwise why not, in one line naming file and reason
    std::vector<std::string> notices;  // what the player is told on the first screen
};

/// Makes the player's folder ready and enters it, touching only what is missing or wrong: a
/// missing link to an installed read-only file is made, one that leads nowhere is made afresh
/// (a file or working link of the player's own by that name is left alone); a missing player
/// file is copied from the installed one, and one that does not read back whole is moved aside
/// as NAME.damaged-DATE and copied afresh. Every write is a whole-file rewrite. A folder whose
/// files and links are whole is entered though it cannot be written; a player file that cannot
/// be copied or set aside is a notice, not a failure.
[[nodiscard]] SetUp EnterDataFolder(const std::string& folder, const std::string& installedData,
                                    std::span<const PlayerFile> playerFiles);

/// The portable mode's player files, in the current folder (there is no installed copy to put
/// in their place): a notice for each that is there but does not read back whole.
std::vector<std::string> CheckPlayerFiles(std::span<const PlayerFile> playerFiles);

/// The folder the desktop keeps pictures in: $XDG_PICTURES_DIR when set, else the
/// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else
/// ~/Pictures; "" without a home.
std::string PicturesFolder();

/// The pictures folder a user-dirs.dirs text names for this home ("" when it names none).
std::string PicturesFolderIn(const std::string& userDirs, const std::string& home);

}  // namespace platform
