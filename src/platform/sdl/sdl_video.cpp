// SPDX-License-Identifier: GPL-3.0-or-later
// The window's picture: frame and pointer scaled into the window surface by the sharp scaler.
#include "platform/sdl/sdl_video.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/lit_frame.hpp"
#include "platform/display/sharp_scaler.hpp"
#include "platform/machine.hpp"
#include "platform/png_writer.hpp"
#include "platform/sdl/data_folder.hpp"

namespace platform::sdl {
namespace {

// Turns the machine's frame into window pixels and remembers what was last put up, so that a
// present can repaint just the part that changed. One shared state holds the window surface, the
// layout, both copies of the frame and the notice. VideoPresent lays out again when the surface
// differs, lights the frame, finds the changed area, scales it, draws the notice on top and then
// records the frame as shown. A resize, a new scaling mode and a notice force a full repaint
// through one flag. Screenshots light the same buffer but leave the record of what is shown alone.
struct VideoState {
    // Belongs to SDL's window and is never freed here.
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;  // the surface's size when the picture was laid out
    Scaling scaling = Scaling::Aspect;
    SharpScaler scaler;
    uint32_t lit[200][320];    // the frame in true colour with the pointer drawn in
    uint32_t shown[200][320];  // what the window shows now
    bool wholeWindow = true;   // the next present repaints everything
    std::string notice;
    double noticeUntil = -1;
    // Whether the last completed present drew the notice; noticeUntil alone cannot tell that an
    // expired one still has to be wiped off.
    bool noticeShown = false;
};

VideoState video;

// A small 3 x 5 face for the notices (the window's own; the game's fonts stay the game's).
struct Glyph {
    char c;
    const char* rows;  // 5 rows of 3, separated by blanks
};
constexpr Glyph kNoticeFont[] = {
    {'A', ".#. #.# ### #.# #.#"}, {'B', "##. #.# ##. #.# ##."}, {'C', ".## #.. #.. #.. .##"},
    {'D', "##. #.# #.# #.# ##."}, {'E', "### #.. ##. #.. ###"}, {'F', "### #.. ##. #.. #.."},
    {'G', ".## #.. #.# #.# .##"}, {'H', "#.# #.# ### #.# #.#"}, {'I', "### .#. .#. .#. ###"},
    {'J', "..# ..# ..# #.# .#."}, {'K', "#.# #.# ##. #.# #.#"}, {'L', "#.. #.. #.. #.. ###"},
    {'M', "#.# ### ### #.# #.#"}, {'N', "##. #.# #.# #.# #.#"}, {'O', ".#. #.# #.# #.# .#."},
    {'P', "##. #.# ##. #.. #.."}, {'Q', ".#. #.# #.# ##. .##"}, {'R', "##. #.# ##. #.# #.#"},
    {'S', ".## #.. .#. ..# ##."}, {'T', "### .#. .#. .#. .#."}, {'U', "#.# #.# #.# #.# ###"},
    {'V', "#.# #.# #.# #.# .#."}, {'W', "#.# #.# ### ### #.#"}, {'X', "#.# #.# .#. #.# #.#"},
    {'Y', "#.# #.# .#. .#. .#."}, {'Z', "### ..# .#. #.. ###"}, {'0', "### #.# #.# #.# ###"},
    {'1', ".#. ##. .#. .#. ###"}, {'2', "##. ..# .#. #.. ###"}, {'3', "##. ..# .#. ..# ##."},
    {'4', "#.# #.# ### ..# ..#"}, {'5', "### #.. ##. ..# ##."}, {'6', ".## #.. ### #.# ###"},
    {'7', "### ..# .#. .#. .#."}, {'8', "### #.# ### #.# ###"}, {'9', "### #.# ### ..# ##."},
    {'%', "#.# ..# .#. #.. #.#"}, {':', "... .#. ... .#. ..."}, {'.', "... ... ... ... .#."},
    {'/', "..# ..# .#. #.. #.."}, {'-', "... ... ### ... ..."}, {'!', ".#. .#. .#. ... .#."},
    {',', "... ... ... .#. #.."}, {'_', "... ... ... ... ###"}, {'~', "... .## ##. ... ..."},
    {'(', ".#. #.. #.. #.. .#."}, {')', ".#. ..# ..# ..# .#."},
};

const char* NoticeGlyph(char c) {
    for (const Glyph& g : kNoticeFont) {
        if (g.c == c) {
            return g.rows;
        }
    }
    return nullptr;
}

// How much of the window's surface the display shows. Under X with no window manager nobody
// carries out a full-screen request, yet SDL takes the window for the desktop's size at once
// and makes its surface so: the server shows only the window's real size of it.
void ShownSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes real{};
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &real) != 0 &&
        real.width > 0 && real.height > 0) {
        width = std::min(width, real.width);
        height = std::min(height, real.height);
    }
}

