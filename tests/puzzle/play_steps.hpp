// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted play for the game's tests: a hand that follows a script, with checks and moves
// computed at their instant (where a piece lands depends on what the box gave).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "selection/selection_state.hpp"
#include "support/steps.hpp"
#include "support/test_machine.hpp"

namespace play_steps {

/// A game's script: the generic steps, and the moves a player makes in a game.
class Steps : public testing_support::StepsOf<Steps> {
public:
    /// The hand moves to a screen pixel computed when the step runs.
    Steps& MoveTo(std::function<std::pair<int, int>()> where) {
        return Do([where] {
            const auto [x, y] = where();
            platform::HandMoveTo(2 * x, y);
        });
    }

    /// The size chooser: the option of sizeIndex, then DONE; the picture fades in.
    Steps& ChooseSize(int sizeIndex) {
        const int optionY[4] = {63, 94, 125, 155};
        return Then("wait 0.5\nclick 150 " + std::to_string(optionY[sizeIndex]) +
                    "\nwait 0.2\nclick 150 185\nwait 5");
    }
    /// A click on the puzzle box: a random piece shows in the Pieces frame.
    Steps& ShowAPiece() { return Then("click 190 20\nwait 0.05"); }
    /// Presses on the Pieces frame and keeps the button down: the piece hangs on the pointer.
    Steps& TakeShown() { return Then("move 277 25\ndown left\nwait 0.1"); }
    /// Takes a new piece from the box and drops it with its corner at a place of its own.
    Steps& TakeAndDrop(std::function<std::pair<int, int>()> where) {
        ShowAPiece().TakeShown().MoveTo(std::move(where));
        return Then("wait 0.05\nup left\nwait 0.05");
    }
};

/// The place of the piece now on the pointer, moved by (dx, dy) from its home cell.
inline std::function<std::pair<int, int>()> NearHome(int dx, int dy) {
    return [dx, dy] {
        const int p = puzzle::board.DraggedPiece;
        return std::pair<int, int>{puzzle::HomeX(p) + dx, puzzle::HomeY(p) + dy};
    };
}

inline std::function<std::pair<int, int>()> At(int x, int y) {
    return [x, y] { return std::pair<int, int>{x, y}; };
}

/// Whether the screen rectangle at (x, y) shows piece p's image exactly.
inline bool ShowsPiece(int p, int x, int y) {
    const auto image = puzzle::PieceImage(p);
    const int w = puzzle::board.PieceWidth, h = puzzle::board.PieceHeight;
    for (int v = 0; v < h; ++v) {
        for (int u = 0; u < w; ++u) {
            if (testing_support::Pixel(x + u, y + v) != image[4 + v * w + u]) {
                return false;
            }
        }
    }
    return true;
}

/// The game's four sizes as its table of sizes gives them: a piece's width and height in
/// pixels, and the highest place of the drag range (horizontal in driver units).
struct SizeNumbers {
    int width, height, dragXMax, dragYMax;
};
inline constexpr SizeNumbers kSizeNumbers[4] = {
    {30, 30, 558, 162}, {20, 15, 578, 177}, {15, 15, 588, 177}, {10, 10, 598, 182}};

/// Where a drop of a piece at (x, y) leaves the pointer, in driver units: the piece's centre,
/// held in the drag range, which is still set when the pointer is put there.
inline std::pair<int, int> PointerAfterDrop(int x, int y) {
    const SizeNumbers& size = kSizeNumbers[selection::state.SizeIndex];
    return {std::min(2 * x + size.width, size.dragXMax),
            std::min(y + size.height / 2, size.dragYMax)};
}

/// Whether every pixel of the rectangle has colour c.
inline bool AllOfColour(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (testing_support::Pixel(x, y) != c) {
                return false;
            }
        }
    }
    return true;
}

/// The pointer as the mouse driver holds it, in screen pixels (x rounded down).
inline std::pair<int, int> DriverPointer() {
    const platform::MouseDriver& m = platform::TheMachine().mouse;
    return {m.x, m.y};
}

}  // namespace play_steps
