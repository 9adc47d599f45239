// SPDX-License-Identifier: GPL-3.0-or-later
// The overview and how-to-play screens: the overview, the hands-on demonstration with its
// mock puzzle box, the tips and the closing screen.
#include "shell/how_to_play.hpp"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"
#include "selection/picture_file.hpp"
#include "shell/shell_state.hpp"

namespace shell {
namespace {

using graphics::DrawLines;
using graphics::kClickToContinue;
using graphics::TextLine;

using graphics::DrawText;

constexpr TextLine kOverview[] = {
    {"Overview Of Tessal II", 70, 5, 1, 3, 3, 75},
    {"Be prepared to be blown away by", 44, 35, 1, 1, 8, 130},
    {"Tessal II, a new jigsaw puzzle game", 28, 48, 1, 1, 8, 130},
    {"complete with fully digitized graphics,", 26, 61, 1, 1, 8, 130},
    {"100% mouse compatibility, and amazing", 25, 74, 1, 1, 8, 130},
    {"Sound Blaster music.", 28, 87, 1, 1, 8, 130},
    {"This isn't just any dull jigsaw", 44, 100, 1, 1, 8, 130},
    {"puzzle game, it's loaded with other", 28, 113, 1, 1, 8, 130},
    {"features such as a Save Game option,", 27, 126, 1, 1, 8, 130},
    {"Hall of Fame, and puzzles of up to 450", 26, 139, 1, 1, 8, 130},
    {"pieces!  I think you will agree with us", 24, 152, 1, 1, 8, 130},
    {"that this is the overall best game of", 24, 165, 1, 1, 8, 130},
    {"its kind.  ", 26, 178, 1, 1, 8, 130},
    {kClickToContinue, 28, 189, 1, 1, 6, 192},
};

constexpr TextLine kDemoTexts[] = {
    {"How to Play Tessal II", 60, 5, 1, 3, 3, 11},
    {"Tessal II is 100% mouse compatible -", 28, 35, 1, 1, 8, 200},
    {"all you need to do is point and click.", 23, 48, 1, 1, 8, 200},
    {"To get a new piece, click on the puzzle box", 8, 73, 1, 1, 8, 130},
};

struct TipLine {
    int y, colour;
    const char* text;
};

constexpr TipLine kTips[] = {
    {40, 185, "#1 When doing a large puzzle, take out many"},
    {50, 183, "   pieces from the puzzle box, then work"},
    {60, 181, "   them out later - it saves a lot of time"},
    {75, 178, "#2 Always do the edges first"},
    {90, 175, "#3 Get rid of any pieces that may clutter"},
    {100, 173, "   up the work area by clicking them with"},
    {110, 171, "   the right mouse button"},
    {125, 168, "#4 Refer to the entire puzzle often by"},
    {135, 166, "   using the 'See Puzzle' option in the"},
    {145, 164, "   'Options' menu"},
    {160, 161, "#5 The soundtrack for this game repeats"},
    {170, 159, "   over and over - after countless hours of"},
    {180, 157, "   play, it might be a good idea to turn the"},
    {190, 155, "   sound off, or play a CD in the background"},
};

constexpr TextLine kClosing[] = {
    {"There you go!", 108, 48, 1, 1, 2, 192},
    {"Now you know how to play Tessal 2!  All", 28, 68, 1, 1, 8, 66},
    {"other items in the game, such as using menus", 7, 80, 1, 1, 8, 66},
    {"or choosing a picture, are self-explanatory.", 7, 92, 1, 1, 8, 66},
    {kClickToContinue, 28, 189, 1, 1, 6, 192},
};

// The demonstration borrows the play screen's buffers: the piece lives in the dragged-piece
// buffer and the screen under it in the Options menu's save-under buffer.
auto& DemoPiece() { return puzzle::buffers.UnderPiece; }
auto& UnderDemoPiece() { return puzzle::buffers.UnderOptions; }

// Where the piece was dropped at the end of the drag; the right click must hit it there.
struct DropCorner {
    int x = 0, y = 0;
};

input::MouseReading ReadPointer() {
    const input::MouseReading mouse = input::MouseRead();
    input::UpdatePointer(mouse);
    return mouse;
}

// Screen 1: what the game is.
void OverviewScreen() {
    state.TutorialStep = 0;
    input::HidePointer();
    graphics::ClearScreen();
    graphics::LoadTiledScreenPalette({{9, 8, 4}, {8, 7, 3}, {7, 6, 2}, {6, 5, 1}});
    selection::TileBackground();
    DrawLines(kOverview);
    input::WaitForClick();
    graphics::ClearScreen();
}

// The puzzle box of the play screen with a rim, bevelled corners and loose pieces inside.
void DrawMockPuzzleBox() {
    puzzle::GameState& game = puzzle::game;
    game.TextColour = 209;
    game.PromptColour = 207;
    const int rim = game.TextColour, edge = game.PromptColour;
    graphics::DrawBox(158, 105, 225, 135, edge);
    graphics::DrawBox(165, 111, 218, 129, edge);
    graphics::FloodFill(163, 119, rim, edge);
    graphics::DrawLine(158, 105, 165, 112, edge);
    graphics::DrawLine(224, 135, 218, 129, edge);
    graphics::DrawLine(225, 105, 218, 112, edge);
    graphics::DrawLine(158, 135, 165, 128, edge);
    graphics::FloodFill(190, 117, rim, edge);
    // Fifty loose pieces at random places in random colours, new ones on every visit; each
    // piece draws its numbers in the order x, y, colour.
    for (int piece = 0; piece < 50; ++piece) {
        const double rx = platform::Rnd();
        const int x = static_cast<int>(std::floor(rx * 60)) + 160;
        const double ry = platform::Rnd();
        const int y = static_cast<int>(std::floor(ry * 21)) + 107;
        const double rc = platform::Rnd();
        const int c = static_cast<int>(std::floor(rc * 4 + 1)) * 62;
        graphics::FillBox(x, y, x + 4, y + 4, c);
        graphics::DrawBox(x, y, x + 4, y + 4, edge);
    }
}

// The play screen's menu bar, twelve text rows lower, with an empty Pieces frame under it.
void DrawMockMenuBar() {
    graphics::SetTextColor(217);
    graphics::DrawLabel("Pieces", 13, 33, 257, 103, 217);
    graphics::DrawLabel("File", 13, 2, 8, 103, 217);
    graphics::DrawLabel("Options", 13, 11, 81, 103, 217);
    graphics::DrawBox(261, 108, 294, 141, 217);
}

// Screen 2: the demonstration's set-up.
void DrawDemonstration() {
    graphics::FillBox(0, 94, 319, 0, 1);
    DrawLines(kDemoTexts);
    DrawMockPuzzleBox();
    graphics::DrawBox(9, 142, 308, 200, 209);  // the puzzle area; its bottom edge is off screen
    DrawMockMenuBar();
    DrawText(std::string("puzzle box ") + static_cast<char>(24), 136, 139, 1, 1, 8, 200);
    DrawText("puzzle area", 130, 189, 1, 1, 8, 200);
    graphics::SetDacColor(15, 60, 60, 60);
    input::ShowPointer();
}

// Step 1: a piece was taken from the box and waits in the Pieces frame.
void PieceTaken() {
    graphics::FillBox(8, 73, 320, 84, 1);
    DrawText("Now drag the piece into the puzzle area", 18, 73, 1, 1, 8, 130);
}

// Step 2: the Pieces frame was clicked; the piece follows the mouse until the button is let go.
void DragPiece(DropCorner& drop) {
    puzzle::Board& b = puzzle::board;
    input::HidePointer();
    // Screen x 10..279, y 142..168: the 31 x 31 piece stays inside the mock puzzle area.
    input::SetMouseRange(19, 142, 558, 168);
    input::SetMousePos(300, 150);
    b.DrawnX = 150;
    b.DrawnY = 150;
    graphics::GetBlock(150, 150, 180, 180, UnderDemoPiece());
    graphics::FillBox(262, 109, 293, 140, 0);
    graphics::PutBlock(150, 150, DemoPiece(), graphics::kPset);
    // The pointer stays hidden: the piece itself shows where the mouse is.
    for (;;) {
        const input::MouseReading mouse = ReadPointer();
        music::TickIfOn();
        const input::InputState& in = input::state;
        if (in.PointerX != b.DrawnX || in.PointerY != b.DrawnY) {
            graphics::PutBlock(b.DrawnX, b.DrawnY, UnderDemoPiece(), graphics::kPset);
            b.DrawnX = in.PointerX;
            b.DrawnY = in.PointerY;
            graphics::GetBlock(b.DrawnX, b.DrawnY, b.DrawnX + 30, b.DrawnY + 30, UnderDemoPiece());
            graphics::PutBlock(b.DrawnX, b.DrawnY, DemoPiece(), graphics::kPset);
        }
        if (mouse.left == 0) {
            break;
        }
    }
    drop.x = b.DrawnX;
    drop.y = b.DrawnY;
    graphics::FillBox(8, 73, 320, 84, 1);
    DrawText("To put a piece back into the puzzle box,", 8, 68, 1, 1, 8, 130);
    DrawText("click on the piece with the right button", 8, 78, 1, 1, 8, 130);
    input::ShowPointer();
}

// Step 3: a right click on the dropped piece puts it back. Only the inside counts, not the
// piece's outermost ring of pixels.
void PutPieceBack(const DropCorner& drop) {
    input::SetMouseRange(0, 0, 636, 198);
    for (;;) {
        const input::MouseReading mouse = ReadPointer();
        music::TickIfOn();
        const int x = input::state.PointerX, y = input::state.PointerY;
        if (mouse.right != 0 && drop.x < x && x < drop.x + 30 && drop.y < y && y < drop.y + 30) {
            break;
        }
    }
    input::HidePointer();
    graphics::PutBlock(drop.x, drop.y, UnderDemoPiece(), graphics::kPset);
    graphics::FillBox(0, 68, 320, 199, 0);
    DrawText("When the piece fits correctly,", 32, 98, 1, 1, 8, 200);
    DrawText("it will magically fall into place.", 23, 112, 1, 1, 8, 200);
    DrawText(kClickToContinue, 28, 189, 1, 1, 6, 192);
    input::WaitForClick();
}

// Step 4, screen 3: five tips, fading line by line down the ramp. A button still held from
// the click that ended the page before must come up before a click ends this one.
void TipsScreen() {
    graphics::FillBox(0, 0, 319, 200, 1);
    selection::TileBackground();
    DrawText("Tips & Suggestions from V\\L", 50, 10, 1, 2, 2, 184);
    DrawText("Tips & Suggestions from V\\L", 50, 10, 1, 2, 3, 200);
    for (const TipLine& tip : kTips) {
        DrawText(tip.text, 5, tip.y, 1, 1, 7, tip.colour);
    }
    input::WaitForClick();
    graphics::ClearScreen();
}

// Step 5, screen 4: the end of the lesson.
void ClosingScreen() {
    graphics::FillBox(0, 0, 319, 200, 1);
    selection::TileBackground();
    DrawLines(kClosing);
    input::WaitForClick();
    graphics::ClearScreen();
    graphics::ResetPalette();
}

}  // namespace

void HowToPlayScreens() {
    OverviewScreen();
    DrawDemonstration();
    DropCorner drop;
    for (;;) {
        const input::MouseReading mouse = ReadPointer();
        music::TickIfOn();
        // No button latch: a held button keeps testing, so one press can take the piece from
        // the box and, still held, pick it up from the Pieces frame.
        const int16_t old = state.TutorialStep;
        switch (state.TutorialStep) {
        case 0:
            if (mouse.left != 0) {
                input::CheckHotSpot(kDemoBoxSpot);
            }
            break;
        case 1:
            if (mouse.left != 0) {
                input::CheckHotSpot(kDemoFrameSpot);
            }
            break;
        case 2:
        case 3:
        case 4: ++state.TutorialStep; break;
        default: break;
        }
        if (state.TutorialStep == old + 1) {
            switch (state.TutorialStep) {
            case 1: PieceTaken(); break;
            case 2: DragPiece(drop); break;
            case 3: PutPieceBack(drop); break;
            case 4: TipsScreen(); break;
            case 5: ClosingScreen(); return;
            default: break;
            }
        }
        // The keyboard is read only here: a key pressed during a step waits until now, unless
        // a click-or-key wait took it.
        if (input::IsEsc(input::ReadKey())) {
            // Safer than the original: it hid the pointer here once more even when the right
            // click had already hidden it (an Esc queued behind the key that ended a wait), and
            // left the drag's narrow range in force after an Esc during the drag; either left
            // the title screen with a lost or trapped pointer. The pointer is hidden once and
            // the full range given back.
            if (state.TutorialStep <= 2) {
                input::HidePointer();
            }
            if (state.TutorialStep == 2) {
                input::SetMouseRange(0, 0, 636, 198);
            }
            graphics::ClearScreen();
            graphics::ResetPalette();
            return;
        }
    }
}

void TakeDemoPiece() {
    ++state.TutorialStep;
    graphics::GetBlock(50, 10, 80, 40, DemoPiece());
    graphics::PutBlock(263, 109, DemoPiece(), graphics::kPset);
}

}  // namespace shell
