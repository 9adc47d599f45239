// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture lies in the window, for each scaling mode.
#include "platform/display/window_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

Rect Centred(int w, int h, int pw, int ph) {
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// The largest rectangle of the given proportions.
Rect Fit(int w, int h, int across, int down) {
    int pw = w, ph = w * down / across;
    if (ph > h) {
        ph = h;
        pw = h * across / down;
    }
    return Centred(w, h, pw, ph);
}

}  // namespace

Scaling NextScaling(Scaling s) {
    switch (s) {
    case Scaling::Aspect: return Scaling::Integer;
    case Scaling::Integer: return Scaling::Square;
    default: return Scaling::Aspect;
    }
}

const char* ScalingName(Scaling s) {
    switch (s) {
    case Scaling::Aspect: return "4:3 SHARP";
    case Scaling::Integer: return "INTEGER";
    default: return "SQUARE PIXELS";
    }
}

Rect PictureRect(Scaling s, int w, int h) {
    switch (s) {
    case Scaling::Aspect: return Fit(w, h, 4, 3);
    case Scaling::Square: return Fit(w, h, 16, 10);
    case Scaling::Integer: {
        // The tallest whole multiple that fits, with the width multiple whose ratio to it comes
        // nearest 1.2 (a VGA pixel's height to its width); 4 x 5 on 1080 lines, 5 x 6 at 1200.
        for (int sy = h / 200; sy >= 1; --sy) {
            int best = 0;
            double bestError = 1e9;
            for (int sx = 1; 320 * sx <= w; ++sx) {
                const double error = std::abs(static_cast<double>(sy) / sx - 1.2);
                if (error <= bestError) {
                    best = sx;
                    bestError = error;
                }
            }
            if (best > 0 && bestError < 0.5) {
                return Centred(w, h, 320 * best, 200 * sy);
            }
        }
        return Fit(w, h, 4, 3);  // a window smaller than the picture
    }
    }
    return Fit(w, h, 4, 3);
}

std::vector<Tap> ScalingTaps(int frame, int window) {
    std::vector<Tap> taps(static_cast<std::size_t>(std::max(window, 0)));
    for (int i = 0; i < window; ++i) {
        Tap& t = taps[static_cast<std::size_t>(i)];
        if (window < frame) {
            t.first = t.second = std::min(frame - 1, (2 * i + 1) * frame / (2 * window));
            continue;
        }
        const long start = static_cast<long>(i) * frame, end = start + frame;  // in 1/window
        t.first = t.second = static_cast<int>(start / window);
        const long edge = static_cast<long>(t.first + 1) * window;
        if (end > edge && t.first + 1 < frame) {
            t.second = t.first + 1;
            t.weight = static_cast<int>((end - edge) * 256 / frame);
        }
    }
    return taps;
}

void PixelToDriver(const Rect& picture, double px, double py, int& x, int& y) {
    x = static_cast<int>(std::floor((px - picture.x) * 640 / picture.w));
    y = static_cast<int>(std::floor((py - picture.y) * 200 / picture.h));
    x = std::clamp(x, 0, 639);
    y = std::clamp(y, 0, 199);
}

void DriverToPixel(const Rect& picture, int x, int y, double& px, double& py) {
    px = picture.x + (x + 0.5) * picture.w / 640.0;
    py = picture.y + (y + 0.5) * picture.h / 200.0;
}

}  // namespace platform
