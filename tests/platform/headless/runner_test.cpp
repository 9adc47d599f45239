// SPDX-License-Identifier: GPL-3.0-or-later
// tessal2-replay as a program: exit statuses, the no-mouse path, determinism, the logs.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_machine.hpp"

namespace {

using testing_support::GameFolder;
using testing_support::RunReplay;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Runner, ExitsWith100WhenTheScriptEndsFirst) {
    GameFolder folder;
    folder.CopyAllData();
    EXPECT_EQ(RunReplay(folder.Path(), "", "wait 2\n"), 100);
}

TEST(Runner, MalformedScriptIsRefusedBeforeTheGameStarts) {
    GameFolder folder;
    EXPECT_EQ(RunReplay(folder.Path(), "--opl-log opl.txt", "wait 1\nfly away\n"), 2);
    EXPECT_FALSE(folder.Exists("opl.txt"));
    EXPECT_EQ(RunReplay(folder.Path(), "--start-time noon", "wait 1\n"), 2);
}

TEST(Runner, WithoutAMousePrintsTwoLinesAndTouchesNoFile) {
    GameFolder folder;
    const std::string log =
        folder.Path() + "/../" + std::filesystem::path(folder.Path()).filename().string() + ".log";
    const int status = RunReplay(folder.Path(), "--no-mouse --text-log '" + log + "'", "wait 5\n");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadAll(log), "Have you just awakened from a 10 year coma or are\n"
                            "you just too cheap to spring for a mouse?\n");
    std::filesystem::remove(log);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        files += entry.path().filename() != "test-script.txt";
    }
    EXPECT_EQ(files, 0);
}

TEST(Runner, RunsAreDeterministic) {
    GameFolder folder;
    folder.CopyAllData();
    const std::string script = "wait 3\nmove 150 136\nwait 1\nshot a.png\nmove 10 10\nwait 1\n";
    ASSERT_EQ(RunReplay(folder.Path(), "--opl-log one.txt", script), 100);
    const std::string firstShot = folder.Read("a.png");
    ASSERT_EQ(RunReplay(folder.Path(), "--opl-log two.txt", script), 100);
    EXPECT_FALSE(firstShot.empty());
    EXPECT_EQ(folder.Read("a.png"), firstShot);
    EXPECT_EQ(folder.Read("one.txt"), folder.Read("two.txt"));
    // The log's lines: seconds since the start with four decimals, register, value.
    std::istringstream lines(folder.Read("one.txt"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "0.0001 01 00");
}

// As in the window, a press is held until the game has read the buttons: a press and a
// release with no wait between still choose "Begin game" on the title screen.
TEST(Runner, APressAndReleaseWithNoWaitBetweenIsSeen) {
    GameFolder folder;
    folder.CopyAllData();
    const std::string title = "wait 5\nmove 150 113\nwait 0.2\n";
    ASSERT_EQ(RunReplay(folder.Path(), "", title + "shot title.png\n"), 100);
    ASSERT_EQ(RunReplay(folder.Path(), "", title + "click 150 113\nwait 5\nshot click.png\n"), 100);
    ASSERT_EQ(RunReplay(folder.Path(), "", title + "down left\nup left\nwait 5\nshot quick.png\n"),
              100);
    EXPECT_NE(folder.Read("click.png"), folder.Read("title.png"));  // the picture chooser
    EXPECT_EQ(folder.Read("quick.png"), folder.Read("click.png"));
}

TEST(Runner, StartTimeSetsTheClock) {
    GameFolder folder;
    folder.CopyAllData();
    // Near midnight the clock goes on past 86400: the title keeps running.
    EXPECT_EQ(RunReplay(folder.Path(), "--start-time 86399", "wait 3\n"), 100);
}

}  // namespace
