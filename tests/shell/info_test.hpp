// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the information-screen tests: scripts with checks taken in the middle of a run.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace info_test {

using platform::headless::Command;
using Commands = std::vector<Command>;

/// The script text's commands, to be run in this order with more after them.
inline Commands& Then(Commands& commands, const std::string& text) {
    for (Command& c : testing_support::Script(text)) {
        commands.push_back(std::move(c));
    }
    return commands;
}

/// A check run by the script at this point of the run.
inline Commands& ThenCheck(Commands& commands, std::function<void()> check) {
    Command c;
    c.kind = Command::Kind::Call;
    c.call = std::move(check);
    commands.push_back(std::move(c));
    return commands;
}

/// Whether every pixel of the frame is colour 0.
inline bool ScreenIsBlack() {
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            if (testing_support::Pixel(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace info_test
