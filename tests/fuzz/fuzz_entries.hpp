// SPDX-License-Identifier: GPL-3.0-or-later
// One entry per file loader of the game: the bytes become the file, the loader reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// What a loader did with the bytes: read them, or refused them and ended the program (the
/// game's own way of saying no, never a fault).
enum class Outcome { Loaded, Refused };

/// "standard.vlf" through the font loader.
Outcome FuzzFont(const uint8_t* data, std::size_t size);
/// A song file through the song loader, then a few seconds of it played by the sequencer.
Outcome FuzzSong(const uint8_t* data, std::size_t size);
/// A picture file into the buffers of all four capacities (each then drawn as the game draws
/// it), and both palette reads.
Outcome FuzzPicture(const uint8_t* data, std::size_t size);
/// "ptimes.vl!" through the start-up read; what was read must write back the same.
Outcome FuzzBestTimes(const uint8_t* data, std::size_t size);
/// "piecedat.vl!" through the load dialog: slot 1 or 2 by the last byte.
Outcome FuzzSavedGameLoad(const uint8_t* data, std::size_t size);
/// "piecedat.vl!" through the save dialog, which reads the other slot and keeps it.
Outcome FuzzSavedGameSave(const uint8_t* data, std::size_t size);
/// A runner script through its parser.
Outcome FuzzScript(const uint8_t* data, std::size_t size);

/// The entry of a target by its name ("font", "song", ...), or nullptr.
using Entry = Outcome (*)(const uint8_t*, std::size_t);
Entry EntryNamed(const std::string& name);

}  // namespace fuzz
