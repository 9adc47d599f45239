// SPDX-License-Identifier: GPL-3.0-or-later
// The browser back end: the game's own polling loops run as they are, and wherever the window
// back end would block in its event wait, this one yields to the page (Asyncify unwinds the
// game's stack into the browser's event loop and winds it back when a timer or an event comes),
// so an idle page costs next to nothing. Busy work (a fade, a long drawing) yields now and then
// too, so that the page shows it and stays responsive. The page cannot move the player's hand:
// where the game moves its pointer under a held button, the pointer keeps its distance from the
// hand until the button comes up. A finger's hand needs no drawn arrow; and where the game reads
// typed letters, the page offers the device's keyboard.
#include "platform/web/web_backend.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend.hpp"
#include "platform/display/lit_frame.hpp"
#include "platform/display/window_layout.hpp"
#include "platform/keeping.hpp"
#include "platform/machine.hpp"
#include "platform/pacing.hpp"
#include "platform/platform.hpp"
#include "platform/web/page_calls.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_files.hpp"
#include "platform/web/web_video.hpp"

namespace platform::web {
namespace {

// Busy work that shows nothing new still lets the page have its events this often.
constexpr double kBusyYieldSeconds = 0.050;
constexpr int kEventBatch = 64;

// Key reads in a row that found no key, with no mouse call between them, before the game's loop
// is taken to read typed letters. Every screen's loop reads the mouse on each pass, and emptying
// the key queue stops at its first empty read: only the initials loop reads keys alone.
constexpr int kLetterReads = 2;

struct PageState {
    Pacing pacing;
    bool lit = false;            // a frame with colour has been shown
    bool finger = false;         // the hand is a finger: the arrow is not drawn
    int handX = -1, handY = -1;  // where the page's hand is, in driver units
    bool handWaits = false;      // and the pointer waits for the game to read a press
    bool pressPass = false;      // the game's loop is in the pass that read a press
    int emptyKeyReads = 0;
    bool readingLetters = false;
    bool imported = false;  // the player's files were imported: the page starts again with them
    PageTask task = nullptr;
    Stats stats;
};

PageState page;

double Now() { return tessal_page_seconds(); }

// The page's hand moves the game's pointer. A motion while a press is unread, or in the pass
// of the game's loop that read it, waits for the game's next mouse read, so that the game
// takes the press where it was made and acts on it before the hand moves on (a finger's press
// is only known once it has moved); the next press or release brings the waiting motion
// along, as it is made where the hand is. A press or a release where the hand already is moves
// nothing else: the pointer stays where the game put it, until a motion (or a finger put
// down) brings it back under the hand.
void HandAt(int x, int y, bool motion) {
    int driverX = 0, driverY = 0;
    PixelToDriver(VideoPicture(), x + 0.5, y + 0.5, driverX, driverY);
    if (!motion && driverX == page.handX && driverY == page.handY && !page.handWaits) {
        return;
    }
    page.handX = driverX;
    page.handY = driverY;
    page.handWaits = TheMachine().mouse.unread != 0 || (motion && page.pressPass);
    if (!page.handWaits) {
        page.pacing.HandAt(driverX, driverY);
    }
}

// Before a mouse read takes the events: the pass that read a press is over.
void HandBeforeRead() {
    page.pressPass = false;
    if (page.handWaits && TheMachine().mouse.unread == 0) {
        page.handWaits = false;
        page.pacing.HandAt(page.handX, page.handY);
    }
}

void ReadingLetters(bool reading) {
    if (reading != page.readingLetters) {
        page.readingLetters = reading;
        tessal_page_reading_letters(reading ? 1 : 0);
    }
}

// Called after the pacing's look at the events, so the key queue is as the read will find it.
void WatchLetters(backend::Call call) {
    if (call == backend::Call::Clock) {
        return;
    }
    if (call != backend::Call::Key) {
        page.emptyKeyReads = 0;
        ReadingLetters(false);
    } else if (TheMachine().keys.count == 0 && ++page.emptyKeyReads >= kLetterReads) {
        ReadingLetters(true);
    }
}

void Notice(const std::string& text) { tessal_page_notice(text.c_str()); }

void Command(PageCommand command) {
    std::string said;
    switch (command) {
    case PageCommand::Export: {
        const bool ok = ExportFiles(said);
        tessal_page_files_done(0, ok ? 1 : 0, said.c_str());
        break;
    }
    case PageCommand::Import: {
        const bool ok = ImportFiles(said);
        page.imported = page.imported || ok;
        tessal_page_files_done(1, ok ? 1 : 0, said.c_str());
        break;
    }
    case PageCommand::ToggleMute: Notice(AudioToggleMute() ? "Sound muted" : "Sound on"); break;
    case PageCommand::VolumeDown:
    case PageCommand::VolumeUp:
        Notice("Volume " +
               std::to_string(AudioChangeVolume(command == PageCommand::VolumeDown ? -10 : 10)) +
               "%");
        break;
    }
}

// A hidden page (another tab, a minimised browser, a phone's other app, the page closing):
// what the game has is stored, its clock stands still, the sound rests and the loop sleeps
// until the page is seen again.
void OutOfSight(bool hidden) {
    if (hidden == page.pacing.Hidden()) {
        return;
    }
    if (hidden) {
        if (!page.imported) {
            KeepPuzzleNow();  // not over a kept puzzle just imported, which the next start takes
        }
        StoreGameFolder();
    }
    page.pacing.OutOfSight(hidden);
    tessal_page_out_of_sight(hidden ? 1 : 0, Now() - page.pacing.GameSeconds());
}

void HandleEvent(const int32_t* e) {
    switch (static_cast<PageEvent>(e[0])) {
    case PageEvent::Move: HandAt(e[1], e[2], true); break;
    case PageEvent::Press:
        HandAt(e[2], e[3], false);
        page.pacing.HandPress(e[1]);
        break;
    case PageEvent::Release:
        HandAt(e[2], e[3], false);
        page.pacing.HandRelease(e[1]);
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
        page.pacing.MustPresent();
        break;
    case PageEvent::Command: Command(static_cast<PageCommand>(e[1])); break;
    case PageEvent::Hand:
        page.finger = e[1] != 0;
        page.pacing.MustPresent();
        break;
    case PageEvent::Sight: OutOfSight(e[1] != 0); break;
    case PageEvent::Task:
        if (page.task != nullptr) {
            page.task(e[1], e[2], e[3]);
        }
        break;
    }
    page.pacing.InputArrived();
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
}

// The page's side of the pacing: its sleep is a yield to the browser until a timer or an
// event.
class PagePace final : public PacedBackEnd {
public:
    double Now() override { return web::Now(); }
    void Pump() override { web::Pump(); }
    void Present() override {
        if (VideoPresent(!page.finger)) {
            ++page.stats.presents;
        } else {
            tessal_page_motion_unseen();
        }
        if (!page.lit && FrameIsLit(TheMachine())) {
            page.lit = true;
            tessal_page_first_lit();
        }
    }
    void Wait(double seconds) override {
        ++(seconds > 0 ? page.stats.waits : page.stats.yields);
        tessal_page_wait(seconds > 0 ? std::max(1.0, std::ceil(seconds * 1000 - 1e-9)) : 0);
        web::Pump();
    }
    void NothingNew() override { tessal_page_motion_unseen(); }  // that motion changed nothing
};

PagePace pagePace;

}  // namespace

bool Open() {
    const Stats stats = page.stats;
    const bool finger = page.finger;  // the page tells only a change of hand
    const PageTask task = page.task;
    page = PageState{};
    page.stats = stats;
    page.finger = finger;
    page.task = task;
    ResetMachine();
    PacingRules rules;
    rules.busyYieldSeconds = kBusyYieldSeconds;
    page.pacing.Start(pagePace, rules);
    // The folder first: a task of the page's controls among the first events works in it.
    if (!EnterGameFolder()) {
        return false;
    }
    Pump();  // the canvas's size
    return true;
}

void GameOver(int status) {
    ReadingLetters(false);
    page.pacing.PresentIfChanged();
    tessal_page_game_over(status);
    Pump();
}

void SetPageTask(PageTask task) { page.task = task; }

const Stats& GetStats() { return page.stats; }

}  // namespace platform::web

