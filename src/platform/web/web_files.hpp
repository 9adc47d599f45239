// SPDX-License-Identifier: GPL-3.0-or-later
// The game's folder in the browser: kept in the page's persistent storage (IndexedDB).
#pragma once

#include <cstddef>
#include <string>

namespace platform::web {

/// The folder the game runs in, mounted on the browser's storage by the page.
inline constexpr const char* kGameFolder = "/tessal";
/// Where the page unpacks the shipped data.
inline constexpr const char* kShippedFolder = "/shipped";
/// Where the page puts a file of the player's files to import, and takes an export from.
inline constexpr const char* kExchangeFile = "/exchange.t2f";

/// The largest file the game has: a picture or a song (their readers allow 128 KiB).
inline constexpr std::size_t kLargestFile = 131072;

/// Makes the game's folder ready and enters it: the shipped read-only files are put there
/// afresh whenever they differ, but for a puzzle picture the player's own stands in place of;
/// the best times and saved games only when there are none yet (the first visit); then the
/// folder is stored. False when it cannot be entered.
bool EnterGameFolder();

/// Stores the game's folder as it is now in the browser's storage (before the page is hidden
/// or closed): every file of it, in one transaction. False when storage refused it.
bool StoreGameFolder();

/// Puts everything the player owns in the game's folder (the best times, the saved games and
/// every file of the player's own) into kExchangeFile as one file. False when it cannot, with
/// what to say in `said` either way.
bool ExportFiles(std::string& said);
/// Replaces the player's files with those of the file in kExchangeFile, once it has been
/// found whole and sound; a damaged or foreign file changes nothing. With what to say.
bool ImportFiles(std::string& said);

}  // namespace platform::web
