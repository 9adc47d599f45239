// SPDX-License-Identifier: GPL-3.0-or-later
// The window back end: the frame shown at 4:3 in a resizable window, the hand's mouse mapped
// through the picture to driver units, keys into the keyboard queue, the clock from the
// system's time of day, and a loop that blocks in the event wait whenever the game only polls.
// Where the desktop cannot move the hand's pointer (Wayland, or TESSAL_NO_WARP=1 for the tests),
// a grabbed piece keeps its distance from the hand instead of jumping under it.
#include "platform/sdl/sdl_backend.hpp"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/display/lit_frame.hpp"
#include "platform/display/window_layout.hpp"
#include "platform/keeping.hpp"
#include "platform/machine.hpp"
#include "platform/pacing.hpp"
#include "platform/platform.hpp"
#include "platform/sdl/icon_art.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_video.hpp"

namespace platform::sdl {
namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    double dayStart = 0;  // time of day when the window opened
    Uint64 counterStart = 0;
    double counterRate = 1;
    Pacing pacing;
    bool warps = true;  // the desktop moves the hand's pointer where the game puts its own
    std::FILE* oplLog = nullptr;  // TESSAL_OPL_LOG: every FM register write with its time
    bool quit = false;
    double openedAt = 0;
    double motionSince = -1;  // when the oldest motion not yet on show arrived
    Stats stats;
};

WindowState win;

constexpr const char* kNoSoundDevice = "NO SOUND DEVICE";

// SDL's drivers that show nothing on any screen; SDL falls back to them when no display
// answers.
bool ShowsNothing(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        if (driver != nullptr && SDL_strcmp(driver, unseen) == 0) {
            return true;
        }
    }
    return false;
}

// Why no window could be shown when SDL found only a driver that shows nothing.
std::string NoDisplayReason() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        if (value != nullptr && *value != '\0') {
            named += (named.empty() ? "" : " or ") + std::string(variable) + "=" + value;
        }
    }
    return named.empty() ? "no display: neither DISPLAY nor WAYLAND_DISPLAY is set"
                         : "no display answers at " + named;
}

bool WindowFails(const std::string& reason) {
    std::fprintf(stderr, "tessal2: cannot open a window: %s\n", reason.c_str());
    return false;
}

double Now() {
    const Uint64 elapsed = SDL_GetPerformanceCounter() - win.counterStart;
    return win.dayStart + static_cast<double>(elapsed) / win.counterRate;
}

double LocalTimeOfDay() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction =
        duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// Window points to pixels (they differ on high-DPI screens).
double PixelsPerPoint() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(win.window, &ww, &wh);
    SDL_GetWindowSizeInPixels(win.window, &pw, &ph);
    return ww > 0 ? static_cast<double>(pw) / ww : 1.0;
}

void HandAt(int pointX, int pointY) {
    const double scale = PixelsPerPoint();
    int x = 0, y = 0;
    PixelToDriver(VideoPicture(), pointX * scale, pointY * scale, x, y);
    win.pacing.HandAt(x, y);
}

std::string Extended(int scan) {
    std::string key(2, '\0');
    key[1] = static_cast<char>(scan);
    return key;
}

// F9 mutes the sound output or lets it sound again, F10 and F11 turn it down or up.
// Safer than the original: their notices waited for the game's next change of frame (never,
// on a still screen); they show at once now, and without a sound device they say so instead
// of showing a volume.
void SoundKey(SDL_Keycode k) {
    std::string said = kNoSoundDevice;
    if (AudioPlaying() && k == SDLK_F9) {
        said = AudioToggleMute() ? "SOUND MUTED" : "SOUND ON";
    } else if (AudioPlaying()) {
        said = "VOLUME " + std::to_string(AudioChangeVolume(k == SDLK_F10 ? -10 : 10)) + "%";
    }
    Notice(said, Now());
    win.pacing.MustPresent();
}

void KeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
        const bool full = SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    switch (k) {
    case SDLK_F8:
        CycleScaling(win.window);
        Notice(ScalingName(CurrentScaling()), Now());
        win.pacing.MustPresent();
        return;
    case SDLK_F9:
    case SDLK_F10:
    case SDLK_F11: SoundKey(k); return;
    case SDLK_F12: {
        const std::string folder = SaveScreenshots();
        Notice(folder.empty() ? "SCREENSHOT FAILED" : "SCREENSHOT SAVED", Now());
        win.pacing.MustPresent();
        return;
    }
    default: break;
    }
    switch (k) {
    case SDLK_ESCAPE: PushKey("\x1B"); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: PushKey("\r"); break;
    case SDLK_BACKSPACE: PushKey("\b"); break;
    case SDLK_TAB: PushKey("\t"); break;
    case SDLK_LEFT: PushKey(Extended(75)); break;
    case SDLK_RIGHT: PushKey(Extended(77)); break;
    case SDLK_UP: PushKey(Extended(72)); break;
    case SDLK_DOWN: PushKey(Extended(80)); break;
    case SDLK_HOME: PushKey(Extended(71)); break;
    case SDLK_END: PushKey(Extended(79)); break;
    case SDLK_PAGEUP: PushKey(Extended(73)); break;
    case SDLK_PAGEDOWN: PushKey(Extended(81)); break;
    case SDLK_INSERT: PushKey(Extended(82)); break;
    case SDLK_DELETE: PushKey(Extended(83)); break;
    default: break;  // printable keys arrive as text
    }
}

