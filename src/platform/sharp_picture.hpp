// The frame as a player sees it: through the DAC in true colour, the game's pointer drawn in,
// scaled sharply into a window's (or a canvas's) pixels with the picture letterboxed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_layout.hpp"

namespace platform {

/// The 320 x 200 frame in 0xRRGGBB.
struct LitFrame {
    uint32_t pixels[200][320];
};

/// The frame through the DAC, with the game's pointer drawn over it while it is shown.
void BuildLitFrame(LitFrame& lit);

/// True when some pixel of the frame shows a colour other than black.
bool FrameIsLit();

/// Where a 32-bit pixel keeps its channels, and the bits always set (alpha).
struct PixelFormat {
    int redShift = 16, greenShift = 8, blueShift = 0;
    uint32_t alwaysSet = 0;
};

/// The picture laid out in a window of width x height pixels, with its scaling taps.
struct SharpLayout {
    int width = 0, height = 0;
    Rect picture;
    std::vector<Tap> columns;  // for each picture column, the frame columns it shows
    std::vector<Tap> rows;
};
SharpLayout LayOut(Scaling scaling, int width, int height);

/// The window area that shows the frame pixels that differ between lit and shown; false when
/// none differ.
bool ChangedArea(const SharpLayout& layout, const LitFrame& lit, const LitFrame& shown,
                 Rect& area);

/// Scales the lit frame into the window's pixels (pitch in pixels) over area only; the bars
/// around the picture are black.
void ScaleInto(const SharpLayout& layout, const LitFrame& lit, uint32_t* window, int pitch,
               const Rect& area, const PixelFormat& format);

}  // namespace platform
