// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts for the tests whose steps may be the test's own: checks or hand moves run at their
// instant of the script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.hpp"
#include "platform/platform.hpp"
#include "support/test_machine.hpp"

namespace testing_support {

/// A script built step by step; Self is the class that adds steps of its own.
template <typename Self> class StepsOf {
public:
    Self& Then(const std::string& text) {
        for (platform::headless::Command& c : Script(text)) {
            commands_.push_back(std::move(c));
        }
        return self();
    }
    /// A step of the test's own, run at that instant of the script (a check or a hand move).
    Self& Do(std::function<void()> step) {
        platform::headless::Command c;
        c.kind = platform::headless::Command::Kind::Call;
        c.call = std::move(step);
        commands_.push_back(std::move(c));
        return self();
    }
    /// Runs the code under the script: its exit status, 100 when the script ran out first,
    /// or -1 when the code returned.
    int Run(const std::function<void()>& code) { return RunUnderScript(Take(), code); }
    /// The steps so far, for a runner of the test's own; the builder is empty again.
    std::vector<platform::headless::Command> Take() {
        std::vector<platform::headless::Command> commands = std::move(commands_);
        commands_.clear();
        return commands;
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    std::vector<platform::headless::Command> commands_;
};

class Steps : public StepsOf<Steps> {};

/// Runs code under the script's first part, checks the screen at that instant, then goes on
/// with the second part. Returns the status as `StepsOf::Run` does.
inline int RunWithCheck(const std::string& before, std::function<void()> check,
                        const std::string& after, const std::function<void()>& code) {
    return Steps().Then(before).Do(std::move(check)).Then(after).Run(code);
}

}  // namespace testing_support
