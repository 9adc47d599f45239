// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2-replay: the very game on the headless machine, driven by a script.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.hpp"
#include "shell/startup.hpp"
#include "version.hpp"

namespace {

// Returns the exit status as well as printing, so a caller can end with `return Usage()`; 2 is
// also what main gives for a bad start time or script.
int Usage() {
    std::fprintf(stderr,
                 "usage: tessal2-replay --version\n"
                 "       tessal2-replay [--no-mouse] [--sleep] [--start-time S] [--opl-log FILE] "
                 "[--text-log FILE] [--wav FILE] [--chip-wav FILE] SCRIPT\n");
    return 2;
}

}  // namespace

// Everything that can be refused is checked before the headless machine starts, and ends with 2;
// after that the status is whatever RunGame returns.
int main(int argc, char** argv) {
    platform::headless::Options options;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option or script. It is taken whatever it looks like: `--wav --sleep` names
        // a file "--sleep". At the end of the line it returns false and leaves out untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        // Counts only when alone; beside other arguments it falls through to the last branch and
        // gets the usage.
        if (arg == "--version" && argc == 2) {
            std::printf("tessal2-replay %s\n", TESSAL_VERSION);
            return 0;
        }
        if (arg == "--no-mouse") {
            options.noMouse = true;
        } else if (arg == "--sleep") {
            options.sleeps = true;
        } else if (arg == "--start-time") {
            if (!value(text)) {
                return Usage();
            }
            char* end = nullptr;
            options.startTime = std::strtod(text.c_str(), &end);
            // Refuses text with no number in it, text with a tail such as "5s", and negatives; the
            // negated comparison also catches NaN, which `< 0` would let through.
            if (end == text.c_str() || *end != '\0' || !(options.startTime >= 0)) {
                std::fprintf(stderr, "tessal2-replay: bad start time '%s'\n", text.c_str());
                return 2;
            }
        } else if (arg == "--opl-log") {
            if (!value(options.oplLog)) {
                return Usage();
            }
        } else if (arg == "--text-log") {
            if (!value(options.textLog)) {
                return Usage();
            }
        } else if (arg == "--wav") {
            if (!value(options.wav)) {
                return Usage();
            }
        } else if (arg == "--chip-wav") {
            if (!value(options.chipWav)) {
                return Usage();
            }
        } else if (scriptPath.empty() && !(arg.size() > 1 && arg[0] == '-')) {
            scriptPath = arg;  // the one script ("-" is a file name too)
        } else {
            return Usage();  // an option we do not have, or a second script
        }
    }
    if (scriptPath.empty()) {
        return Usage();
    }

    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tessal2-replay: cannot read %s\n", scriptPath.c_str());
        return 2;
    }
    std::ostringstream source;
    source << in.rdbuf();
    std::vector<platform::headless::Command> commands;
    std::string error;
    // The whole script is parsed before Start, so a mistake in its last line still stops the run
    // before the game begins.
    if (!platform::headless::ParseScript(source.str(), commands, error)) {
        std::fprintf(stderr, "tessal2-replay: %s: %s\n", scriptPath.c_str(), error.c_str());
        return 2;
    }

    platform::headless::Start(options);
    // The commands are moved from here and must not be used afterwards.
    platform::headless::RunScript(std::move(commands));
    const int status = shell::RunGame();
    platform::headless::Finish();
    return status;
}
