// SPDX-License-Identifier: GPL-3.0-or-later
// The farewell screen: the screen it finds darkened, a short message, then the program ends.
#include "shell/farewell.hpp"

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "music/fm_driver.hpp"
#include "music/music_state.hpp"
#include "platform/platform.hpp"

namespace shell {
namespace {

struct FarewellLine {
    int uprightX, slantedX, y;
};

// Each line upright first, then slanted 8 pixels lower over it.
constexpr FarewellLine kPlaces[6] = {
    {33, 33, 110}, {29, 28, 125}, {31, 29, 140}, {31, 28, 155}, {27, 23, 170}, {30, 25, 185},
};

// 26 passes over the picture's registers with no wait between them, from the working values
// (not what the DAC shows), so registers whose working value is 0 stay black. The interface
// colours 251..255 keep what they hold: the message is drawn in two of them.
void DarkenPicture() {
    auto& working = graphics::palette.WorkingPalette;
    for (int pass = 0; pass <= 25; ++pass) {
        for (int i = 0; i <= 250; ++i) {
            graphics::DacIndex(i);
            for (int k = 1; k <= 3; ++k) {
                graphics::DacData(working[i][k]);
                if (working[i][k] > 0) {
                    --working[i][k];
                }
            }
        }
    }
}

}  // namespace

[[noreturn]] void FarewellScreen() {
    music::KeyOffChannels();
    music::ResetFmChip();
    music::state.SoundOff = 1;  // nothing below plays music
    input::HidePointer();
    DarkenPicture();
    graphics::FillBox(67, 110, 250, 195, 0);
    for (int line = 0; line < 6; ++line) {
        const FarewellLine& p = kPlaces[line];
        graphics::DrawText(kFarewellLines[line], p.uprightX, p.y, 1, 1, 10, 252);
        graphics::DrawText(kFarewellLines[line], p.slantedX, p.y + 8, 1, 1, 1, 251);
    }
    // A button still held from the click on "Get outta here", or on OK of the quit question,
    // must come up first: the message is seen until a fresh click or a key.
    input::WaitForClick();
    platform::EndProgram(0);
}

}  // namespace shell
