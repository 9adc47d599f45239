// SPDX-License-Identifier: GPL-3.0-or-later
// Where the 320 x 200 picture lies in a window, for each scaling mode, and the mapping of the
// hand's position through it to mouse-driver units.
#pragma once

#include <vector>

namespace platform {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class Scaling {
    Aspect,   // the largest 4:3 picture: each pixel 1.2 times as tall as wide, as on a VGA monitor
    Integer,  // whole multiples per axis, as near 4:3 as whole numbers allow
    Square,   // square pixels: a 16:10 picture
};

/// The next mode in the cycle.
Scaling NextScaling(Scaling s);
const char* ScalingName(Scaling s);

/// The picture's rectangle in a window of w x h pixels, centred.
Rect PictureRect(Scaling s, int w, int h);

/// What one window column (or row) of the picture shows: frame pixel `first`, and where it
/// lies across the edge of two frame pixels, `second` with its share of 256.
struct Tap {
    int first = 0, second = 0, weight = 0;
};

/// Sharp scaling of `frame` pixels onto `window` pixels: each window pixel takes the frame
/// pixel it covers, and only one that lies across an edge mixes the two by their shares, so
/// every frame pixel shows at the same size and nothing is blurred. A window smaller than the
/// frame takes the frame pixel under each window pixel's centre.
std::vector<Tap> ScalingTaps(int frame, int window);

/// A window pixel to driver units (0..639, 0..199); outside the picture the edge is taken.
void PixelToDriver(const Rect& picture, double px, double py, int& x, int& y);
/// The centre of a driver unit in window pixels.
void DriverToPixel(const Rect& picture, int x, int y, double& px, double& py);

}  // namespace platform
