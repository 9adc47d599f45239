// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers: a fresh headless machine, a game folder, scripts, the runner.
#include "support/test_machine.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/palette.hpp"
#include "graphics/screen.hpp"
#include "graphics/text.hpp"
#include "halloffame/best_times.hpp"
#include "input/mouse.hpp"
#include "music/music_state.hpp"
#include "platform/machine.hpp"
#include "platform/platform.hpp"
#include "puzzle/game_state.hpp"
#include "shell/storage.hpp"
#include "shell/title.hpp"

namespace fs = std::filesystem;

namespace testing_support {

void ResetEverything(const platform::headless::Options& options) {
    platform::headless::Start(options);
    shell::CreateStorage();
    // Takes away an injected fault still in force, so that the next round or test meets the real
    // disk.
    platform::fileCalls = platform::SystemFileCalls();
}

GameFolder::GameFolder(std::initializer_list<std::string> dataFiles) {
    // Taken before the change of folder below, since the destructor goes back to it.
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "tessal2-test-XXXXXX").string();
    // mkdtemp replaces the six X in the string itself, so `path_` can only be taken from `pattern`
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    path_ = pattern;
    for (const std::string& name : dataFiles) {
        fs::copy_file(fs::path(TESSAL_DATA_DIR) / name, fs::path(path_) / name);
    }
    // From here a bare name such as "ptimes.vl!" opens the copy in this folder.
    fs::current_path(path_);
}

// Leaves the folder before removing it. The overloads with an error code are used because an
// exception from a destructor would end the whole test program.
GameFolder::~GameFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

bool AsOrdinaryUser(const std::string& folder, const std::function<bool()>& check) {
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    if (root) {
        (void)!lchown(folder.c_str(), kNobody, kNobody);
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            (void)!lchown(entry.path().c_str(), kNobody, kNobody);
        }
    }
    // The child gets a copy of the unwritten output, which could otherwise come out twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // The groups go first and the user last: once setuid has given up root, the process may no
        // longer change its groups. Status 2 reads as a failed check below.
        if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(2);
        }
        // Only this status reaches the parent. An EXPECT that fails inside `check` is recorded in
        // the child's memory and lost with it, so `check` must report through its return value.
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    // A failed fork gives -1, and waitpid(-1) would wait for any child at all, hence the test
    // before it.
    const bool done = child > 0 && waitpid(child, &status, 0) == child;
    if (root) {
        (void)!lchown(folder.c_str(), 0, 0);
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            (void)!lchown(entry.path().c_str(), 0, 0);
        }
    }
    // A child ended by a signal counts as false too.
    return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void GameFolder::CopyAllData() const {
    for (const auto& entry : fs::directory_iterator(TESSAL_DATA_DIR)) {
        if (entry.is_regular_file()) {
            // Overwriting lets this follow a constructor that already copied some of the same
            // files; without it copy_file would throw on the first one present.
            fs::copy_file(entry.path(), fs::path(path_) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
}

void GameFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(fs::path(path_) / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that is missing reads as an empty string, just like an empty one; Exists tells the two
// apart.
std::string GameFolder::Read(const std::string& name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool GameFolder::Exists(const std::string& name) const {
    return fs::exists(fs::path(path_) / name);
}

std::vector<platform::headless::Command> Script(const std::string& text) {
    std::vector<platform::headless::Command> commands;
    std::string error;
    // An EXPECT, since ASSERT cannot be used in a function that returns a value; the caller goes
    // on with the list it gets.
    EXPECT_TRUE(platform::headless::ParseScript(text, commands, error)) << error;
    return commands;
}

int RunUnderScript(std::vector<platform::headless::Command> commands,
                   const std::function<void()>& code) {
    platform::headless::RunScript(std::move(commands));
    try {
        // The program's end arrives as an exception, so the stack unwinds back to here and the
        // test process lives on to look at the screen and the files.
        code();
    } catch (const platform::ProgramEnd& end) {
        return end.status;
    }
    return -1;
}

int RunUnderScript(const std::string& script, const std::function<void()>& code) {
    return RunUnderScript(Script(script), code);
}

uint8_t Pixel(int x, int y) { return platform::TheMachine().frame[y][x]; }

bool ScreenIsBlack() {
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            if (Pixel(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Both corners belong to the rectangle: (0, 0) to (2, 1) gives 6 pixels, the three of row 0 first.
std::vector<int> Region(int x1, int y1, int x2, int y2) {
    std::vector<int> pixels;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            pixels.push_back(Pixel(x, y));
        }
    }
    return pixels;
}

std::vector<int> Dac(int i) {
    uint8_t rgb[3];
    platform::DacRead(i, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

int RunReplay(const std::string& folder, const std::string& options, const std::string& script) {
    const std::string scriptPath = folder + "/test-script.txt";
    {
        // The inner block closes the stream, so the whole script is on disk before the runner
        // opens it.
        std::ofstream out(scriptPath);
        out << script;
    }
    // The folder and the program are quoted against spaces; `options` is not, so that it can hold
    // several words.
    const std::string command = "cd '" + folder + "' && '" + TESSAL_REPLAY + "' " + options +
                                " test-script.txt >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    // std::system gives a wait status and not the exit code: on Linux an exit with 3 comes back as
    // 768. The result is -1 when the shell did not exit normally.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace testing_support
