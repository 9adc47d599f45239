// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the game's loops, shared by the window, the page and the runner.
#include "platform/pacing.hpp"

#include <cmath>

#include "platform/machine.hpp"
#include "platform/platform.hpp"

namespace platform {

void Pacing::Start(PacedBackEnd& backEnd, const PacingRules& rules) {
    *this = Pacing{};
    backEnd_ = &backEnd;
    rules_ = rules;
    lastYield_ = GameSeconds();
}

// While out of sight the loop wakes only this often when no event comes.
constexpr double kOutOfSightWaitSeconds = 1.0;

void Pacing::OnCall(backend::Call call) {
    if (hidden_) {
        SleepOutOfSight();
    }
    const double now = GameSeconds();
    if (now - lastPump_ >= rules_.pumpSeconds) {
        lastPump_ = now;
        backEnd_->Pump();
    }
    if (call == backend::Call::Mouse) {
        return;  // the pointer and drawing calls are not polls
    }
    bool polledInput = false;
    if (Waiting(call, now, polledInput)) {
        if (rules_.sleeps) {
            SleepUntilTickOrEvent(polledInput);
        }
    } else if (Changed() && now - lastPresent_ >= rules_.busyPresentSeconds) {
        PresentIfChanged();
        if (rules_.busyYieldSeconds > 0) {
            Yield();  // a page shows a new picture only once the game gives the browser its turn
        }
    } else if (rules_.busyYieldSeconds > 0 && now - lastYield_ >= rules_.busyYieldSeconds) {
        Yield();
    }
}

// A poll finds something new when the frame, the palette or the pointer changed, input came, the
// game wrote to the FM chip or the clock moved on to a new tick since the last one. After a write
// the song may have more to do in this tick: it keys a note off in one step and walks its rows to
// the next note in the steps after, one step a clock read, with no write between. So in the tick of
// a write the loop waits only once as many clock reads as polls in a row have found nothing new.
bool Pacing::Waiting(backend::Call call, double now, bool& polledInput) {
    const Machine& m = TheMachine();
    const double tick = std::floor(now / kTickSeconds);
    const bool fresh = m.frameVersion != seenFrame_ || m.pointerVersion != seenPointer_ ||
                       inputArrived_ || worked_ || tick != seenTick_;
    afterWork_ = (afterWork_ && tick == seenTick_) || worked_;
    seenTick_ = tick;
    seenFrame_ = m.frameVersion;
    seenPointer_ = m.pointerVersion;
    inputArrived_ = worked_ = false;
    idleCalls_ = fresh ? 0 : idleCalls_ + 1;
    idleClockReads_ = fresh ? 0 : idleClockReads_ + (call == backend::Call::Clock ? 1 : 0);
    polledInput_ = (polledInput_ && !fresh) || call != backend::Call::Clock;
    if (idleCalls_ < kIdleCalls || (afterWork_ && idleClockReads_ < kIdleCalls)) {
        return false;
    }
    idleCalls_ = idleClockReads_ = 0;
    afterWork_ = false;
    polledInput = polledInput_;
    polledInput_ = false;
    return true;
}

// Sleeps until the next tick of the clock or the next event, whichever comes first; a loop that
// only reads the clock between pieces of work (a palette read playing the song) sleeps only a
// moment, so that its work goes on at speed.
void Pacing::SleepUntilTickOrEvent(bool polledInput) {
    if (!Changed()) {
        backEnd_->NothingNew();
    }
    PresentIfChanged();
    const double now = GameSeconds();
    const double next = (std::floor(now / kTickSeconds) + 1) * kTickSeconds;
    backEnd_->Wait(polledInput ? next - now : 0.001);
    lastPump_ = GameSeconds();
}

void Pacing::Yield() {
    backEnd_->Wait(0);
    lastYield_ = lastPump_ = GameSeconds();
}

void Pacing::OutOfSight(bool hidden) {
    if (hidden == hidden_) {
        return;
    }
    const double now = backEnd_->Now();
    if (hidden) {
        hiddenSince_ = now;
    } else {
        hiddenSeconds_ += now - hiddenSince_;
        mustPresent_ = true;
    }
    hidden_ = hidden;
}

double Pacing::GameSeconds() { return (hidden_ ? hiddenSince_ : backEnd_->Now()) - hiddenSeconds_; }

// The game's call waits, with the screen as it was, until the game is seen again; the back
// end's events come in meanwhile (the one that shows the game again among them).
void Pacing::SleepOutOfSight() {
    while (hidden_) {
        backEnd_->Wait(kOutOfSightWaitSeconds);
    }
    lastPump_ = GameSeconds();
}

bool Pacing::Changed() {
    const Machine& m = TheMachine();
    return mustPresent_ || backEnd_->OwnChange() || m.frameVersion != shownFrame_ ||
           (m.pointerVersion != shownPointer_ && (PointerVisible() || shownVisible_));
}

void Pacing::PresentIfChanged() {
    if (!Changed()) {
        return;
    }
    const Machine& m = TheMachine();
    shownVisible_ = PointerVisible();
    shownFrame_ = m.frameVersion;
    shownPointer_ = m.pointerVersion;
    mustPresent_ = false;
    backEnd_->Present();
    lastPresent_ = GameSeconds();
}

void Pacing::HandAt(int x, int y) {
    handX_ = x;
    handY_ = y;
    HandMoveTo(x + offsetX_, y + offsetY_);
    inputArrived_ = true;
}

void Pacing::HandPress(int button) {
    leftHeld_ = leftHeld_ || (button & 1) != 0;
    platform::HandPress(button);
    inputArrived_ = true;
}

void Pacing::HandRelease(int button) {
    platform::HandRelease(button);
    if (button & 1) {
        // The piece is down where the game had the pointer; the hand's next motion brings the
        // pointer back under it.
        leftHeld_ = false;
        offsetX_ = offsetY_ = 0;
    }
    inputArrived_ = true;
}

void Pacing::PointerSet(bool handFollows) {
    const MouseDriver& m = TheMachine().mouse;
    if (handFollows || !leftHeld_) {
        offsetX_ = offsetY_ = 0;
        return;
    }
    offsetX_ = m.x - handX_;
    offsetY_ = m.y - handY_;
}

}  // namespace platform