namespace platform {

namespace backend {

void OnCall(Call call) {
    if (call == Call::MouseRead) {
        web::HandBeforeRead();
    }
    web::page.pacing.OnCall(call);
    if (call == Call::MouseRead) {
        web::page.pressPass = TheMachine().mouse.unread != 0;  // this read takes a press
    }
    web::WatchLetters(call);
}

// A page cannot move the player's pointer: the game's pointer stays where the game put it until
// the hand's next motion brings it back under the hand, or, with the left button held, moves
// with the hand at its distance until the button comes up.
void OnPointerSet() { web::page.pacing.PointerSet(false); }

double Seconds() { return web::page.pacing.GameSeconds(); }

}  // namespace backend

void OplWrite(int reg, int value) {
    web::page.pacing.Worked();
    web::AudioWrite(reg, value, web::page.pacing.GameSeconds());
}

void FileFails(const std::string& file, const std::string& message) {
    // The message stays on the canvas as the game has it, and is said beside it too.
    std::string text = message;
    if (!text.empty() && text.back() == ':') {
        text.pop_back();
    }
    tessal_page_file_fails(file.c_str(), text.c_str());
}

void PortNotice(const std::string& text) { web::Notice(text); }

void TextPrinted(const std::string& text, bool onTextScreen) {
    if (onTextScreen) {
        tessal_page_text(text.c_str());
    }
}

}  // namespace platform
