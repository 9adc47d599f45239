// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's script: one command a line, '#' comments, blank lines skipped.
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
        {"Esc", "\x1B"},         {"Enter", "\r"},      {"Backspace", "\b"},
        {"Space", " "},          {"Tab", "\t"},        {"Left", Extended(75)},
        {"Right", Extended(77)}, {"Up", Extended(72)}, {"Down", Extended(80)},
    };
    return keys;
}

Command Make(Command::Kind kind, int line) {
    Command c;
    c.kind = kind;
    c.line = line;
    return c;
}

// One command's line: its name, the rest after one separator (literal for key and type), and
// that rest as words up to a '#' word, which starts a trailing comment.
struct Line {
    int number;
    std::string name;
    std::string rest;
    std::vector<std::string> words;
};

// Each command's parser adds its commands and returns an error text, empty when the line is
// good.
using Parser = std::string (*)(const Line&, std::vector<Command>&);

std::string ParseType(const Line& l, std::vector<Command>& out) {
    if (l.rest.empty()) {
        return "type needs a text";
    }
    for (char ch : l.rest) {
        Command c = Make(Command::Kind::Key, l.number);
        c.text = std::string(1, ch);
        out.push_back(c);
    }
    return {};
}

std::string ParseKey(const Line& l, std::vector<Command>& out) {
    Command c = Make(Command::Kind::Key, l.number);
    auto named = NamedKeys().find(l.rest);
    if (named != NamedKeys().end()) {
        c.text = named->second;
    } else if (l.rest.size() == 1 && std::isprint(static_cast<unsigned char>(l.rest[0]))) {
        c.text = l.rest;
    } else {
        return "unknown key '" + l.rest + "'";
    }
    out.push_back(c);
    return {};
}

std::string ParseWait(const Line& l, std::vector<Command>& out) {
    Command c = Make(Command::Kind::Wait, l.number);
    // A day at most a line, so that no script can keep the runner going for ever.
    if (l.words.size() != 1 || !ParseReal(l.words[0], c.seconds) || c.seconds > kLongestWait) {
        return "wait needs a number of seconds from 0 to 86400";
    }
    out.push_back(c);
    return {};
}

// move, click and rclick: the hand to X Y; a click then presses and releases there.
std::string ParseHand(const Line& l, std::vector<Command>& out) {
    Command c = Make(Command::Kind::Move, l.number);
    if (l.words.size() != 2 || !ParseInt(l.words[0], c.x) || !ParseInt(l.words[1], c.y)) {
        return l.name + " needs two whole numbers X Y";
    }
    out.push_back(c);
    if (l.name == "move") {
        return {};
    }
    const int button = l.name == "click" ? 1 : 2;
    Command wait = Make(Command::Kind::Wait, l.number);
    Command down = Make(Command::Kind::Down, l.number);
    Command up = Make(Command::Kind::Up, l.number);
    down.button = up.button = button;
    wait.seconds = 0.03;
    out.push_back(wait);
    out.push_back(down);
    out.push_back(wait);
    out.push_back(up);
    wait.seconds = 0.05;
    out.push_back(wait);
    return {};
}

// down and up: a button pressed or let go where the hand is.
std::string ParseButton(const Line& l, std::vector<Command>& out) {
    Command c = Make(l.name == "down" ? Command::Kind::Down : Command::Kind::Up, l.number);
    const bool one = l.words.size() == 1;
    if (one && l.words[0] == "left") {
        c.button = 1;
    } else if (one && l.words[0] == "right") {
        c.button = 2;
    } else {
        return l.name + " needs left or right";
    }
    out.push_back(c);
    return {};
}

std::string ParseShot(const Line& l, std::vector<Command>& out) {
    Command c = Make(Command::Kind::Shot, l.number);
    if (l.words.size() != 1) {
        return "shot needs one file name";
    }
    c.text = l.words[0];
    out.push_back(c);
    return {};
}

struct CommandParser {
    const char* name;
    Parser parse;
};
constexpr CommandParser kParsers[] = {
    {"type", ParseType},   {"key", ParseKey},    {"wait", ParseWait},
    {"move", ParseHand},   {"click", ParseHand}, {"rclick", ParseHand},
    {"down", ParseButton}, {"up", ParseButton},  {"shot", ParseShot},
};

// One line into commands; returns an error text, empty when the line is good.
std::string ParseLine(const std::string& raw, int number, std::vector<Command>& out) {
    std::string text = raw;
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text[start] == '#') {
        return {};
    }
    const std::size_t nameEnd = text.find_first_of(" \t", start);
    Line l{number,
           text.substr(start, nameEnd - start),
           nameEnd == std::string::npos ? "" : text.substr(nameEnd + 1),
           {}};
    std::istringstream words(l.rest);
    for (std::string w; words >> w && w[0] != '#';) {
        l.words.push_back(w);
    }
    for (const CommandParser& p : kParsers) {
        if (l.name == p.name) {
            return p.parse(l, out);
        }
    }
    return "unknown command '" + l.name + "'";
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
