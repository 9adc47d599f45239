// SPDX-License-Identifier: GPL-3.0-or-later
// The saved-game file "piecedat.vl!" and the load and save dialogs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "input/hot_spot.hpp"
#include "puzzle/game_state.hpp"

namespace puzzle {

inline constexpr const char* kSavedGameFile = "piecedat.vl!";
/// The most the game reads of the file: two slots of 450 pieces written with the widest
/// numbers take some 20 000 bytes; a larger file is not a saved-games file and is refused
/// unread.
inline constexpr std::size_t kSavedGamesFileBound = 65536;

/// The first line of a slot.
struct SlotHeader {
    int16_t picture = 0;
    int16_t pieceCount = 0;
    int16_t placed = 0;   // pieces at home when saved
    int16_t seconds = 0;  // elapsed time when saved
};

/// One slot: its header and the piece lines 1..pieceCount (PosX, PosY, Level).
struct SavedSlot {
    SlotHeader header;
    std::array<int16_t, kMaxPieces + 1> PosX{};
    std::array<int16_t, kMaxPieces + 1> PosY{};
    std::array<int16_t, kMaxPieces + 1> Level{};
};

/// Both slots of the file; slot 0 is not used.
struct SavedGames {
    SavedSlot slot[3];
    bool whole[3] = {false, false, false};  // the slot's header and piece lines were all read
};

enum class SavedFileProblem { None, Missing, Unreadable, Damaged };

/// Reads the whole file: two headers and the piece lines of both slots, as one stream of
/// numbers. Anything missing, cut short or not a 16-bit number makes the slot it falls in, and
/// every slot after it, not whole; the file is then Damaged. None means both slots are whole.
[[nodiscard]] SavedFileProblem ReadSavedGames(SavedGames& games);
/// The same from the file's bytes (never Missing or Unreadable).
[[nodiscard]] SavedFileProblem ParseSavedGames(std::span<const uint8_t> bytes, SavedGames& games);
/// True when the file's bytes hold both slots whole (a start sets aside a file that does not).
bool SavedGamesWhole(const std::string& bytes);
/// The slot a save writes beside the new one when there is no file yet: a 50-piece game of
/// picture 1 just begun, every piece in the box (as the shipped file's first slot).
SavedSlot EmptySlot();
/// The file's text for both slots: numbers in decimal, commas, CR LF line ends.
std::string FormatSavedGames(const SavedGames& games);
/// A slot that can be loaded: one of the four sizes, a picture 0..3, and a board in which the
/// pieces out of the box hold the levels 1..n once each and lie inside the puzzle area.
bool IsLoadableSlot(const SavedSlot& slot);

/// Puts the slot's game on the board: its picture, size, pieces and clock.
void LoadSlot(const SavedSlot& slot);
/// The running game as a slot, with the pieces at home counted as placed.
SavedSlot RunningGame(int16_t placed);

/// The load and save dialog's buttons: OK of slot 1, OK of slot 2, Cancel.
inline constexpr input::Button kDialogButtons[3] = {
    {{244, 70, 273, 84, input::kSlotOk}, "OK", 255, 81},
    {{244, 129, 273, 143, input::kSlotOk + 1}, "OK", 255, 140},
    {{129, 168, 187, 184, input::kDone}, "Cancel", 140, 180},
};

/// mode 1 loads, mode 2 saves.
void SaveLoadDialog(int mode);

}  // namespace puzzle
