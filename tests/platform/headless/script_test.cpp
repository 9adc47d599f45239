// SPDX-License-Identifier: GPL-3.0-or-later
// The runner's script language: what each line becomes, and the errors it reports.
#include <string>
#include <vector>

#include "support/test_machine.hpp"

namespace {

using platform::headless::Command;
using platform::headless::ParseScript;
using Kind = Command::Kind;

// Flattens a command list into one string, each command closed by a semicolon, so a single
// comparison in the test checks kinds, arguments, order and count together.
std::string Describe(const std::vector<Command>& commands) {
    std::string out;
    for (const Command& c : commands) {
        switch (c.kind) {
        // Seconds become whole milliseconds, any fraction cut off: 1.5 gives 1500, and 86400 gives
        // 86400000, which still fits a 32-bit int.
        case Kind::Wait: out += "wait " + std::to_string(static_cast<int>(c.seconds * 1000)); break;
        case Kind::Move: out += "move " + std::to_string(c.x) + "," + std::to_string(c.y); break;
        case Kind::Down: out += "down " + std::to_string(c.button); break;
        case Kind::Up: out += "up " + std::to_string(c.button); break;
        case Kind::Key:
            out += "key";
            // The text is walked by its length because it may hold a zero byte: Left is the two
            // bytes 0 and 75. Unsigned char keeps bytes above 127 from printing as negative
            // numbers.
            for (unsigned char ch : c.text) {
                out += " " + std::to_string(ch);
            }
            break;
        case Kind::Shot: out += "shot " + c.text; break;
        case Kind::Call: out += "call"; break;
        }
        out += ";";
    }
    return out;
}

// A click unfolds into a move, a 30 ms wait, the press, another 30 ms, the release and 50 ms more;
// type gives one key command per character, spaces included. A # after a command's arguments
// starts a comment, yet as the argument of key it is the key itself, 35.
TEST(Script, LinesBecomeCommands) {
    struct Case {
        const char* source;
        const char* expected;
    } cases[] = {
        {"wait 1.5", "wait 1500;"},
        {"wait 86400", "wait 86400000;"},
        {"  # a comment\n\nmove 10 20  # trailing\n", "move 10,20;"},
        {"click 150 118", "move 150,118;wait 30;down 1;wait 30;up 1;wait 50;"},
        {"rclick 1 2", "move 1,2;wait 30;down 2;wait 30;up 2;wait 50;"},
        {"down left\nup right", "down 1;up 2;"},
        {"key Esc\nkey Enter\nkey Backspace\nkey Tab\nkey Space",
         "key 27;key 13;key 8;key 9;key 32;"},
        {"key Left\nkey Right\nkey Up\nkey Down", "key 0 75;key 0 77;key 0 72;key 0 80;"},
        {"key a\nkey #", "key 97;key 35;"},
        {"type ab c", "key 97;key 98;key 32;key 99;"},
        {"shot title.png\r\n", "shot title.png;"},
    };
    for (const Case& c : cases) {
        std::vector<Command> commands;
        std::string error;
        // A refused script ends the whole test here, since its command list would not be worth
        // comparing.
        ASSERT_TRUE(ParseScript(c.source, commands, error)) << c.source << ": " << error;
        EXPECT_EQ(Describe(commands), c.expected) << c.source;
    }
}

TEST(Script, MalformedLinesNameTheirLineNumber) {
    struct Case {
        const char* source;
        const char* start;
    } cases[] = {
        {"wait 1\njump 3 4", "line 2: unknown command"},
        {"wait", "line 1: wait needs"},
        {"wait -1", "line 1: wait needs"},
        {"wait soon", "line 1: wait needs"},
        {"wait 1e308", "line 1: wait needs"},
        {"wait 86400.5", "line 1: wait needs"},
        {"\n\nmove 1", "line 3: move needs"},
        {"click 1 2 3", "line 1: click needs"},
        {"move 1.5 2", "line 1: move needs"},
        {"down middle", "line 1: down needs"},
        {"key Escape", "line 1: unknown key"},
        {"key", "line 1: unknown key"},
        {"type", "line 1: type needs"},
        {"shot", "line 1: shot needs"},
    };
    for (const Case& c : cases) {
        std::vector<Command> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(c.source, commands, error)) << c.source;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; the rest of the message may change freely.
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << c.source << " gave: " << error;
    }
}

}  // namespace
