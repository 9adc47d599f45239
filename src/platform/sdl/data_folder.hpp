// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game runs: its data folder, chosen before the game starts.
#pragma once

#include <string>

namespace platform {

/// The running program's own path, wherever the command line found it.
std::string ExecutablePath(const char* argv0);

/// The installed data beside an executable in <prefix>/bin: <prefix>/share/tessal2.
std::string InstalledDataFor(const std::string& executablePath);

/// The game reads and writes only its current directory. When that already holds the game's
/// files (build/data, a portable copy) the game runs there, and this returns "". Otherwise,
/// when installedData holds the game, it runs in the player's own folder, returned here:
/// $XDG_DATA_HOME/tessal2, or ~/.local/share/tessal2.
std::string ChooseDataFolder(const std::string& installedData);

/// The player's own folder, wherever the game is started: $XDG_DATA_HOME/tessal2, or
/// ~/.local/share/tessal2; "" when neither gives an absolute path.
std::string PlayerFolder();

/// Makes the player's folder ready and enters it: the read-only files are linked afresh to the
/// installed ones (a file of the player's own by that name is left alone), and the best times
/// and saved games are copied there once, on first run. Every step is checked: on the first
/// that fails, one line on standard error names the file or folder and the reason, and the
/// result is false.
bool EnterDataFolder(const std::string& folder, const std::string& installedData);

/// The folder the desktop keeps pictures in: $XDG_PICTURES_DIR when set, else the
/// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else
/// ~/Pictures; "" without a home.
std::string PicturesFolder();

/// The pictures folder a user-dirs.dirs text names for this home ("" when it names none).
std::string PicturesFolderIn(const std::string& userDirs, const std::string& home);

}  // namespace platform
