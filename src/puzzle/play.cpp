// SPDX-License-Identifier: GPL-3.0-or-later
// One game: set-up, the play loop with its dragging and dropping, the play screen.
#include "puzzle/play.hpp"

#include <algorithm>
#include <cmath>

#include "common/numeric.hpp"
#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/hall_of_fame.hpp"
#include "input/hot_spot.hpp"
#include "input/mouse.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "music/song.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "puzzle/menus.hpp"
#include "puzzle/saved_game.hpp"
#include "selection/choosers.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"
#include "shell/startup.hpp"

namespace puzzle {
namespace {

using graphics::kPset;

// ⌊r × n⌋ for a random r in [0, 1); exact in double, so it stays below n.
int RandomBelow(int n) {
    return static_cast<int>(std::floor(static_cast<double>(platform::Rnd()) * n));
}

// While a piece hangs on the pointer its top-left corner keeps the piece inside the area.
void SetDragRange() {
    const PuzzleSize& size = kPuzzleSizes[selection::state.SizeIndex];
    input::SetMouseRange(size.dragXMin, size.dragYMin, size.dragXMax, size.dragYMax);
}

void DrawPiece(int p) { graphics::PutBlock(board.PosX[p], board.PosY[p], PieceImage(p), kPset); }

// The pieces that lay under p come back in their stacking order, each drawn whole.
void RedrawPiecesUnder(int p) {
    const int n = CountOut();
    for (int k = 1; k <= n; ++k) {
        const int q = board.StackOrder[k];
        if (q != p && board.Level[q] > 0 && Overlaps(q, p)) {
            DrawPiece(q);
        }
    }
}

void ClearPiecePlace(int p) {
    graphics::FillBox(board.PosX[p], board.PosY[p], board.PosX[p] + board.PieceWidth - 1,
                      board.PosY[p] + board.PieceHeight - 1, 0);
}

void PickUp() {
    const int p = TopmostPieceAt(input::state.PointerX, input::state.PointerY);
    if (p == 0) {
        return;
    }
    SetDragRange();
    input::HidePointer();
    RaiseToTop(p);
    board.DragState = 1;
    board.DraggedPiece = static_cast<int16_t>(p);
    // The pointer stands for the piece's top-left corner during the whole drag.
    input::SetMousePos(2 * board.PosX[p], board.PosY[p]);
    input::state.PointerX = board.PosX[p];
    input::state.PointerY = board.PosY[p];
    ClearPiecePlace(p);
    RedrawPiecesUnder(p);
    graphics::GetBlock(board.PosX[p], board.PosY[p], board.PosX[p] + board.PieceWidth - 1,
                       board.PosY[p] + board.PieceHeight - 1, buffers.UnderPiece);
    board.DrawnX = board.PosX[p];
    board.DrawnY = board.PosY[p];
    graphics::PutBlock(board.DrawnX, board.DrawnY, PieceImage(p), kPset);
    NoteBoardChanged();
}

// Save-under: one restore of the old place, one block taken and one piece drawn at the new.
void Drag() {
    if (board.DragState == 1) {
        graphics::PutBlock(board.DrawnX, board.DrawnY, buffers.UnderPiece, kPset);
    } else {
        board.DragState = 1;
    }
    board.DrawnX = input::state.PointerX;
    board.DrawnY = input::state.PointerY;
    graphics::GetBlock(board.DrawnX, board.DrawnY, board.DrawnX + board.PieceWidth,
                       board.DrawnY + board.PieceHeight, buffers.UnderPiece);
    graphics::PutBlock(board.DrawnX, board.DrawnY, PieceImage(board.DraggedPiece), kPset);
}

void Drop() {
    const int d = board.DraggedPiece;
    if (board.DragState == 1) {
        board.PosX[d] = board.DrawnX;
        board.PosY[d] = board.DrawnY;
        graphics::PutBlock(board.DrawnX, board.DrawnY, buffers.UnderPiece, kPset);
    } else {  // released before it was ever drawn
        board.PosX[d] = input::state.PointerX;
        board.PosY[d] = input::state.PointerY;
    }
    Snap(d);
    DrawPiece(d);
    NoteBoardChanged();
    if (CountPlaced() == board.PieceCount) {
        ForgetKeptPuzzle();
        halloffame::ShowHallOfFame(2);
        input::flags.BackToMenu = 1;
        return;
    }
    // Kept as the game has it: the drag range is still set here, so near the right and
    // bottom edges the driver holds the pointer short of the piece's centre.
    input::SetMousePos(2 * board.PosX[d] + board.PieceWidth, board.PosY[d] + board.PieceHeight / 2);
    board.DragState = 0;
    input::SetMouseRange(0, 0, 636, 198);
    input::ShowPointer();
}

// The right button sends the piece under the pointer back to the box.
void SendBack() {
    const int p = TopmostPieceAt(input::state.PointerX, input::state.PointerY);
    if (p == 0) {
        return;
    }
    PutBack(p);
    input::HidePointer();
    ClearPiecePlace(p);
    RedrawPiecesUnder(p);
    input::ShowPointer();
    NoteBoardChanged();
}

// The first end of a song in a game is followed by 12 seconds of silence; later ends start
// the next random song at once, since the restart time is never set back.
void KeepMusic() {
    music::TickIfPlaying();
    if (music::LoopFlag() == -1 && board.SongRestartTime == 0) {
        music::KeyOffChannels();
        board.SongRestartTime = platform::TimeOfDay() + 12;
    }
    if (music::LoopFlag() == -1 && board.SongRestartTime < platform::TimeOfDay()) {
        music::StartRandomSong();
    }
}

// About once a second, and not while a menu is open.
void KeepClock() {
    if (input::flags.MenuState != 0) {
        return;
    }
    const float e = platform::TimeOfDay() - static_cast<float>(board.StartTime);
    if (board.NextClockUpdate < e) {
        const int seconds = common::RoundToInt(e);
        // Safer than the original: the stored value stops at the largest 16-bit number
        // instead of turning negative; the clock on screen goes on counting.
        board.ElapsedSeconds = static_cast<int16_t>(std::clamp(seconds, -32768, 32767));
        graphics::FillBox(54, 31, 122, 39, 0);
        graphics::DrawTime(62, 39, seconds, 1, game.FrameColour);
        board.NextClockUpdate = static_cast<float>(common::RoundToInt(e + 1));
    }
}

void PlayLoop() {
    input::InputState& in = input::state;
    for (;;) {
        KeepMusic();
        const input::MouseReading mouse = input::MouseRead();
        input::UpdatePointer(mouse);
        const bool left = mouse.left != 0, right = mouse.right != 0;
        if (input::IsEsc(input::ReadKey())) {
            input::HidePointer();
            shell::QuitProgram();
        }
        KeepClock();
        KeepIfDue();
        TrackMenus(left);
        if (input::flags.BackToMenu == 1) {
            return;
        }
        if (!left) {
            input::flags.MenuState = 0;
            game.MenuItem = -1;
            if (board.DragState > 0) {
                Drop();
                if (input::flags.BackToMenu == 1) {
                    return;
                }
            }
        }
        if (game.SeePuzzleShown == 0) {
            const bool inArea = in.PointerY > 39, inBar = in.PointerY < 40;
            if (right && in.ButtonLatch == 0 && board.DragState == 0 &&
                input::flags.MenuState == 0 && inArea) {
                SendBack();
            }
            // Kept as the game has it: the latch is not tested, so a press on empty space
            // that slides onto a piece picks it up.
            if (left && board.DragState == 0 && input::flags.MenuState == 0 && inArea) {
                PickUp();
            }
            if (left && board.DragState > 0 && in.PointerY > 39 &&
                (board.DragState == 555 || in.PointerX != board.DrawnX ||
                 in.PointerY != board.DrawnY)) {
                Drag();
            }
            // Kept as the game has it: holding the button on the box shows another piece on
            // every pass; the one shown at the release stays.
            if (left && input::flags.MenuState == 0 && inBar && board.DragState == 0) {
                input::CheckHotSpot(kPuzzleBoxSpot);
            }
            if (left && in.ButtonLatch == 0 && input::flags.MenuState == 0 && inBar &&
                board.DragState == 0) {
                for (const BarItem& item : kBarItems) {
                    input::CheckHotSpot(item.spot);
                }
            }
        }
        if (left && in.ButtonLatch == 0 && game.SeePuzzleShown == 2) {
            RedrawPlayScreen();
            game.SeePuzzleShown = 0;
        }
        in.ButtonLatch = (left || right) ? 1 : 0;
    }
}

// The pieces are on the board and the clock set: the music starts and the game is played,
// kept in the kept file until it is finished or restarted.
void PlayOn() {
    board.NextClockUpdate = 0;
    // Safer than the original: a game finished with its last piece still counted as dragged
    // would otherwise drop a stale piece into the next game on its first pass.
    board.DragState = 0;
    board.SongRestartTime = 0;
    music::KeyOffChannels();
    music::ResetFmChip();
    if (music::state.SoundOff == 0) {
        music::StartRandomSong();
    }
    keeping.found = false;
    keeping.onBoard = true;
    PlayLoop();
    ForgetKeptPuzzle();
}

}  // namespace

void PlayPuzzle() {
    input::HidePointer();
    selection::ChooseSize();
    SetPuzzleSize(selection::state.SizeIndex);
    input::HidePointer();
    graphics::ClearScreen();
    selection::state.CurrentPicture = selection::state.ChosenPicture;
    selection::ShowPicture();
    DrawPlayScreen();
    input::flags.MenuState = 0;
    CutPieces();
    input::ShowPointer();
    board.StartTime = common::RoundToInt(platform::TimeOfDay());
    board.ShownPiece = 0;
    PlayOn();
}

void GoOnWithKeptPuzzle() {
    graphics::ClearScreen();
    DrawPlayScreen();
    input::flags.MenuState = 0;
    LoadSlot(keeping.read.slot);
    board.ShownPiece = keeping.read.shownPiece;
    board.ElapsedSeconds = keeping.read.slot.header.seconds;
    RedrawPlayScreen();
    PlayOn();
}

void DrawPlayScreen() {
    game.TextColour = 15;
    game.PromptColour = 252;
    game.ItemColour = 253;
    game.PanelColour = 254;
    game.FrameColour = 255;
    graphics::SetPanelColors();

    for (const BarItem& item : kBarItems) {
        graphics::SetTextColor(item.gridColour);
        graphics::DrawLabel(item.label, item.row, item.column, item.x, item.y, item.colour);
    }
    graphics::DrawLabel("Time: ", 5, 3, 20, 39, 254, false);

    graphics::DrawBox(8, 41, 309, 192, game.FrameColour);
    const input::HotSpot& pieces = kBarItems[2].spot;
    graphics::DrawBox(pieces.left, pieces.top, pieces.right, pieces.bottom, game.FrameColour);

    // The puzzle box: a bevelled lid with fifty loose pieces on it.
    const input::HotSpot& box = kPuzzleBoxSpot;
    graphics::DrawBox(box.left, box.top, box.right, box.bottom, 255);
    graphics::DrawBox(165, 11, 218, 29, 255);
    graphics::FloodFill(163, 19, 254, 255);
    graphics::DrawLine(158, 5, 165, 12, 255);
    graphics::DrawLine(224, 35, 218, 29, 255);
    graphics::DrawLine(225, 5, 218, 12, 255);
    graphics::DrawLine(158, 35, 165, 28, 255);
    graphics::FloodFill(190, 17, 254, 255);
    for (int i = 1; i <= 50; ++i) {
        const int x = RandomBelow(60) + 160;
        const int y = RandomBelow(21) + 7;
        const int colour = RandomBelow(250);
        graphics::FillBox(x, y, x + 4, y + 4, colour);
        graphics::DrawBox(x, y, x + 4, y + 4, 255);
    }
}

void RedrawPlayScreen() {
    input::HidePointer();
    graphics::FillBox(0, 0, 319, 199, 0);
    DrawPlayScreen();
    for (int n = 1; n <= board.PieceCount; ++n) {
        if (board.Level[n] > 0) {
            DrawPiece(n);
        }
    }
    // The Pieces frame shows again the piece a click on it would take, so a click never
    // takes a piece the player cannot see.
    const int shown = board.ShownPiece;
    if (shown > 0 && shown <= board.PieceCount && board.Level[shown] == 0) {
        const int o = kPuzzleSizes[selection::state.SizeIndex].frameOffset;
        graphics::PutBlock(263 + o, 10 + o, PieceImage(shown), kPset);
    }
    input::ShowPointer();
}

void TakeShownPiece() {
    const int shown = board.ShownPiece;
    if (shown <= 0 || shown > board.PieceCount || board.Level[shown] != 0) {
        return;
    }
    board.DraggedPiece = static_cast<int16_t>(shown);
    SetDragRange();
    input::HidePointer();
    PushOut(shown);
    graphics::FillBox(262, 9, 293, 40, 0);
    // Safer than the original: the frame is empty now, and the piece it showed is forgotten;
    // sent back to the box, it could otherwise be taken again by a click on the empty frame.
    board.ShownPiece = 0;
    input::SetMousePos(524, 45);
    board.DragState = 555;
    NoteBoardChanged();
}

}  // namespace puzzle
