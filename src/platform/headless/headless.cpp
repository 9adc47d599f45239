// SPDX-License-Identifier: GPL-3.0-or-later
// The headless back end: virtual time that advances with every mouse, key or clock call,
// a hand that follows a script, the FM chip's writes logged and rendered in virtual time.
#include "platform/headless/headless.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/backend.hpp"
#include "platform/keeping.hpp"
#include "platform/machine.hpp"
#include "platform/opl/opl_chip.hpp"
#include "platform/opl/output_stage.hpp"
#include "platform/pacing.hpp"
#include "platform/platform.hpp"

namespace platform::headless {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct HeadlessState {
    double now = kNoon;
    double runStart = kNoon;
    double callCost = 100e-6;
    double slept = 0;
    std::vector<Command> script;
    std::size_t cursor = 0;
    double nextInstant = 0;
    bool scriptActive = false;
    File oplLog;
    File textLog;
    std::string wavPath;      // what the card plays: the chip through the output stage
    std::string chipWavPath;  // the chip's own samples
    std::unique_ptr<OplChip> chip;
    std::vector<int16_t> samples;  // the chip's
    OutputStage stage;
    std::vector<int16_t> output;  // the output stage's, as 16-bit PCM
    std::vector<float> scratch;
    bool recordOpl = false;
    std::vector<OplRecord> oplWrites;
    std::vector<std::string> texts;
    std::vector<std::string> fileFailures;  // "file: message"
    std::vector<std::string> portNotices;
    Pacing pacing;
};

HeadlessState& S() {
    static HeadlessState state;
    return state;
}

void Execute(const Command& c) {
    HeadlessState& s = S();
    switch (c.kind) {
    case Command::Kind::Wait: s.nextInstant += c.seconds; break;
    case Command::Kind::Move: s.pacing.HandAt(2 * c.x, c.y); break;
    // Safer than the original: as in the window, a press is held until the game has read the
    // buttons once, so a script's press and release with no wait between is still seen.
    case Command::Kind::Down: s.pacing.HandPress(c.button); break;
    case Command::Kind::Up: s.pacing.HandRelease(c.button); break;
    case Command::Kind::Key:
        PushKey(c.text);
        s.pacing.InputArrived();
        break;
    case Command::Kind::Shot:
        if (!WriteShot(c.text)) {
            std::fprintf(stderr, "tessal2-replay: cannot write %s\n", c.text.c_str());
        }
        break;
    case Command::Kind::Call:
        if (c.call) {
            c.call();
        }
        break;
    }
}

// Runs every command whose instant has been reached; stops the game when the script is over.
void RunDueCommands() {
    HeadlessState& s = S();
    while (s.scriptActive && s.nextInstant <= s.now) {
        if (s.cursor == s.script.size()) {
            s.scriptActive = false;
            EndProgram(100);
        }
        Execute(s.script[s.cursor++]);
    }
}

// The runner's side of the pacing: its screen is the frame itself, and its sleep moves the
// virtual clock on to the wake-up or to the script's next instant, whichever comes first.
class RunnerPace final : public PacedBackEnd {
public:
    double Now() override { return S().now; }
    void Pump() override { RunDueCommands(); }
    void Present() override {}
    void Wait(double seconds) override {
        HeadlessState& s = S();
        const double until = s.now + seconds;
        const double woken =
            s.scriptActive && s.nextInstant < until ? std::max(s.now, s.nextInstant) : until;
        s.slept += woken - s.now;
        s.now = woken;
        RunDueCommands();
    }
};

RunnerPace runnerPace;

static_assert(OutputStage::kSampleRate == OplChip::kSampleRate);

void RenderSamples(std::size_t count) {
    HeadlessState& s = S();
    const std::size_t from = s.samples.size();
    s.samples.resize(from + count);
    s.chip->Generate(s.samples.data() + from, static_cast<int>(count));
    if (!s.wavPath.empty()) {
        s.scratch.resize(count);
        s.stage.Process(s.samples.data() + from, s.scratch.data(), static_cast<int>(count));
        for (float v : s.scratch) {
            s.output.push_back(OutputStage::ToPcm16(v));
        }
    }
}

void RenderUntilNow() {
    HeadlessState& s = S();
    if (!s.chip) {
        return;
    }
    const auto target =
        static_cast<std::size_t>(std::llround((s.now - s.runStart) * OplChip::kSampleRate));
    if (target > s.samples.size()) {
        RenderSamples(target - s.samples.size());
    }
}

// However the run ends, the sound fades to silence and ends on a moment of it, as the
// window's does when it closes.
void RenderFadeOut() {
    HeadlessState& s = S();
    s.stage.FadeOut();
    RenderSamples(OutputStage::kFadeSamples + OutputStage::kSampleRate / 200);
}

void Put16(std::FILE* f, uint32_t v) {
    std::fputc(static_cast<int>(v & 0xFF), f);
    std::fputc(static_cast<int>((v >> 8) & 0xFF), f);
}
void Put32(std::FILE* f, uint32_t v) {
    Put16(f, v & 0xFFFF);
    Put16(f, v >> 16);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        return false;
    }
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fputs("RIFF", f.get());
    Put32(f.get(), 36 + bytes);
    std::fputs("WAVEfmt ", f.get());
    Put32(f.get(), 16);
    Put16(f.get(), 1);  // PCM
    Put16(f.get(), 1);  // mono
    Put32(f.get(), OplChip::kSampleRate);
    Put32(f.get(), OplChip::kSampleRate * 2);
    Put16(f.get(), 2);
    Put16(f.get(), 16);
    std::fputs("data", f.get());
    Put32(f.get(), bytes);
    for (int16_t v : samples) {
        Put16(f.get(), static_cast<uint16_t>(v));
    }
    return std::ferror(f.get()) == 0;
}

}  // namespace

