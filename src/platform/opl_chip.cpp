// The FM chip: silent until an emulator is fitted behind this interface.
#include "platform/opl_chip.hpp"

#include <algorithm>

namespace platform {

struct OplChip::Impl {};

OplChip::OplChip() : impl_(std::make_unique<Impl>()) {}
OplChip::~OplChip() = default;

void OplChip::Reset() {}

void OplChip::Write(int, int) {}

void OplChip::Generate(int16_t* samples, int count) { std::fill(samples, samples + count, 0); }

}  // namespace platform
