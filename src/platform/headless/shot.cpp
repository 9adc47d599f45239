// SPDX-License-Identifier: GPL-3.0-or-later
// Shots of the frame: a 320 x 200 indexed PNG with the DAC's palette.
#include "platform/headless/headless.hpp"
#include "platform/machine.hpp"
#include "platform/png_writer.hpp"

namespace platform::headless {

bool WriteShot(const std::string& fileName) {
    const Machine& m = TheMachine();
    return WriteIndexedPng(fileName, m.frame, m.dac);
}

}  // namespace platform::headless