void Start(const Options& options) {
    HeadlessState& s = S();
    s = HeadlessState{};
    ResetMachine();
    TheMachine().mouse.present = !options.noMouse;
    s.now = s.runStart = options.startTime;
    // Every call runs the script's due commands, as the hand's events come in the window.
    PacingRules rules;
    rules.pumpSeconds = 0;
    rules.sleeps = options.sleeps;
    s.pacing.Start(runnerPace, rules);
    if (!options.oplLog.empty()) {
        s.oplLog.reset(std::fopen(options.oplLog.c_str(), "w"));
    }
    if (!options.textLog.empty()) {
        s.textLog.reset(std::fopen(options.textLog.c_str(), "w"));
    }
    if (!options.wav.empty() || !options.chipWav.empty()) {
        s.wavPath = options.wav;
        s.chipWavPath = options.chipWav;
        s.chip = std::make_unique<OplChip>();
    }
}

void RunScript(std::vector<Command> commands) {
    HeadlessState& s = S();
    s.script = std::move(commands);
    s.cursor = 0;
    s.nextInstant = s.now;
    s.scriptActive = true;
}

void Finish() {
    HeadlessState& s = S();
    s.scriptActive = false;
    if (s.chip) {
        RenderUntilNow();
        RenderFadeOut();
        for (const auto& [path, samples] :
             {std::pair{&s.wavPath, &s.output}, std::pair{&s.chipWavPath, &s.samples}}) {
            if (!path->empty() && !WriteWav(*path, *samples)) {
                std::fprintf(stderr, "tessal2-replay: cannot write %s\n", path->c_str());
            }
        }
        s.chip.reset();
    }
    s.oplLog.reset();
    s.textLog.reset();
}

double Now() { return S().now; }
void SetCallCost(double seconds) { S().callCost = seconds; }
void SetNow(double seconds) { S().now = seconds; }
double SleptSeconds() { return S().slept; }

void RecordOplWrites(bool on) { S().recordOpl = on; }
const std::vector<OplRecord>& OplWrites() { return S().oplWrites; }
void ClearOplWrites() { S().oplWrites.clear(); }
const std::vector<std::string>& PrintedTexts() { return S().texts; }
const std::vector<std::string>& FileFailures() { return S().fileFailures; }
const std::vector<std::string>& PortNotices() { return S().portNotices; }

}  // namespace platform::headless

namespace platform {

namespace backend {

void OnCall(Call call) {
    headless::S().now += headless::S().callCost;
    headless::S().pacing.OnCall(call);
}

// The script's hand goes where the script says; the game's pointer stays where the game put it
// until the script moves the hand again.
void OnPointerSet() { headless::S().pacing.PointerSet(true); }

double Seconds() { return headless::S().now; }

}  // namespace backend

void OplWrite(int reg, int value) {
    headless::HeadlessState& s = headless::S();
    reg &= 0xFF;
    value &= 0xFF;
    s.pacing.Worked();
    if (s.chip) {
        headless::RenderUntilNow();
        s.chip->Write(reg, value);
    }
    if (s.oplLog) {
        std::fprintf(s.oplLog.get(), "%.4f %02X %02X\n", s.now - s.runStart, reg, value);
    }
    if (s.recordOpl) {
        s.oplWrites.push_back({s.now, reg, value});
    }
}

void FileFails(const std::string& file, const std::string& message) {
    headless::HeadlessState& s = headless::S();
    if (s.fileFailures.size() < 1000) {  // a fuzzer's loader may fail on every input
        s.fileFailures.push_back(file + ": " + message);
    }
}

void PortNotice(const std::string& text) {
    headless::HeadlessState& s = headless::S();
    if (s.portNotices.size() < 1000) {
        s.portNotices.push_back(text);
    }
}

void TextPrinted(const std::string& text, bool) {
    headless::HeadlessState& s = headless::S();
    if (s.textLog) {
        std::fprintf(s.textLog.get(), "%s\n", text.c_str());
    }
    // Kept for the tests, bounded so that a long random run does not grow without end.
    if (s.texts.size() < 100000) {
        s.texts.push_back(text);
    }
}

}  // namespace platform
