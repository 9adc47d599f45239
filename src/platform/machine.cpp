// SPDX-License-Identifier: GPL-3.0-or-later
// The shared machine core: frame buffer, DAC ports, the mouse driver, the key queue, the clock
// and the random generator. The back ends feed it input and show what it holds.
#include "platform/machine.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/backend.hpp"
#include "platform/platform.hpp"

namespace platform {
namespace {

// The one state all the functions below share: back ends put input in through the Hand functions
// and PushKey, and the game takes it out through MouseCall and KeyRead. The version counters let a
// change be noticed without comparing pixels.
Machine machine{};

int16_t Clamp(int v, int lo, int hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); }

void ClampPointer(MouseDriver& m) {
    m.x = Clamp(m.x, m.xMin, m.xMax);
    m.y = Clamp(m.y, m.yMin, m.yMax);
}

}  // namespace

Machine& TheMachine() { return machine; }

// The version counters go back to 0 as well, and the generator gets a fixed state, so Rnd repeats
// the same sequence until Randomize is called.
void ResetMachine() {
    machine = Machine{};
    machine.rndState = 0x50000;
}

[[noreturn]] void EndProgram(int status) { throw ProgramEnd{status}; }

uint8_t* FrameBuffer() { return &machine.frame[0][0]; }

void FrameTouched() { ++machine.frameVersion; }

void DacIndex(int i) {
    machine.dacIndex = i & 0xFF;
    machine.dacComponent = 0;
}

// Three writes fill one entry, then the index moves on by itself and wraps: after DacIndex(255),
// the fourth write lands in entry 0. Only six bits are kept, so 64 is stored as 0.
void DacData(int v) {
    machine.dac[machine.dacIndex][machine.dacComponent] = static_cast<uint8_t>(v & 63);
    if (++machine.dacComponent == 3) {
        machine.dacComponent = 0;
        machine.dacIndex = (machine.dacIndex + 1) & 0xFF;
    }
    ++machine.frameVersion;
}

void DacRead(int i, uint8_t rgb[3]) {
    for (int k = 0; k < 3; ++k) {
        rgb[k] = machine.dac[i & 0xFF][k];
    }
}

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
    MouseDriver& m = machine.mouse;
    backend::OnCall(ax == 3 ? backend::Call::MouseRead : backend::Call::Mouse);
    switch (ax) {
    case 0: {  // reset and detect: the pointer and its ranges as the driver starts them
        if (!m.present) {
            ax = 0;
            return;
        }
        // Buttons and the hand's own position are left out, so a button held through the reset
        // still reads as held.
        const MouseDriver start;
        m.shown = start.shown;
        m.xMin = start.xMin, m.xMax = start.xMax, m.yMin = start.yMin, m.yMax = start.yMax;
        m.x = start.x, m.y = start.y;
        ax = -1;
        bx = 2;
        ++machine.pointerVersion;
        backend::OnPointerSet();
        break;
    }
    case 1:  // show: the counter never goes above 0
        // From the starting -1 one show makes the pointer visible; after two hides it takes two
        // shows.
        m.shown = static_cast<int16_t>(std::min(0, m.shown + 1));
        ++machine.pointerVersion;
        break;
    case 2:  // hide
        m.shown = static_cast<int16_t>(m.shown - 1);
        ++machine.pointerVersion;
        break;
    case 3:  // buttons and position
        bx = m.buttons;
        cx = m.x;
        dx = m.y;
        // Pending releases take effect only after bx has its answer: a click made between two
        // reads gives 1 on the first and 0 on the second.
        m.buttons = static_cast<int16_t>(m.buttons & ~m.releaseLater);
        m.unread = m.releaseLater = 0;
        break;
    case 4:  // set position
        m.x = cx, m.y = dx;
        ClampPointer(m);
        ++machine.pointerVersion;
        backend::OnPointerSet();
        break;
    case 7:  // horizontal range
        // Sorting the two limits keeps low <= high, which std::clamp requires.
        m.xMin = std::min(cx, dx), m.xMax = std::max(cx, dx);
        ClampPointer(m);
        ++machine.pointerVersion;
        backend::OnPointerSet();
        break;
    case 8:  // vertical range
        m.yMin = std::min(cx, dx), m.yMax = std::max(cx, dx);
        ClampPointer(m);
        ++machine.pointerVersion;
        backend::OnPointerSet();
        break;
    default:  // the game uses no other function
        break;
    }
}

void HandMoveTo(int x, int y) {
    MouseDriver& m = machine.mouse;
    m.handX = Clamp(x, -32768, 32767);
    m.handY = Clamp(y, -32768, 32767);
    const int16_t oldX = m.x, oldY = m.y;
    m.x = m.handX, m.y = m.handY;
    ClampPointer(m);
    // Compared after clamping, so a hand pushing on against the edge of the range counts as no
    // change.
    if (m.x != oldX || m.y != oldY) {
        ++machine.pointerVersion;
    }
}

void HandButtons(int buttons) { machine.mouse.buttons = static_cast<int16_t>(buttons & 3); }

void HandPress(int button) {
    MouseDriver& m = machine.mouse;
    m.buttons = static_cast<int16_t>(m.buttons | button);
    m.unread = static_cast<int16_t>(m.unread | button);
    // A new press cancels a release still waiting, or the next read would drop a button that is
    // held again.
    m.releaseLater = static_cast<int16_t>(m.releaseLater & ~button);
}

void HandRelease(int button) {
    MouseDriver& m = machine.mouse;
    if (m.unread & button) {
        m.releaseLater = static_cast<int16_t>(m.releaseLater | button);
    } else {
        m.buttons = static_cast<int16_t>(m.buttons & ~button);
    }
}

void PushKey(const std::string& key) {
    KeyQueue& q = machine.keys;
    if (q.count < kKeyQueueSize) {
        // The queue is a ring: with head 13 and count 4 the key goes to slot 17 % 15 = 2.
        q.keys[(q.head + q.count++) % kKeyQueueSize] = key;
    }
}

bool PointerVisible() { return machine.mouse.present && machine.mouse.shown == 0; }
int PointerScreenX() { return machine.mouse.x / 2; }
int PointerScreenY() { return machine.mouse.y; }

std::string KeyRead() {
    backend::OnCall(backend::Call::Key);
    KeyQueue& q = machine.keys;
    if (q.count == 0) {
        return {};
    }
    std::string key = std::move(q.keys[q.head]);
    q.head = (q.head + 1) % kKeyQueueSize;
    --q.count;
    return key;
}

float TimeOfDay() {
    backend::OnCall(backend::Call::Clock);
    // Rounded down to whole ticks, so reads within one tick return the same time.
    const double ticks = std::floor(backend::Seconds() / kTickSeconds);
    return static_cast<float>(ticks * kTickSeconds);
}

// A 24-bit linear congruential generator: every value is exact in single precision.
void Randomize(float seed) {
    const uint32_t bits = std::bit_cast<uint32_t>(seed);
    machine.rndState = (bits ^ (bits >> 8) ^ (bits >> 16)) & 0xFFFFFF;
}

float Rnd() {
    // Unsigned wrap at 32 bits leaves the low 24 bits exact. From 0x50000 the next state is
    // 0xB49EC3, giving about 0.7055; the result stays below 1.
    machine.rndState = (machine.rndState * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    return static_cast<float>(machine.rndState) / 16777216.0f;
}

}  // namespace platform
