// SPDX-License-Identifier: GPL-3.0-or-later
// The kept puzzle "resume.vl!": the puzzle on the board, kept while it is not finished so that
// closing the game never loses it, and gone on with at the next start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "puzzle/saved_game.hpp"

namespace puzzle {

inline constexpr const char* kKeptPuzzleFile = "resume.vl!";
/// 450 pieces of the widest numbers take some 8 000 bytes; a larger file is refused unread.
inline constexpr std::size_t kKeptPuzzleBound = 32768;
/// The title's notice when a whole kept puzzle is there.
inline constexpr const char* kKeptNotice = "Your puzzle is kept: Begin game goes on with it";

/// A kept puzzle: the saved-game slot's record and the piece in the Pieces frame.
struct KeptPuzzle {
    SavedSlot slot;
    int16_t shownPiece = 0;
};

/// What the keeping knows: the puzzle read at the start, and the writes of the one on the board.
struct Keeping {
    bool found = false;       // a whole kept puzzle was read at the start, not yet gone on with
    KeptPuzzle read;          // that puzzle
    bool onBoard = false;     // a puzzle is on the board and not finished
    bool pending = false;     // the board changed since the last write
    double writtenAt = -1e9;  // when the kept file was last written (the port's seconds)
};
extern Keeping keeping;

/// Start-up values; also hands the platform the way to keep the puzzle now.
void ResetKeeping();

/// The file's bytes: a magic line with the version, the slot's lines as the saved-game file
/// has them, the Pieces frame's piece, and an end line with a check of all before it.
std::string FormatKeptPuzzle(const KeptPuzzle& kept);
/// True, with kept filled, when the bytes are a whole kept puzzle that can be loaded.
bool ParseKeptPuzzle(const std::string& bytes, KeptPuzzle& kept);

/// At the start: a whole kept puzzle is remembered and told on the title; a damaged one is set
/// aside as resume.vl!.damaged-DATE, with a notice.
void ReadKeptPuzzle();

/// The board changed by the player's hand: the kept file is written at the next chance, at
/// most once a second.
void NoteBoardChanged();
/// Writes the kept file when a change waits and a second has passed since the last write.
void KeepIfDue();
/// Writes the kept file at once when a puzzle is on the board and not finished.
void KeepPuzzleNow();
/// The puzzle is finished or restarted: the kept file goes.
void ForgetKeptPuzzle();

}  // namespace puzzle
