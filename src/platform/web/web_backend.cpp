// SPDX-License-Identifier: GPL-3.0-or-later
// The browser back end: the game's own polling loops run as they are, and wherever the window
// back end would block in its event wait, this one yields to the page (Asyncify unwinds the
// game's stack into the browser's event loop and winds it back when a timer or an event comes),
// so an idle page costs next to nothing. Busy work (a fade, a long drawing) yields now and then
// too, so that the page shows it and stays responsive.
#include "platform/web/web_backend.hpp"

#include <cmath>
#include <string>

#include "platform/backend.hpp"
#include "platform/display/lit_frame.hpp"
#include "platform/display/window_layout.hpp"
#include "platform/idle_watch.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "platform/web/page_calls.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_files.hpp"
#include "platform/web/web_video.hpp"

namespace platform::web {
namespace {

// A busy screen (a fade, a long drawing) is shown at least this often.
constexpr double kBusyPresentSeconds = 1.0 / 60;
// Busy work that shows nothing new still lets the page have its events this often.
constexpr double kBusyYieldSeconds = 0.050;
// Events are taken from the page this often while the game keeps busy.
constexpr double kPumpSeconds = 0.001;
constexpr int kEventBatch = 64;

struct PageState {
    uint64_t shownFrame = ~0ull, shownPointer = ~0ull;
    bool shownVisible = false;
    bool mustPresent = true;
    bool lit = false;  // a frame with colour has been shown
    double lastPresent = 0;
    double lastYield = 0;
    double lastPump = -1;
    IdleWatch idle;
    bool inputArrived = false;
    Stats stats;
};

PageState page;

double Now() { return tessal_page_seconds(); }

void HandAt(int x, int y) {
    int driverX = 0, driverY = 0;
    PixelToDriver(VideoPicture(), x + 0.5, y + 0.5, driverX, driverY);
    HandMoveTo(driverX, driverY);
}

void Notice(const std::string& text) { tessal_page_notice(text.c_str()); }

void Command(PageCommand command) {
    switch (command) {
    case PageCommand::ToggleMute: Notice(AudioToggleMute() ? "Sound muted" : "Sound on"); break;
    case PageCommand::VolumeDown:
    case PageCommand::VolumeUp:
        Notice("Volume " +
               std::to_string(AudioChangeVolume(command == PageCommand::VolumeDown ? -10 : 10)) +
               "%");
        break;
    }
}

void HandleEvent(const int32_t* e) {
    switch (static_cast<PageEvent>(e[0])) {
    case PageEvent::Move: HandAt(e[1], e[2]); break;
    case PageEvent::Press:
        HandAt(e[2], e[3]);
        HandPress(e[1]);
        break;
    case PageEvent::Release:
        HandAt(e[2], e[3]);
        HandRelease(e[1]);
        break;
    case PageEvent::Key:
        if (e[1] >= 256) {
            std::string key(2, '\0');
            key[1] = static_cast<char>(e[1] - 256);
            PushKey(key);
        } else if (e[1] > 0) {
            PushKey(std::string(1, static_cast<char>(e[1])));
        }
        break;
    case PageEvent::Resize:
        VideoResize(e[1], e[2]);
        page.mustPresent = true;
        break;
    case PageEvent::Command: Command(static_cast<PageCommand>(e[1])); break;
    }
    page.inputArrived = true;
}

void Pump() {
    int32_t events[kEventBatch * kPageEventInts];
    int count = 0;
    do {
        count = tessal_page_take_events(events, kEventBatch);
        for (int i = 0; i < count; ++i) {
            HandleEvent(events + i * kPageEventInts);
        }
    } while (count == kEventBatch);
    page.lastPump = Now();
}

bool Changed() {
    const Machine& m = TheMachine();
    return page.mustPresent || m.frameVersion != page.shownFrame ||
           (m.pointerVersion != page.shownPointer && (PointerVisible() || page.shownVisible));
}

void PresentIfChanged() {
    if (!Changed()) {
        return;
    }
    const Machine& m = TheMachine();
    page.shownVisible = PointerVisible();
    page.shownFrame = m.frameVersion;
    page.shownPointer = m.pointerVersion;
    page.mustPresent = false;
    page.lastPresent = Now();
    if (VideoPresent()) {
        ++page.stats.presents;
    } else {
        tessal_page_motion_unseen();
    }
    if (!page.lit && FrameIsLit(TheMachine())) {
        page.lit = true;
        tessal_page_first_lit();
    }
}

void Yield(double ms) {
    tessal_page_wait(ms);
    page.lastYield = Now();
    Pump();
}

// Yields until the next tick of the clock or the next event, whichever comes first; a loop
// that only reads the clock between pieces of work (a palette read playing the song) waits
// only a moment, so that its work goes on at speed.
void WaitForTickOrEvent(bool polledInput) {
    if (!Changed()) {
        tessal_page_motion_unseen();  // that motion changed nothing on screen
    }
    PresentIfChanged();
    const double now = Now();
    const double next = (std::floor(now / kTickSeconds) + 1) * kTickSeconds;
    const double ms = polledInput ? std::max(1.0, std::ceil((next - now) * 1000)) : 1.0;
    ++page.stats.waits;
    Yield(ms);
}

}  // namespace

bool Open() {
    const Stats stats = page.stats;
    page = PageState{};
    page.stats = stats;
    ResetMachine();
    Pump();  // the canvas's size
    page.lastYield = Now();
    return EnterGameFolder();
}

void GameOver(int status) {
    PresentIfChanged();
    tessal_page_game_over(status);
    Pump();
}

const Stats& GetStats() { return page.stats; }

}  // namespace platform::web

namespace platform {

namespace backend {

void OnCall(Call call) {
    using web::page;
    const double now = web::Now();
    if (now - page.lastPump >= web::kPumpSeconds) {
        web::Pump();
    }
    if (call == Call::Mouse) {
        return;  // the pointer and drawing calls are not polls
    }
    bool polledInput = false;
    const bool waiting = page.idle.Waiting(call, page.inputArrived, polledInput);
    page.inputArrived = false;
    if (waiting) {
        web::WaitForTickOrEvent(polledInput);
    } else if (web::Changed() && now - page.lastPresent >= web::kBusyPresentSeconds) {
        // The page shows a new picture only once the game gives the browser its turn.
        web::PresentIfChanged();
        ++page.stats.yields;
        web::Yield(0);
    } else if (now - page.lastYield >= web::kBusyYieldSeconds) {
        ++page.stats.yields;
        web::Yield(0);
    }
}

// A page cannot move the player's pointer: the game's pointer stays where the game put it
// until the hand's next motion brings it back under the hand.
void OnPointerSet() {}

double Seconds() { return web::Now(); }

}  // namespace backend

void OplWrite(int reg, int value) { web::AudioWrite(reg, value, web::Now()); }

void FileFails(const std::string& file, const std::string& message) {
    // The message stays on the canvas as the game has it, and is said beside it too.
    std::string text = message;
    if (!text.empty() && text.back() == ':') {
        text.pop_back();
    }
    tessal_page_file_fails(file.c_str(), text.c_str());
}

void TextPrinted(const std::string& text, bool onTextScreen) {
    if (onTextScreen) {
        tessal_page_text(text.c_str());
    }
}

}  // namespace platform
