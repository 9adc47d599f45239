// Hot-spots: the one place where clicks become actions.
#include "puzzle/hotspots.hpp"

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "input/mouse.hpp"
#include "puzzle/game_state.hpp"

namespace puzzle {
namespace {

// Title screen, ids 0..5: the item under the pointer turns almost white.
void HighlightTitleItem(int id) {
    game.OverHotSpot = 1;
    if (id == game.MenuState) {
        return;
    }
    for (int i = 251; i <= 255; ++i) {
        graphics::DacIndex(i);
        for (int k = 1; k <= 3; ++k) {
            graphics::DacData(graphics::palette.TargetPalette[i][k]);
        }
    }
    if (id > 0) {
        graphics::SetDacColor(static_cast<float>(250 + id), 61, 61, 61);
    }
    game.MenuState = static_cast<int16_t>(id);
}

}  // namespace

void CheckHotSpot(int left, int top, int right, int bottom, int id) {
    const int x = input::state.PointerX, y = input::state.PointerY;
    if (x < left || right < x || y < top || bottom < y) {
        return;
    }
    switch (id) {
    case 0: case 1: case 2: case 3: case 4: case 5:
        HighlightTitleItem(id);
        break;
    default:  // ids without an action do nothing
        break;
    }
}

}  // namespace puzzle
