// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: a fresh headless machine, a game folder, scripts, the runner.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/headless/headless.hpp"

namespace testing_support {

/// Every subsystem back to its start-up state on a freshly powered headless machine.
void ResetEverything(const platform::headless::Options& options = {});

/// Each test case starts on a fresh machine with clean game state.
/// The file calls a test changes for its scope (a failing write, a counted rename): the real
/// ones are back when it ends. `ResetEverything` puts them back too.
class ScopedFileCalls {
public:
    ScopedFileCalls() = default;
    ~ScopedFileCalls() { platform::fileCalls = platform::SystemFileCalls(); }
    ScopedFileCalls(const ScopedFileCalls&) = delete;
    ScopedFileCalls& operator=(const ScopedFileCalls&) = delete;
};

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEverything(); }
};

/// A new empty folder made the current directory, with files copied in from build/data;
/// removed again, and the old current directory restored, at the end.
class GameFolder {
public:
    explicit GameFolder(std::initializer_list<std::string> dataFiles = {});
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::string& Path() const { return path_; }
    /// Copies every file of build/data in.
    void CopyAllData() const;
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string path_;
    std::string previous_;
};

/// Runs check in a child process as a user other than the super-user (who writes into
/// read-only folders and reads unreadable files): when the tests run as root, the folder is
/// given to user and group 65534 and the child becomes them. True when the check returned true.
bool AsOrdinaryUser(const std::string& folder, const std::function<bool()>& check);

/// A script from its text; a malformed one fails the test.
std::vector<platform::headless::Command> Script(const std::string& text);

/// Runs the game code under the script (its text, or its commands with the test's own steps);
/// returns the exit status it ended with, 100 when the script ran out first, or -1 when the
/// code returned by itself.
int RunUnderScript(std::vector<platform::headless::Command> commands,
                   const std::function<void()>& code);
int RunUnderScript(const std::string& script, const std::function<void()>& code);

/// A pixel of the frame, and a DAC register as (red, green, blue).
uint8_t Pixel(int x, int y);
/// The pixels of a rectangle of the frame, row by row.
std::vector<int> Region(int x1, int y1, int x2, int y2);
std::vector<int> Dac(int i);
/// Whether every pixel of the frame is colour 0.
bool ScreenIsBlack();

/// Runs tessal2-replay in a folder with options and a script text; returns its exit status.
int RunReplay(const std::string& folder, const std::string& options, const std::string& script);

}  // namespace testing_support
