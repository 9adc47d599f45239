// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card's output stage: the chip's samples on their way to the speaker.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

/// What the card did between the chip and the line out, and what a player needs of a game
/// today: the coupling capacitor's high-pass (a waveform the chip left frozen decays to
/// silence), a fixed gain that brings the songs to a comfortable level, the player's volume,
/// a limiter that keeps the loudest chord the chip can make below full scale, and a short
/// fade to silence whenever the sound stops. Plain arithmetic on one stream of samples, with
/// no thread, clock or device of its own, so every back end gets the very same samples.
class OutputStage {
public:
    /// The chip's own output rate (OplChip::kSampleRate), the only rate this stage runs at.
    static constexpr int kSampleRate = 49716;
    /// Samples by which the limiter's look-ahead delays the sound (about 1.3 ms).
    static constexpr int kDelay = 63;
    /// The ceiling the limiter holds every sample below: -1 dB of full scale.
    static constexpr double kCeiling = 0.89125093813374556;
    /// Samples of the fade to silence (10 ms).
    static constexpr int kFadeSamples = kSampleRate / 100;

    OutputStage() { releasedWindow_.fill(1.0); }

    /// Back to the state of a device just opened: silence in the filters, full volume.
    void Reset();

    /// The player's volume, 0 (muted) to 1; the level moves there over 10 ms, never at once.
    void SetVolume(double volume);

    /// Starts the fade to silence; once it has run, every sample is exactly 0.
    void FadeOut();
    /// Ends a fade: the level comes back over 10 ms (the sound goes on after a pause).
    void FadeIn() { fading_ = false; }
    /// True once the fade has run its course.
    bool Silent() const { return fadeLevel_ <= 0 && fading_; }

    /// Turns `count` chip samples (16-bit, as OplChip makes them) into output samples in
    /// -1..1 (in fact within the ceiling).
    void Process(const int16_t* chip, float* out, int count);

    /// An output sample as 16-bit PCM (the WAV files of the runner).
    static int16_t ToPcm16(float sample);

private:
    static constexpr int kWindow = kDelay + 1;  // look-ahead window, a power of two
    static_assert((kWindow & (kWindow - 1)) == 0);

    double Limit(double x);

    // High-pass: the previous input and output.
    double hpIn_ = 0, hpOut_ = 0;
    // Volume as set and as it is reached.
    double volumeTarget_ = 1, volume_ = 1;
    // The fade at the end.
    bool fading_ = false;
    double fadeLevel_ = 1;

    // Limiter: the last kWindow input samples, the gains they need, a running minimum of
    // those gains over the window (a queue of candidates), the released gain and the window
    // sum of it that smooths the gain.
    long n_ = 0;
    std::array<double, kWindow> delayed_{};
    std::array<double, kWindow> need_{};
    std::array<long, kWindow> minQueue_{};
    int minHead_ = 0, minCount_ = 0;
    double released_ = 1;
    std::array<double, kWindow> releasedWindow_{};
    double releasedSum_ = kWindow;
    int unlimited_ = 0;  // samples in a row at full gain
};

}  // namespace platform
