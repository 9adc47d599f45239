// SPDX-License-Identifier: GPL-3.0-or-later
// The YM3812's registers by name. An operator register is its group plus the operator's
// offset (0..21), a channel register its group plus the channel (0..8).
#pragma once

namespace platform::opl {

/// Test register; its bit 5 lets the wave-select registers work.
inline constexpr int kWaveSelectEnable = 0x01;
inline constexpr int kWaveSelectEnableBit = 0x20;

// Operator registers.
/// Tremolo, vibrato, sustaining envelope, key scaling of the rate, frequency multiple.
inline constexpr int kCharacter = 0x20;
/// Key scaling of the level, total level (attenuation).
inline constexpr int kLevel = 0x40;
inline constexpr int kAttackDecay = 0x60;
inline constexpr int kSustainRelease = 0x80;
/// The waveform, when wave select is enabled.
inline constexpr int kWaveSelect = 0xE0;

// Channel registers.
/// The low 8 bits of the F-number.
inline constexpr int kFrequencyLow = 0xA0;
/// Key on (bit 5), block (bits 2..4), the high 2 bits of the F-number.
inline constexpr int kKeyOnBlock = 0xB0;
inline constexpr int kKeyOnBit = 0x20;
/// Feedback (bits 1..3) and connection (bit 0: the two operators added, not modulating).
inline constexpr int kFeedbackConnection = 0xC0;

/// Tremolo and vibrato depth, rhythm mode and its drums.
inline constexpr int kRhythm = 0xBD;

/// The last register the chip has.
inline constexpr int kLastRegister = 0xF5;

/// The carrier of a channel is this far on from its modulator.
inline constexpr int kCarrierOffset = 3;

}  // namespace platform::opl
