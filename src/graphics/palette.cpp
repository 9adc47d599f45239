// SPDX-License-Identifier: GPL-3.0-or-later
// Palette control and fades over the DAC ports.
#include "graphics/palette.hpp"

#include "common/numeric.hpp"
#include "graphics/screen.hpp"
#include "input/mouse.hpp"
#include "input/waits.hpp"
#include "music/music_state.hpp"

namespace graphics {

namespace {

// After each pass of a fade: a step of the song, and on passes 1, 6, ..., 61 a tick's wait.
void AfterFadePass(int pass) {
    music::TickIfPlaying();
    if (pass % 5 == 1) {
        input::Delay(0.000001);
    }
}

}  // namespace

void SetDacColor(float index, float red, float green, float blue) {
    DacIndex(common::RoundToInt(index));
    DacData(common::RoundToInt(red));
    DacData(common::RoundToInt(green));
    DacData(common::RoundToInt(blue));
}

void BlackOutPalette(int n) {
    // The index is set once: the DAC moves on to the next register after every third component, so
    // the loop blackens registers 1..n. Register 0 and the working palette are left alone.
    DacIndex(1);
    for (int i = 1; i <= n; ++i) {
        DacData(0);
        DacData(0);
        DacData(0);
    }
}

// Working values climb by one a pass until they meet their targets, so 64 passes cover a full rise
// from 0 to 63. A target of 10 is met from 0 on pass 9 and then held.
void FadeIn(int n) {
    for (int pass = 0; pass < 64; ++pass) {
        for (int i = 0; i <= n; ++i) {
            DacIndex(i);
            for (int k = 1; k <= 3; ++k) {
                int16_t& working = palette.WorkingPalette[i][k];
                if (working < palette.TargetPalette[i][k]) {
                    ++working;
                }
                DacData(working);
            }
        }
        AfterFadePass(pass);
    }
}

void FadeOut(int n) {
    input::HidePointer();
    for (int pass = 0; pass < 64; ++pass) {
        for (int i = 0; i <= n; ++i) {
            DacIndex(i);
            for (int k = 1; k <= 3; ++k) {
                int16_t& working = palette.WorkingPalette[i][k];
                // Sent before it is lowered: a value of 63 goes out as 63 on pass 0 and as 0 only
                // on pass 63, so the last pass is needed to reach black.
                DacData(working);
                if (working > 0) {
                    --working;
                }
            }
        }
        AfterFadePass(pass);
    }
    if (n == 251) {
        FillBox(9, 42, 308, 191, 0);
    }
    input::ShowPointer();
}

void LoadRampPalette() {
    for (int i = 1; i <= 252; ++i) {
        const int r = (i <= 63 || i >= 190) ? i : 0;
        const int g = ((i >= 64 && i <= 126) || i >= 190) ? i : 0;
        const int b = i >= 127 ? i : 0;
        DacIndex(i);
        DacData(r);
        DacData(g);
        DacData(b);
    }
}

void LoadTiledScreenPalette(const DacColour (&shades)[4]) {
    ResetPalette();
    LoadRampPalette();
    // The shades must follow the ramps, which write registers 1..252 and would overwrite 251 and
    // 252.
    for (int i = 0; i < 4; ++i) {
        const DacColour& c = shades[i];
        SetDacColor(static_cast<float>(251 + i), static_cast<float>(c.red),
                    static_cast<float>(c.green), static_cast<float>(c.blue));
    }
}

// Covers one register higher than the tiled screen's shades, so in 252..254 the later of the two
// calls wins.
void SetPanelColors() {
    SetDacColor(252, 40, 30, 2);
    SetDacColor(253, 35, 23, 4);
    SetDacColor(254, 30, 20, 3);
    SetDacColor(255, 22, 15, 4);
}

}  // namespace graphics