// A minimised or hidden window: the game's clock stands still, the sound fades out and the
// loop sleeps until the window is back.
void SightChanged() {
    const bool hidden =
        (SDL_GetWindowFlags(win.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    if (hidden != win.pacing.Hidden()) {
        win.pacing.OutOfSight(hidden);
        AudioPause(hidden, win.pacing.GameSeconds());
    }
}

// A signal that ends the program (SIGTERM, SIGINT, SIGHUP): the next pump keeps the puzzle
// and ends the game.
volatile sig_atomic_t endSignal = 0;

void OnEndSignal(int) { endSignal = 1; }

void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: win.quit = true; break;
    case SDL_MOUSEMOTION:
        HandAt(e.motion.x, e.motion.y);
        if (win.motionSince < 0) {
            win.motionSince = Now();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                        : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                              : 0;
        HandAt(e.button.x, e.button.y);
        if (bit != 0 && e.type == SDL_MOUSEBUTTONDOWN) {
            win.pacing.HandPress(bit);
        } else if (bit != 0) {
            win.pacing.HandRelease(bit);
        }
        break;
    }
    case SDL_KEYDOWN:
        KeyDown(e.key);
        win.pacing.InputArrived();
        break;
    case SDL_TEXTINPUT:
        for (const char* c = e.text.text; *c != '\0'; ++c) {
            if (*c >= 32 && *c < 127) {
                PushKey(std::string(1, *c));
            }
        }
        win.pacing.InputArrived();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            VideoResized(win.window);
            win.pacing.MustPresent();
        }
        SightChanged();
        break;
    case SDL_AUDIODEVICEREMOVED:
        // Safer than the original: a sound device that went away left the game silent for
        // good without a word; the window says so, and the sound comes back with the device.
        if (e.adevice.iscapture == 0 &&
            AudioDeviceRemoved(e.adevice.which, win.pacing.GameSeconds())) {
            std::fprintf(stderr, "tessal2: the sound device has gone; the game plays on "
                                 "silently and looks for it every 2 s\n");
            Notice(kNoSoundDevice, Now());
            win.pacing.MustPresent();
        }
        break;
    default: break;
    }
}

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
    }
    AudioRetry(win.pacing.GameSeconds());
    if (win.quit || endSignal != 0) {
        // Closing the window, or a signal that ends the program, ends the game as the
        // farewell does; the puzzle on the board is kept first.
        win.quit = false;
        endSignal = 0;
        KeepPuzzleNow();
        EndProgram(0);
    }
}

// The window's side of the pacing.
class WindowPace final : public PacedBackEnd {
public:
    double Now() override { return sdl::Now(); }
    void Pump() override { sdl::Pump(); }
    void Present() override {
        const Machine& m = TheMachine();
        VideoPresent(win.window, Now());
        const double shown = Now();
        ++win.stats.presents;
        if (win.stats.firstPicture < 0 && FrameIsLit(m)) {
            win.stats.firstPicture = shown - win.openedAt;
        }
        if (win.motionSince >= 0) {
            win.stats.motionToPresent.push_back(shown - win.motionSince);
            win.motionSince = -1;
        }
    }
    // SDL waits in whole milliseconds.
    void Wait(double seconds) override {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e,
                                 std::max(1, static_cast<int>(std::ceil(seconds * 1000 - 1e-9))))) {
            HandleEvent(e);
        }
        sdl::Pump();
    }
    bool OwnChange() override { return NoticeExpired(Now()); }
    void NothingNew() override { win.motionSince = -1; }  // that motion changed nothing on screen
};

WindowPace windowPace;

// TESSAL_OPL_LOG names a file that gets every FM register write as the runner's --opl-log
// writes it, in seconds of the game's clock since the window opened (the window test compares
// the two), a line at a time.
void OpenOplLog() {
    const char* path = SDL_getenv("TESSAL_OPL_LOG");
    if (path != nullptr && *path != '\0') {
        win.oplLog = std::fopen(path, "w");
        if (win.oplLog != nullptr) {
            std::setvbuf(win.oplLog, nullptr, _IOLBF, 0);  // a test reads it as it grows
        }
    }
}

}  // namespace

