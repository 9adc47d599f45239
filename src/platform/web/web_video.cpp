// The page's picture: the lit frame scaled by the same sharp scaler as the window's, into
// canvas-sized RGBA pixels of which only the changed rectangle is put on the canvas.
#include "platform/web/web_video.hpp"

#include <vector>

#include "platform/sharp_picture.hpp"
#include "platform/web/page_calls.hpp"

namespace platform::web {
namespace {

// The canvas's ImageData keeps its bytes as red, green, blue, alpha.
constexpr PixelFormat kCanvasFormat{0, 8, 16, 0xFF000000u};

struct VideoState {
    SharpLayout layout = LayOut(Scaling::Aspect, 960, 720);
    std::vector<uint32_t> canvas = std::vector<uint32_t>(960 * 720);
    LitFrame lit{};
    LitFrame shown{};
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
    v.layout = LayOut(Scaling::Aspect, width, height);
    v.canvas.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    v.wholeCanvas = true;
    const Rect& r = v.layout.picture;
    tessal_page_picture(r.x, r.y, r.w, r.h);
}

const Rect& VideoPicture() { return V().layout.picture; }

bool VideoPresent() {
    VideoState& v = V();
    BuildLitFrame(v.lit);
    Rect area;
    if (v.wholeCanvas) {
        area = {0, 0, v.layout.width, v.layout.height};
    } else if (!ChangedArea(v.layout, v.lit, v.shown, area)) {
        return false;
    }
    ScaleInto(v.layout, v.lit, v.canvas.data(), v.layout.width, area, kCanvasFormat);
    v.shown = v.lit;
    v.wholeCanvas = false;
    tessal_page_present(v.canvas.data(), v.layout.width, v.layout.height, area.x, area.y, area.w,
                        area.h);
    return true;
}

}  // namespace platform::web
