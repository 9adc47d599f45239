// SPDX-License-Identifier: GPL-3.0-or-later
// The choose-a-puzzle and choose-size screens that stand between the title and a game.
#include "selection/choosers.hpp"

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "selection/picture_file.hpp"
#include "selection/selection_state.hpp"

namespace selection {

// Runs two mouse-driven screens, one for the picture and one for the puzzle size. Each draws
// itself once, then polls the mouse in a loop and passes a fresh press to its button table; the
// hot-spot ids lead back to StepPicture, TakePicture and SelectSize, which change the shared
// selection state. The loops learn the outcome from that state: a CurrentPicture of -1 ends the
// first, DoneFlag the second. CurrentPicture must be within 0..3 on entry, because it picks both
// the best times and the image file.
void ChoosePicture() {
    graphics::ClearScreen();
    graphics::SetPanelColors();
    graphics::SetTextColor(255);
    graphics::SetTextCursor(1, 6);
    graphics::PrintText("Choose a puzzle", true);
    graphics::SetTextCursor(1, 28);
    graphics::PrintText("Best Times", true);
    graphics::DrawText("Choose a puzzle", 47, 8, 1, 1, 1, 254);
    graphics::DrawText("Best Times", 223, 8, 1, 1, 1, 254);
    graphics::DrawText("50p", 205, 9, 1, 1, 7, 15);
    graphics::DrawText("150p", 205, 17, 1, 1, 7, 15);
    graphics::DrawText("200p", 205, 25, 1, 1, 7, 15);
    graphics::DrawText("450p", 205, 33, 1, 1, 7, 15);
    for (const input::Button& b : kPictureButtons) {
        // Colours 254 and 255 lie above the 251 entries (0..250) that LoadPicture replaces, so a
        // new picture's palette does not recolour the buttons.
        graphics::FillBox(b.spot.left, b.spot.top, b.spot.right, b.spot.bottom, 254);
        graphics::DrawBox(b.spot.left, b.spot.top, b.spot.right, b.spot.bottom, 255);
    }
    for (const input::Button& b : kPictureButtons) {
        graphics::DrawText(b.label, b.labelX, b.labelY, 1, 1, 5, 15);
    }
    DrawBestTimesPanel();
    ShowPicture();
    input::ShowPointer();
    input::InputState& in = input::state;
    // A button still held from an earlier screen counts as used: it must come up before a press
    // here is acted on.
    in.ButtonLatch = 1;
    for (;;) {
        music::TickIfOn();
        const input::MouseReading mouse = input::MouseRead();
        if (input::IsEsc(input::ReadKey())) {
            input::flags.BackToMenu = 1;
            graphics::FadeOut(255);
            graphics::ClearScreen();
            return;
        }
        input::UpdatePointer(mouse);
        if (mouse.left == 0) {
            in.ButtonLatch = 0;
        }
        // The latch makes one press one action; without it a held Next would run on through the
        // pictures.
        if (mouse.left != 0 && in.ButtonLatch == 0) {
            input::CheckButtons(kPictureButtons);
            if (state.CurrentPicture == -1) {
                return;
            }
        }
        if (mouse.left != 0) {
            in.ButtonLatch = 1;
        }
    }
}

// Uses CurrentPicture as an index without a check, so it must run after a step has set the new
// picture and not after TakePicture has left -1. The old times are blanked first; sizes 0..3 then
// go at y 17, 25, 33 and 41.
void DrawBestTimesPanel() {
    graphics::FillBox(305, 9, 235, 41, 0);
    for (int s = 0; s < 4; ++s) {
        const int t =
            halloffame::best.Times[halloffame::BestTimesIndex(state.CurrentPicture, s, 1)];
        graphics::DrawTime(244, 17 + 8 * s, t, 1, 15);
    }
}

void ChooseSize() {
    graphics::ClearScreen();
    // A 1 left by an earlier kDone button, such as the load and save dialog's Cancel, would end
    // this screen at the first press.
    input::flags.DoneFlag = 0;
    graphics::LoadTiledScreenPalette({{8, 8, 8}, {7, 7, 7}, {6, 6, 6}, {5, 5, 5}});
    graphics::SetDacColor(15, 60, 60, 60);
    TileBackground();
    graphics::DrawText("Choose Puzzle Size", 85, 9, 1, 3, 2, 115);
    graphics::DrawText("Choose Puzzle Size", 85, 7, 1, 3, 3, 140);
    for (const input::Button& b : std::span(kSizeButtons).first(4)) {
        graphics::DrawText(b.label, b.labelX, b.labelY, 1, 2, 4, 200);
    }
    state.SizeIndex = 0;
    const input::Button& done = kSizeButtons[4];
    graphics::FillBox(done.spot.left, done.spot.top, done.spot.right, done.spot.bottom, 252);
    graphics::DrawBox(done.spot.left, done.spot.top, done.spot.right, done.spot.bottom, 15);
    graphics::DrawText(done.label, done.labelX, done.labelY, 2, 2, 2, 68);
    graphics::DrawText(done.label, done.labelX, done.labelY, 2, 2, 3, 68);
    input::InputState& in = input::state;
    // A rectangle of the pointer's own position always holds it: Small is selected.
    input::CheckHotSpot(in.PointerX, in.PointerY, in.PointerX, in.PointerY, input::kSizeChoice);
    input::ShowPointer();
    for (;;) {
        const input::MouseReading mouse = input::MouseRead();
        input::UpdatePointer(mouse);
        if (mouse.left == 0) {
            in.ButtonLatch = 0;
        }
        music::TickIfOn();
        if (mouse.left != 0 && in.ButtonLatch == 0) {
            // SelectSize draws frames without hiding the pointer itself, so it is taken off the
            // screen around the call.
            input::HidePointer();
            input::CheckButtons(kSizeButtons);
            input::ShowPointer();
            if (input::flags.DoneFlag == 1) {
                // Safer than the original: this screen reads no keys, and an Esc typed here
                // quit the game the moment the play screen read it.
                input::DropKeys();
                return;
            }
        }
        if (mouse.left != 0) {
            in.ButtonLatch = 1;
        }
    }
}

// Does no range check: CheckHotSpot lets a step through only if it stays within 0..3. The index
// changes first because the panel and ShowPicture both read it.
void StepPicture(int delta) {
    state.CurrentPicture = static_cast<int16_t>(state.CurrentPicture + delta);
    graphics::FadeOut(251);
    DrawBestTimesPanel();
    ShowPicture();
}

void TakePicture() {
    // The copy must come before the -1 that tells ChoosePicture to return: with picture 2 on show,
    // ChosenPicture becomes 2 and CurrentPicture -1.
    state.ChosenPicture = state.CurrentPicture;
    state.CurrentPicture = -1;
}

// Clears all four frames before drawing the chosen one, so the previous choice need not be known.
// Size 2 gets a frame from y 112 to 138, inside its button's 110..140.
void SelectSize(int sizeIndex) {
    state.SizeIndex = static_cast<int16_t>(sizeIndex);
    for (int j = 0; j < 4; ++j) {
        graphics::DrawBox(65, 52 + 30 * j, 250, 78 + 30 * j, 0);
    }
    graphics::DrawBox(65, 52 + 30 * state.SizeIndex, 250, 78 + 30 * state.SizeIndex, 55);
}

}  // namespace selection