bool Open() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // On Wayland SDL cannot move the pointer: it would only pretend to, locking the pointer
    // in the window for good. The window keeps a grabbed piece's distance from the hand there.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
    // The window catches the signals that end the program itself, so that the puzzle is kept.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchEndSignals();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return WindowFails(SDL_GetError());
    }
    // Safer than the original: with no display SDL quietly took its offscreen driver and the
    // game ran unseen for ever. Only a driver that shows a window, or the one the player
    // names in SDL_VIDEODRIVER, will do.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if ((named == nullptr || *named == '\0') && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        const std::string reason = NoDisplayReason();
        SDL_Quit();
        return WindowFails(reason);
    }
    win.window = SDL_CreateWindow("Tessal II", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                  720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (win.window == nullptr || SDL_GetWindowSurface(win.window) == nullptr) {
        const std::string reason = SDL_GetError();
        Close();
        return WindowFails(reason);
    }
    SDL_SetWindowMinimumSize(win.window, 320, 240);
    std::vector<uint32_t> icon = IconPixels(64);
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), 64, 64, 32, 64 * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(win.window, surface);
        SDL_FreeSurface(surface);
    }
    SDL_ShowCursor(SDL_DISABLE);
    const char* noWarp = SDL_getenv("TESSAL_NO_WARP");
    win.warps = SDL_strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0 &&
                (noWarp == nullptr || SDL_strcmp(noWarp, "1") != 0);
    SDL_StartTextInput();
    win.counterRate = static_cast<double>(SDL_GetPerformanceFrequency());
    win.counterStart = SDL_GetPerformanceCounter();
    win.dayStart = LocalTimeOfDay();
    VideoResized(win.window);
    ResetMachine();
    win.pacing.Start(windowPace, PacingRules{});
    win.openedAt = Now();
    OpenOplLog();
    // Safer than the original: without a sound device the game played on silently without a
    // word; it still plays on, and the window says so once.
    if (!AudioOpen()) {
        Notice(kNoSoundDevice, Now());
    }
    return true;
}

void Close() {
    AudioClose();
    if (win.window != nullptr) {
        SDL_DestroyWindow(win.window);
    }
    if (win.oplLog != nullptr) {
        std::fclose(win.oplLog);
    }
    const Stats stats = std::move(win.stats);
    win = WindowState{};
    win.stats = stats;
    SDL_Quit();
}

const Stats& GetStats() { return win.stats; }

void SetUpFails(const std::string& reason) {
    // Safer than the original: a set-up that failed said so only on standard error, so the
    // game started from the desktop's menu simply never appeared.
    std::fprintf(stderr, "tessal2: %s\n", reason.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tessal II",
                             ("Tessal II cannot start: " + reason).c_str(), nullptr);
}

void StartNotices(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    std::string said;
    for (const std::string& line : lines) {
        said += line + "\n";
    }
    if (!AudioPlaying()) {
        said += kNoSoundDevice;
    }
    Notice(said, Now(), kStartNoticeSeconds);
    win.pacing.MustPresent();
}

void Linger(double seconds) {
    win.pacing.PresentIfChanged();
    const double until = Now() + seconds;
    while (!win.quit && Now() < until) {
        SDL_Event e{};
        if (SDL_WaitEventTimeout(&e, 50) &&
            (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN)) {
            return;
        }
        if (e.type == SDL_WINDOWEVENT) {
            HandleEvent(e);
            win.pacing.PresentIfChanged();
        }
    }
}

}  // namespace platform::sdl

namespace platform {

namespace backend {

void OnCall(Call call) { sdl::win.pacing.OnCall(call); }

void OnPointerSet() {
    using sdl::win;
    // No grab: a pointer outside the window stays where the hand left it.
    const bool inside = win.window != nullptr && SDL_GetMouseFocus() == win.window;
    win.pacing.PointerSet(win.warps || !inside);
    if (!win.warps || !inside) {
        return;
    }
    const MouseDriver& m = TheMachine().mouse;
    const double scale = sdl::PixelsPerPoint();
    double px = 0, py = 0;
    DriverToPixel(sdl::VideoPicture(), m.x, m.y, px, py);
    SDL_WarpMouseInWindow(win.window, static_cast<int>(px / scale), static_cast<int>(py / scale));
}

double Seconds() { return sdl::win.pacing.GameSeconds(); }

}  // namespace backend

void OplWrite(int reg, int value) {
    using sdl::win;
    win.pacing.Worked();
    const double now = win.pacing.GameSeconds();
    if (win.oplLog != nullptr) {
        std::fprintf(win.oplLog, "%.4f %02X %02X\n", now - win.openedAt, reg & 0xFF, value & 0xFF);
    }
    sdl::AudioWrite(reg & 0xFF, value & 0xFF, now);
}

void PortNotice(const std::string& text) {
    sdl::AddNotice(text, sdl::Now(), sdl::kStartNoticeSeconds);
    sdl::win.pacing.MustPresent();
}

void FileFails(const std::string& file, const std::string& message) {
    // Safer than the original: the message stays in the window as the game has it, and goes to
    // standard error too, with the file and the folder it was looked for in (a message ending
    // in a colon names the file on its next line in the window).
    std::string text = message;
    if (!text.empty() && text.back() == ':') {
        text.pop_back();
    }
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    std::fprintf(stderr, "tessal2: %s in %s: %s\n", file.c_str(),
                 error ? "the current folder" : folder.c_str(), text.c_str());
}

void TextPrinted(const std::string& text, bool onTextScreen) {
    if (onTextScreen) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
}

}  // namespace platform
