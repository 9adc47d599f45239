// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's script: one command a line, '#' comments, blank lines skipped.
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/headless/headless.hpp"

namespace platform::headless {
namespace {

constexpr double kLongestWait = 86400;

bool ParseReal(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out) && out >= 0;
}

bool ParseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && out >= -10000 && out <= 10000;
}

std::string Extended(int scanCode) {
    std::string key(2, '\0');
    key[1] = static_cast<char>(scanCode);
    return key;
}

const std::map<std::string, std::string>& NamedKeys() {
    static const std::map<std::string, std::string> keys = {
        {"Esc", "\x1B"},        {"Enter", "\r"},         {"Backspace", "\b"},
        {"Space", " "},         {"Tab", "\t"},           {"Left", Extended(75)},
        {"Right", Extended(77)}, {"Up", Extended(72)},    {"Down", Extended(80)},
    };
    return keys;
}

Command Make(Command::Kind kind, int line) {
    Command c;
    c.kind = kind;
    c.line = line;
    return c;
}

// One line into commands; returns an error text, empty when the line is good.
std::string ParseLine(const std::string& raw, int line, std::vector<Command>& out) {
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') {
        return {};
    }
    std::size_t nameEnd = text.find_first_of(" \t", start);
    const std::string name = text.substr(start, nameEnd - start);
    // The rest of the line after one separator: literal for key and type.
    std::string rest = nameEnd == std::string::npos ? "" : text.substr(nameEnd + 1);

    if (name == "type") {
        if (rest.empty()) {
            return "type needs a text";
        }
        for (char ch : rest) {
            Command c = Make(Command::Kind::Key, line);
            c.text = std::string(1, ch);
            out.push_back(c);
        }
        return {};
    }
    if (name == "key") {
        Command c = Make(Command::Kind::Key, line);
        auto named = NamedKeys().find(rest);
        if (named != NamedKeys().end()) {
            c.text = named->second;
        } else if (rest.size() == 1 && std::isprint(static_cast<unsigned char>(rest[0]))) {
            c.text = rest;
        } else {
            return "unknown key '" + rest + "'";
        }
        out.push_back(c);
        return {};
    }

    // Other commands take words; a '#' word starts a trailing comment.
    std::istringstream words(rest);
    std::vector<std::string> args;
    for (std::string w; words >> w;) {
        if (w[0] == '#') {
            break;
        }
        args.push_back(w);
    }
    auto need = [&](std::size_t n) { return args.size() == n; };

    if (name == "wait") {
        Command c = Make(Command::Kind::Wait, line);
        // A day at most a line, so that no script can keep the runner going for ever.
        if (!need(1) || !ParseReal(args[0], c.seconds) || c.seconds > kLongestWait) {
            return "wait needs a number of seconds from 0 to 86400";
        }
        out.push_back(c);
        return {};
    }
    if (name == "move" || name == "click" || name == "rclick") {
        Command c = Make(Command::Kind::Move, line);
        if (!need(2) || !ParseInt(args[0], c.x) || !ParseInt(args[1], c.y)) {
            return name + " needs two whole numbers X Y";
        }
        out.push_back(c);
        if (name != "move") {
            const int button = name == "click" ? 1 : 2;
            Command wait = Make(Command::Kind::Wait, line);
            Command down = Make(Command::Kind::Down, line);
            Command up = Make(Command::Kind::Up, line);
            down.button = up.button = button;
            wait.seconds = 0.03;
            out.push_back(wait);
            out.push_back(down);
            out.push_back(wait);
            out.push_back(up);
            wait.seconds = 0.05;
            out.push_back(wait);
        }
        return {};
    }
    if (name == "down" || name == "up") {
        Command c = Make(name == "down" ? Command::Kind::Down : Command::Kind::Up, line);
        if (need(1) && args[0] == "left") {
            c.button = 1;
        } else if (need(1) && args[0] == "right") {
            c.button = 2;
        } else {
            return name + " needs left or right";
        }
        out.push_back(c);
        return {};
    }
    if (name == "shot") {
        Command c = Make(Command::Kind::Shot, line);
        if (!need(1)) {
            return "shot needs one file name";
        }
        c.text = args[0];
        out.push_back(c);
        return {};
    }
    return "unknown command '" + name + "'";
}

}  // namespace

bool ParseScript(const std::string& source, std::vector<Command>& commands, std::string& error) {
    std::istringstream lines(source);
    std::vector<Command> parsed;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::string problem = ParseLine(line, number, parsed);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    commands = std::move(parsed);
    return true;
}

}  // namespace platform::headless
