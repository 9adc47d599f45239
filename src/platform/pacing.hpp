// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the game's loops, the same in the window, the page and the runner: when the frame
// is shown, when the loop may sleep until the next clock tick and for how long, and where the
// game's pointer goes when the hand moves.
#pragma once

#include <cstdint>

#include "platform/backend.hpp"

namespace platform {

/// Polls in a row that find nothing new before the game's loop is taken to be waiting.
inline constexpr int kIdleCalls = 8;

/// What a back end does for the pacing: its clock, its events, its screen and its sleep.
class PacedBackEnd {
public:
    /// The fine time of day in seconds.
    virtual double Now() = 0;
    /// Takes the events that have come (the hand, the keys, the window's own).
    virtual void Pump() = 0;
    /// Shows the frame and the pointer as the machine holds them now.
    virtual void Present() = 0;
    /// Sleeps `seconds` or until an event comes, then takes the events; 0 only gives the host
    /// its turn.
    virtual void Wait(double seconds) = 0;
    /// Something of the back end's own is to be shown again (a notice that has run its time).
    virtual bool OwnChange() { return false; }
    /// The loop is about to sleep on a screen that the input since the last one did not change.
    virtual void NothingNew() {}

protected:
    ~PacedBackEnd() = default;
};

/// How often a back end looks at its events, shows busy work and lets its host in.
struct PacingRules {
    double pumpSeconds = 0.001;            // events are taken this often while the game keeps busy
    double busyPresentSeconds = 1.0 / 60;  // a busy screen (a fade, a drawing) is shown this often
    double busyYieldSeconds = 0;           // busy work lets the host in this often (0: never)
    bool sleeps = true;                    // false: the loop never sleeps (the runner's default)
};

/// One back end's pacing. The back end calls `OnCall` at every call of the game's, and feeds the
/// hand through `HandAt`, `HandPress` and `HandRelease` and its other input through
/// `InputArrived`.
class Pacing {
public:
    /// Starts over for this back end, as on a machine just powered on.
    void Start(PacedBackEnd& backEnd, const PacingRules& rules);

    /// One mouse-driver call, key read or clock read of the game's: takes events when due,
    /// shows busy work, and sleeps where the game's loop only waits.
    void OnCall(backend::Call call);

    /// The game did work the pacing cannot see in the frame (an FM register write): its loop
    /// is not waiting yet.
    void Worked() { worked_ = true; }
    /// The back end took input other than the hand's (a key, a command).
    void InputArrived() { inputArrived_ = true; }
    /// The next chance shows the frame, changed or not (a resize, a notice).
    void MustPresent() { mustPresent_ = true; }

    /// The player can no longer see the game (a minimised window, a hidden page), or can see
    /// it again. Out of sight the game's clock stands still and the game's next call sleeps
    /// until the game is seen again, so nothing of the game moves on meanwhile.
    void OutOfSight(bool hidden);
    bool Hidden() const { return hidden_; }
    /// The game's clock: the back end's time of day, less the time the game spent out of
    /// sight (the clock of the game's reads, its waits and its song).
    double GameSeconds();

    /// Whether the screen differs from the one on show.
    bool Changed();
    void PresentIfChanged();

    /// The hand put the mouse at (x, y) in driver units, or pressed or released buttons (bit 0
    /// left, bit 1 right).
    void HandAt(int x, int y);
    void HandPress(int button);
    void HandRelease(int button);
    /// The game moved its pointer; `handFollows`: the back end moved the hand's pointer there
    /// too. When it could not, and the left button is held (a piece taken), the game's pointer
    /// keeps its distance from the hand until the button comes up or the game moves it again.
    void PointerSet(bool handFollows);

private:
    // True when the loop is waiting; `polledInput` then says whether its polls read the mouse
    // or the keys, or only the clock.
    bool Waiting(backend::Call call, double now, bool& polledInput);
    void SleepUntilTickOrEvent(bool polledInput);
    void Yield();
    void SleepOutOfSight();

    PacedBackEnd* backEnd_ = nullptr;
    PacingRules rules_;
    uint64_t shownFrame_ = ~0ull, shownPointer_ = ~0ull;
    bool shownVisible_ = false;
    bool mustPresent_ = true;
    double lastPresent_ = 0, lastPump_ = -1, lastYield_ = 0;
    // The idle watch: polls in a row that found nothing new, and what they read.
    uint64_t seenFrame_ = ~0ull, seenPointer_ = ~0ull;
    double seenTick_ = -1;
    int idleCalls_ = 0, idleClockReads_ = 0;
    bool afterWork_ = false;  // an FM write in this tick
    bool polledInput_ = false;
    bool inputArrived_ = false;
    bool worked_ = false;
    // Out of sight: since when (the back end's clock), and how long in all before that.
    bool hidden_ = false;
    double hiddenSince_ = 0, hiddenSeconds_ = 0;
    // The hand in driver units, the left button as it holds it, and the distance the game's
    // pointer keeps from it.
    int handX_ = 320, handY_ = 100;
    bool leftHeld_ = false;
    int offsetX_ = 0, offsetY_ = 0;
};

}  // namespace platform
