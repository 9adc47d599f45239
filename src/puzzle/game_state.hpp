// SPDX-License-Identifier: GPL-3.0-or-later
// What puzzle play keeps: its menus' flags, colour variables, the board and its buffers.
#pragma once

#include <array>
#include <cstdint>

namespace puzzle {

inline constexpr int kMaxPieces = 450;

/// Flags and values through which the play screen's hot-spots talk to its loop.
struct GameState {
    int16_t SlotChoice = 0;
    int16_t MenuItem = -1;
    int16_t SeePuzzleShown = 0;
    // Colour variables of the play screen and the dialogs drawn over it.
    int16_t TextColour = 15;
    int16_t PromptColour = 252;
    int16_t ItemColour = 253;
    int16_t PanelColour = 254;
    int16_t FrameColour = 255;
};
extern GameState game;

/// The puzzle as data: size, piece table, images, and the piece on the pointer.
struct Board {
    int16_t PieceCount = 0;
    int16_t PieceWidth = 0;
    int16_t PieceHeight = 0;
    int16_t SlotWords = 0;
    // Piece table, entries 1..PieceCount; entry 0 is never a piece.
    std::array<int16_t, kMaxPieces + 1> PosX{};
    std::array<int16_t, kMaxPieces + 1> PosY{};
    std::array<int16_t, kMaxPieces + 1> Level{};
    std::array<int16_t, kMaxPieces + 1> StackOrder{};
    int16_t ShownPiece = 0;
    int16_t DraggedPiece = 0;
    int16_t DragState = 0;
    int16_t DrawnX = 0;
    int16_t DrawnY = 0;
    int32_t StartTime = 0;
    int16_t ElapsedSeconds = 0;
    float NextClockUpdate = 0;
    /// When the song that reached its end is followed by the next one; 0 until the first end
    /// in a game.
    float SongRestartTime = 0;
};
extern Board board;

/// Image buffers, sized in bytes (twice the game's word counts).
struct Buffers {
    std::array<uint8_t, 32610 * 2> PieceImages{};
    std::array<uint8_t, 1529 * 2> UnderPiece{};
    std::array<uint8_t, 1367 * 2> UnderOptions{};
    std::array<uint8_t, 401 * 2> ItemStrip{};
};
extern Buffers buffers;

/// Start-up state of all three (tests and a new run start clean).
void ResetGameState();

}  // namespace puzzle
