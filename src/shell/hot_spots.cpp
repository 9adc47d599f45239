// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where clicks become actions: the table of hot-spot ids. Each action belongs to
// its screen; this table stands at the top of the game because it reaches every screen.
#include "input/hot_spot.hpp"

#include "halloffame/hall_of_fame.hpp"
#include "input/input_state.hpp"
#include "input/mouse.hpp"
#include "puzzle/board.hpp"
#include "puzzle/game_state.hpp"
#include "puzzle/menus.hpp"
#include "puzzle/play.hpp"
#include "selection/choosers.hpp"
#include "selection/selection_state.hpp"
#include "shell/how_to_play.hpp"
#include "shell/shell_state.hpp"
#include "shell/startup.hpp"
#include "shell/title.hpp"

namespace input {

// Turns a rectangle and an id into an action when the pointer lies inside, with all four edges
// counting as inside. The position comes from the shared input state, not from an argument, so
// UpdatePointer has to run before the test. Some ids call a screen's function at once; others only
// set a flag or number that the waiting loop reads afterwards. Ids in a run are turned into an
// index by subtracting the first, so the ids of a run must stay consecutive.
void CheckHotSpot(int left, int top, int right, int bottom, int id) {
    const int x = state.PointerX, y = state.PointerY;
    if (x < left || right < x || y < top || bottom < y) {
        return;
    }
    int16_t& menuItem = puzzle::game.MenuItem;
    switch (id) {
    case kTitleItem:
    case kTitleItem + 1:
    case kTitleItem + 2:
    case kTitleItem + 3:
    case kTitleItem + 4:
    case kTitleItem + 5: shell::HighlightTitleItem(id - kTitleItem); break;
    case kPictureOk: selection::TakePicture(); break;
    case kPictureNext:
        // The limits stand here because StepPicture has none: from 2 a step reaches 3, the last
        // picture, and at 3 Next does nothing.
        if (selection::state.CurrentPicture <= 2) {
            selection::StepPicture(+1);
        }
        break;
    case kPictureBack:
        if (selection::state.CurrentPicture > 0) {
            selection::StepPicture(-1);
        }
        break;
    case kFileMenu: puzzle::OpenFileMenu(); break;
    case kOptionsMenu: puzzle::OpenOptionsMenu(); break;
    case kFileItemHeld:
    case kFileItemHeld + 1:
    case kFileItemHeld + 2:
    case kFileItemHeld + 3: puzzle::HighlightMenuItem(1, id - kFileItemHeld); break;
    case kOptionsItemHeld:
    case kOptionsItemHeld + 1: puzzle::HighlightMenuItem(2, id - kOptionsItemHeld); break;
    case kPuzzleBox: puzzle::DrawFromBox(); break;
    case kSizeChoice:
    case kSizeChoice + 1:
    case kSizeChoice + 2:
    case kSizeChoice + 3: selection::SelectSize(id - kSizeChoice); break;
    // Shared by the size chooser's DONE and the load and save dialog's Cancel, so the flag says
    // only that a screen was closed.
    case kDone: flags.DoneFlag = 1; break;
    case kSlotOk:
    // Slots count from 1, as in SavedGames, where slot 0 is not used: kSlotOk + 1 gives 2.
    case kSlotOk + 1: puzzle::game.SlotChoice = static_cast<int16_t>(id - kSlotOk + 1); break;
    case kQuitOk:
        // Has to come before the call, which does not return; a key still queued could otherwise
        // end the farewell's wait at once.
        DropKeys();  // the quit question closes: see ConfirmDialog
        shell::QuitProgram();
        break;  // not reached: the farewell ends the program
    case kRestartOk: flags.BackToMenu = 1; break;
    // The held ids above only highlight; the released ones record the choice. Both menus write the
    // same field, so a 1 alone does not tell which menu it came from.
    case kFileItemReleased:
    case kFileItemReleased + 1:
    case kFileItemReleased + 2:
    case kFileItemReleased + 3: menuItem = static_cast<int16_t>(id - kFileItemReleased); break;
    case kOptionsItemReleased:
    case kOptionsItemReleased + 1:
        menuItem = static_cast<int16_t>(id - kOptionsItemReleased);
        break;
    case kPiecesFrame: puzzle::TakeShownPiece(); break;
    case kSeePuzzle: puzzle::SeePuzzle(); break;
    case kSoundSwitch: puzzle::SwitchSound(); break;
    case kDemoTakePiece: shell::TakeDemoPiece(); break;
    // HowToPlayScreens compares the step before and after the test, and a rise of one starts the
    // next part of the lesson. TakeDemoPiece raises it in the same way.
    case kDemoNext: ++shell::state.TutorialStep; break;
    case kHallTab:
    case kHallTab + 1:
    case kHallTab + 2:
    case kHallTab + 3: halloffame::SelectHallTab(id - kHallTab); break;
    case kHallPreviousPuzzle: halloffame::StepHallPicture(-1); break;
    case kHallNextPuzzle: halloffame::StepHallPicture(+1); break;
    case kHallExit: halloffame::hall.HallExit = 1; break;
    case kOverMenuItem: flags.OverHotSpot = 1; break;
    default:  // ids 24, 25 and any other have no action
        break;
    }
}

}  // namespace input