void Relayout(SDL_Window* window) {
    video.wholeWindow = true;
    video.surface = SDL_GetWindowSurface(window);
    if (video.surface == nullptr) {
        return;
    }
    video.width = video.surface->w;
    video.height = video.surface->h;
    int shownWidth = video.width, shownHeight = video.height;
    ShownSize(window, shownWidth, shownHeight);
    video.scaler.Layout(PictureRect(video.scaling, shownWidth, shownHeight));
}

// The window area that shows the frame pixels changed since the last present.
bool ChangedArea(SDL_Surface* s, SDL_Rect& area) {
    if (video.wholeWindow) {
        area = {0, 0, s->w, s->h};
        return true;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!ChangedPixels(video.lit, video.shown, minX, maxX, minY, maxY)) {
        return false;
    }
    const Rect showing = video.scaler.AreaShowing(minX, maxX, minY, maxY);
    area = {showing.x, showing.y, showing.w, showing.h};
    // A change that lies wholly outside the window gives an empty intersection, and so false.
    return SDL_IntersectRect(&area, std::array<SDL_Rect, 1>{{{0, 0, s->w, s->h}}}.data(), &area);
}

void DrawNotice(SDL_Surface* s) {
    const int scale = std::max(2, s->h / 240);
    std::vector<std::string> lines;
    std::istringstream text(video.notice);
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        longest = std::max(longest, line.size());
    }
    const int width = static_cast<int>(longest) * 4 * scale + 3 * scale;
    const int height = (6 * static_cast<int>(lines.size()) + 2) * scale;
    SDL_Rect box{scale * 2, scale * 2, width, height};
    SDL_FillRect(s, &box, SDL_MapRGB(s->format, 16, 16, 24));
    const Uint32 ink = SDL_MapRGB(s->format, 240, 240, 160);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int top = box.y + scale + scale / 2 + static_cast<int>(n) * 6 * scale;
        int x = box.x + 2 * scale;
        for (char c : lines[n]) {
            if (const char* rows = NoticeGlyph(c)) {
                for (int r = 0; r < 5; ++r) {
                    for (int col = 0; col < 3; ++col) {
                        if (rows[4 * r + col] == '#') {
                            SDL_Rect dot{x + col * scale, top + r * scale, scale, scale};
                            SDL_FillRect(s, &dot, ink);
                        }
                    }
                }
            }
            x += 4 * scale;
        }
    }
}

}  // namespace

void VideoResized(SDL_Window* window) { Relayout(window); }

const Rect& VideoPicture() { return video.scaler.Picture(); }

void CycleScaling(SDL_Window* window) {
    video.scaling = NextScaling(video.scaling);
    // The frame itself has not changed, so only the full repaint that Relayout asks for brings the
    // new scaling onto the window.
    Relayout(window);
}

Scaling CurrentScaling() { return video.scaling; }

