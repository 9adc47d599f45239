// SPDX-License-Identifier: GPL-3.0-or-later
// The page's picture: the lit frame scaled by the window's own sharp scaler into canvas-sized
// RGBA pixels, of which only the changed rectangle is put on the canvas.
#include "platform/web/web_video.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/lit_frame.hpp"
#include "platform/display/sharp_scaler.hpp"
#include "platform/machine.hpp"
#include "platform/web/page_calls.hpp"

namespace platform::web {
namespace {

// The canvas's ImageData keeps its bytes as red, green, blue, alpha.
constexpr PixelFormat kCanvasFormat{0, 8, 16, 0, 0, 0, 0xFF000000u};

struct VideoState {
    int width = 0, height = 0;
    SharpScaler scaler;
    std::vector<uint32_t> canvas;
    TrueColourFrame lit{};
    TrueColourFrame shown{};
    bool wholeCanvas = true;
};

VideoState& V() {
    static VideoState video;
    return video;
}

}  // namespace

void VideoResize(int width, int height) {
    VideoState& v = V();
    if (width < 1 || height < 1) {
        return;
    }
    v.width = width;
    v.height = height;
    v.scaler.Layout(PictureRect(Scaling::Aspect, width, height));
    v.canvas.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    v.wholeCanvas = true;
    const Rect& r = v.scaler.Picture();
    tessal_page_picture(r.x, r.y, r.w, r.h);
}

const Rect& VideoPicture() { return V().scaler.Picture(); }

bool VideoPresent(bool drawPointer) {
    VideoState& v = V();
    if (v.canvas.empty()) {
        return false;  // the page has not told the canvas's size yet
    }
    LightFrame(TheMachine(), drawPointer && PointerVisible(), PointerScreenX(), PointerScreenY(),
               v.lit);
    Rect area{0, 0, v.width, v.height};
    if (!v.wholeCanvas) {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (!ChangedPixels(v.lit, v.shown, x0, x1, y0, y1)) {
            return false;
        }
        const Rect showing = v.scaler.AreaShowing(x0, x1, y0, y1);
        const int left = std::max(0, showing.x), top = std::max(0, showing.y);
        area = {left, top, std::min(v.width, showing.x + showing.w) - left,
                std::min(v.height, showing.y + showing.h) - top};
    }
    const PixelTarget target{reinterpret_cast<uint8_t*>(v.canvas.data()), 4 * v.width,
                             kCanvasFormat};
    v.scaler.Draw(v.lit, target, area);
    std::memcpy(v.shown, v.lit, sizeof v.lit);
    v.wholeCanvas = false;
    tessal_page_present(v.canvas.data(), v.width, v.height, area.x, area.y, area.w, area.h);
    return true;
}

}  // namespace platform::web