void VideoPresent(SDL_Window* window, double now) {
    // The window's surface is made anew when the window changes size.
    const SDL_Surface* current = SDL_GetWindowSurface(window);
    // The size is compared as well because a new surface may land at the old address. The order of
    // the tests matters: a null current surface already differs from a stored one, so its width is
    // not read.
    if (video.surface == nullptr || current != video.surface || current->w != video.width ||
        current->h != video.height) {
        Relayout(window);
    }
    SDL_Surface* s = video.surface;
    if (s == nullptr) {
        return;
    }
    LightFrame(TheMachine(), PointerVisible(), PointerScreenX(), PointerScreenY(), video.lit);
    const bool noticeWanted = now < video.noticeUntil;
    // The notice is drawn on the surface and not into lit, so comparing frames cannot see it.
    // While it lasts every present repaints the picture under it, and one more present after it
    // ends removes it.
    if (noticeWanted != video.noticeShown || noticeWanted) {
        video.wholeWindow = true;  // a notice comes or goes
    }
    SDL_Rect area;
    if (!ChangedArea(s, area)) {
        // Nothing differs inside the window, so the surface is left as it is and shown keeps its
        // old contents for the next comparison.
        return;
    }
    if (SDL_MUSTLOCK(s)) {
        SDL_LockSurface(s);
    }
    // The scaler writes 32-bit pixels directly, with the channel positions taken from the
    // surface's own format.
    if (s->format->BytesPerPixel == 4) {
        const SDL_PixelFormat* f = s->format;
        const PixelTarget target{
            static_cast<uint8_t*>(s->pixels),
            s->pitch,
            {f->Rshift, f->Gshift, f->Bshift, f->Rloss, f->Gloss, f->Bloss, f->Amask}};
        video.scaler.Draw(video.lit, target, {area.x, area.y, area.w, area.h});
    } else {
        // An unusual window format: let SDL convert and stretch the whole picture.
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(video.lit, 320, 200, 32, 320 * 4,
                                                                SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(s, nullptr, 0);
        const Rect& picture = video.scaler.Picture();
        SDL_Rect dst{picture.x, picture.y, picture.w, picture.h};
        SDL_BlitScaled(frame, nullptr, s, &dst);
        SDL_FreeSurface(frame);
        // The whole surface was cleared and redrawn, so the whole of it must be sent to the
        // window, not only the changed part.
        area = {0, 0, s->w, s->h};
    }
    if (SDL_MUSTLOCK(s)) {
        SDL_UnlockSurface(s);
    }
    video.noticeShown = noticeWanted;
    if (video.noticeShown) {
        DrawNotice(s);
    }
    // Recorded only once the pixels are drawn; any earlier and a return on the way would lose the
    // change.
    std::memcpy(video.shown, video.lit, sizeof video.lit);
    video.wholeWindow = false;
    SDL_UpdateWindowSurfaceRects(window, &area, 1);
}

void Notice(const std::string& text, double now, double seconds) {
    video.notice = text;
    for (char& c : video.notice) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    video.noticeUntil = now + seconds;
}

void AddNotice(const std::string& text, double now, double seconds) {
    if (!video.notice.empty() && now < video.noticeUntil) {
        Notice(video.notice + "\n" + text, now, std::max(seconds, video.noticeUntil - now));
    } else {
        Notice(text, now, seconds);
    }
}

// Lets a caller see that one more present is due even though the frame has not changed; that
// present clears noticeShown.
bool NoticeExpired(double now) { return video.noticeShown && now >= video.noticeUntil; }

std::string SaveScreenshots() {
    namespace fs = std::filesystem;
    const std::string folder = PicturesFolder();
    if (folder.empty()) {
        return {};
    }
    // Errors from creating the folder or looking for files are not reported here.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    char stamp[32];
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Safer than the original: the names went by the second, so a second press within it
    // wrote over the first one's files; every press has files of its own now.
    const std::string first = (fs::path(folder) / (std::string("tessal2-") + stamp)).string();
    std::string base = first;
    const auto taken = [&ignored](const std::string& name) {
        // A name counts as taken when either picture of the pair exists, so the two files always
        // share one number.
        return fs::exists(name + ".png", ignored) || fs::exists(name + "-320x200.png", ignored);
    };
    // The first repeat within a second gets the ending -2, the next one -3.
    for (int n = 2; taken(base); ++n) {
        base = first + "-" + std::to_string(n);
    }

    // The frame at 4:3, 1600 x 1200: five columns and six rows for every frame pixel.
    LightFrame(TheMachine(), false, 0, 0, video.lit);
    std::vector<uint32_t> big(1600 * 1200);
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) {
            // Whole-number division repeats the pixels exactly: x 0 to 4 read column 0, and x 1599
            // reads column 319.
            big[static_cast<std::size_t>(y) * 1600 + x] = video.lit[y / 6][x / 5];
        }
    }
    const Machine& m = TheMachine();
    // The raw frame is written only after the large picture succeeded; a failure of either returns
    // the empty string.
    const bool ok = WriteRgbPng(base + ".png", big.data(), 1600, 1200) &&
                    WriteIndexedPng(base + "-320x200.png", m.frame, m.dac);
    return ok ? folder : std::string();
}

}  // namespace platform::sdl
