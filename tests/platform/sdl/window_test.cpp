// SPDX-License-Identifier: GPL-3.0-or-later
// End to end, as a player would: the game in its real window under Xvfb, the real pointer
// moved by xdotool through the picture, the window's own pixels read back from screenshots.
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/close_button.hpp"
#include "puzzle/kept_puzzle.hpp"
#include "support/test_machine.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p) != nullptr) {
            out += buffer;
        }
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const {
        const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
};

bool ReadPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

// A DAC colour as the window shows it.
uint32_t Widened(int r, int g, int b) {
    auto w = [](int v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
    return (w(r) << 16) | (w(g) << 8) | w(b);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!Have(tool)) {
                GTEST_SKIP() << "the window test needs " << tool
                             << " (Debian xvfb, xdotool, imagemagick)";
            }
        }
        // The server picks a display number no other server holds and writes it to the pipe
        // once it is ready, so window tests running side by side never share one.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        xvfb_ = fork();
        if (xvfb_ == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0",
                   "1280x1024x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        folder_.CopyAllData();
    }

    void TearDown() override {
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitpid(xvfb_, nullptr, 0);
        }
    }

    // The game with SDL's disk sound driver when `soundFile` is given (the stream as the
    // device got it, float samples at the chip's rate), its dummy driver otherwise.
    void StartGame(const std::string& soundFile = "") {
        Launch({{"SDL_AUDIODRIVER", soundFile.empty() ? "dummy" : "disk"},
                {"SDL_DISKAUDIOFILE", soundFile}});
        FindWindow();
    }

    // The game in its folder with these environment variables set (an empty value unsets
    // one), its standard error into `errors` when given.
    void Launch(const std::vector<std::pair<std::string, std::string>>& environment,
                const std::string& errors = "", const std::string& program = TESSAL_GAME,
                const std::string& where = "") {
        environment_ = environment;
        errors_ = errors;
        game_ = fork();
        if (game_ == 0) {
            setenv("LSAN_OPTIONS",
                   "suppressions=" TESSAL_SOURCE_DIR "/tests/platform/sdl/lsan.supp", 1);
            setenv("HOME", folder_.Path().c_str(), 1);
            for (const auto& [name, value] : environment) {
                if (value.empty()) {
                    unsetenv(name.c_str());
                } else {
                    setenv(name.c_str(), value.c_str(), 1);
                }
            }
            if (!errors.empty() && freopen(errors.c_str(), "w", stderr) == nullptr) {
                _exit(126);
            }
            if (chdir((where.empty() ? folder_.Path() : where).c_str()) != 0) {
                _exit(126);
            }
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Waits for the game's window. While the rest of the suite keeps the machine busy, the game
    // has now and then (once in some runs of the whole suite, never in hundreds of starts of
    // the window tests alone) found the fresh server not answering and ended at once, saying
    // so. A test here is about the window, not about that start, so the game is started once
    // more; a second end before the window opens fails the test.
    void FindWindow() {
        bool startedAgain = false;
        for (int i = 0; i < 100 && window_.empty(); ++i) {
            int status = 0;
            if (game_ > 0 && waitpid(game_, &status, WNOHANG) == game_) {
                game_ = -1;
                ASSERT_FALSE(startedAgain) << "the game ended twice before its window opened";
                startedAgain = true;
                std::fprintf(stderr, "the game ended before its window opened; started again\n");
                Launch(environment_, errors_);
                i = 0;
            }
            window_ =
                Shell("xdotool search --onlyvisible --name 'Tessal II' 2>/dev/null | head -n1");
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(window_.empty()) << "no game window";
    }

    // Screen pixel (x, y) of the game in window points: the 960 x 720 window shows the picture
    // at 4:3, three points a pixel across and 3.6 down.
    static int WindowX(int x) { return 3 * x + 1; }
    static int WindowY(int y) { return static_cast<int>(3.6 * y + 1.8); }

    void MoveTo(int x, int y) {
        Shell("xdotool mousemove --window " + window_ + " " + std::to_string(WindowX(x)) + " " +
              std::to_string(WindowY(y)));
        std::this_thread::sleep_for(60ms);
    }
    void Press() { Shell("xdotool mousedown 1"), std::this_thread::sleep_for(120ms); }
    void Release() { Shell("xdotool mouseup 1"), std::this_thread::sleep_for(120ms); }
    void Click(int x, int y) {
        MoveTo(x, y);
        Press();
        Release();
    }
    void Key(const char* name) { Shell("xdotool key --window " + window_ + " " + name); }

    Picture Shot() {
        const std::string file = folder_.Path() + "/window.png";
        fs::remove(file);
        Shell("import -window " + window_ + " " + file + " 2>/dev/null");
        Picture picture;
        EXPECT_TRUE(ReadPng(file, picture)) << "no screenshot of the window";
        if (const char* keep = std::getenv("TESSAL_KEEP_SHOTS")) {
            fs::copy_file(file, std::string(keep) + "/window-" + std::to_string(++shots_) + ".png",
                          fs::copy_options::overwrite_existing);
        }
        return picture;
    }
    // Takes screenshots until one shows what the check looks for (and, when still, the same
    // picture as the shot 200 ms before it, more than three clock ticks: a fade has ended), for
    // at most 30 s; returns that shot.
    template <typename Check> Picture ShotWhen(const char* what, Check check, bool still = false) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        Picture previous;
        for (;;) {
            Picture shot = Shot();
            if (shot.width > 0 && check(shot) && (!still || shot.rgb == previous.rgb)) {
                return shot;
            }
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "no shot of the window showed " << what << " within 30 s";
                return shot;
            }
            previous = std::move(shot);
            std::this_thread::sleep_for(still ? 200ms : 50ms);
        }
    }
    // The window's colour at the centre of screen pixel (x, y).
    static uint32_t At(const Picture& p, int x, int y) {
        return p.width == 0 ? 0xDEADBEEF : p.At(WindowX(x), WindowY(y));
    }

    // The pointer over "Begin game" lights it almost white (61, 61, 61). The title puts the
    // pointer elsewhere when its fade-in ends, so the hand goes back to the item until it lights;
    // then it clicks.
    void ClickBeginGame() {
        auto beginGameLit = [](const Picture& p) {
            for (int x = 115; x < 195; ++x) {
                for (int y = 110; y <= 118; ++y) {
                    if (At(p, x, y) == Widened(61, 61, 61)) {
                        return true;
                    }
                }
            }
            return false;
        };
        ShotWhen("Begin game highlighted", [&](const Picture& p) {
            MoveTo(150, 113);
            return beginGameLit(p);
        });
        Click(150, 113);
    }

    // From the title: Begin game, a 50-piece game of the first picture, and a piece from the
    // Pieces frame dragged to the board and dropped there.
    void BeginAndPlaceAPiece() {
        ClickBeginGame();
        // The chooser's buttons in the panel browns, and its picture faded in.
        ShotWhen(
            "the picture chooser",
            [](const Picture& p) { return At(p, 90, 22) == Widened(30, 20, 3); }, true);

        Click(100, 28);  // OK
        ShotWhen(
            "the size chooser's DONE button",
            [](const Picture& p) { return At(p, 121, 177) == Widened(7, 7, 7); }, true);

        Click(150, 186);  // DONE: a 50-piece game
        // The Pieces frame, and the puzzle area emptied once the pieces are cut.
        ShotWhen(
            "the play screen with an empty puzzle area",
            [](const Picture& p) {
                return At(p, 261, 20) == Widened(22, 15, 4) && At(p, 150, 100) == 0u;
            },
            true);

        Click(190, 20);  // the puzzle box shows a piece in the Pieces frame
        ShotWhen("a piece in the Pieces frame", [](const Picture& p) {
            int inked = 0;
            for (int x = 264; x < 292; x += 3) {
                for (int y = 11; y < 39; y += 3) {
                    inked += At(p, x, y) != 0;
                }
            }
            return inked > 10;
        });

        // Take it (the frame empties) and drag it into the puzzle area, then drop it there.
        MoveTo(277, 25);
        Press();
        ShotWhen("the Pieces frame emptied by the press",
                 [](const Picture& p) { return At(p, 277, 25) == 0u; });
        for (int step = 1; step <= 10; ++step) {
            MoveTo(262 - 14 * step, 45 + 5 * step);
        }
        Release();
        ShotWhen("the dropped piece on the board", [](const Picture& p) {
            int onBoard = 0;
            for (int x = 123; x < 150; x += 3) {
                for (int y = 96; y < 123; y += 3) {
                    onBoard += At(p, x, y) != 0;
                }
            }
            return onBoard > 10 && At(p, 277, 25) == 0u;
        });
    }

    int WaitForExit() {
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(game_, &status, WNOHANG) == game_) {
                game_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -2;
    }

    testing_support::GameFolder folder_;
    std::string display_, window_;
    std::vector<std::pair<std::string, std::string>> environment_;  // of the last launch
    std::string errors_;
    pid_t xvfb_ = -1, game_ = -1;
    int shots_ = 0;
};

// The sound the disk driver wrote, as float samples.
std::vector<float> ReadSound(const std::string& path) {
    std::vector<float> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        float buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, sizeof(float), 4096, f)) > 0) {
            out.insert(out.end(), buffer, buffer + n);
        }
        std::fclose(f);
    }
    return out;
}

double PeakDb(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) {
        peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
    }
    return peak > 0 ? 20 * std::log10(peak) : -1000.0;
}

TEST_F(WindowTest, ClosingTheWindowMidNoteFadesTheSoundOut) {
    const std::string sound = folder_.Path() + "/sound.raw";
    StartGame(sound);
    std::this_thread::sleep_for(4000ms);  // the title song plays
    kill(game_, SIGTERM);                 // as the close button does: SDL makes it a quit event
    EXPECT_EQ(WaitForExit(), 0);
    const std::vector<float> s = ReadSound(sound);
    const std::size_t block = 1024, rate = 49716;
    ASSERT_GT(s.size(), 2 * rate);
    // Loud until the end came, then faded to exact zero over 10 ms, and the last block is
    // silence. Over those 10 ms the sound keeps under a straight ramp from the limiter's ceiling
    // (-1 dB) down to zero, whatever the song did in them (a note may start there).
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == 0.0f) {
        --end;
    }
    EXPECT_GT(PeakDb(s, end - rate / 2, end), -30.0) << "the song was sounding";
    const std::size_t fade = rate / 100;
    double aboveRamp = 0;
    for (std::size_t back = 1; back <= fade; ++back) {
        const double ramp = 0.8913 * static_cast<double>(back + 1) / static_cast<double>(fade);
        aboveRamp = std::max(aboveRamp, std::fabs(s[end - back]) - ramp);
    }
    EXPECT_EQ(aboveRamp, 0.0) << "the last 10 ms fade to zero";
    EXPECT_GE(s.size() - end, block / 2) << "silence at the end";
    EXPECT_LT(PeakDb(s, s.size() - block, s.size()), -60.0) << "the last block";
}

TEST_F(WindowTest, APlayerBeginsAGameMovesAPieceAndLeaves) {
    StartGame();
    BeginAndPlaceAPiece();
    Key("Escape");  // quits without a question, to the farewell on a cleared screen
    ShotWhen(
        "the farewell, the play screen gone",
        [](const Picture& p) { return At(p, 261, 20) == 0u && At(p, 136, 110) == 0u; }, true);
    Key("space");  // a key ends the farewell
    EXPECT_EQ(WaitForExit(), 0);
}

// Every key-on of a register log ("seconds register value" a line) by channel, in seconds from
// the log's first key-on.
std::vector<std::vector<double>> KeyOns(const std::string& path) {
    std::vector<std::vector<double>> channels(9);
    std::ifstream in(path);
    double t = 0, first = -1;
    unsigned reg = 0, value = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (std::sscanf(line.c_str(), "%lf %x %x", &t, &reg, &value) != 3 || reg < 0xB0 ||
            reg > 0xB8 || (value & 0x20) == 0) {
            continue;
        }
        first = first < 0 ? t : first;
        channels[reg - 0xB0].push_back(t - first);
    }
    return channels;
}

// With the pointer left alone the window's loop sleeps between clock ticks; the title song
// keeps its beat all the same: every voice keys its notes on when the runner, which never
// sleeps, does.
TEST_F(WindowTest, TheTitleSongKeepsItsBeatWhileTheWindowSleeps) {
    const std::string log = folder_.Path() + "/window-opl.txt";
    Launch({{"SDL_AUDIODRIVER", "dummy"}, {"TESSAL_OPL_LOG", log}});
    FindWindow();
    ASSERT_EQ(testing_support::RunReplay(folder_.Path(), "--opl-log runner-opl.txt", "wait 34\n"),
              100);
    std::this_thread::sleep_for(32s);
    kill(game_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0);
    const auto window = KeyOns(log), runner = KeyOns(folder_.Path() + "/runner-opl.txt");
    // The song's first notes come once the title is drawn, which takes no time in the runner
    // and some in the window (more on a busy machine): the two logs are set side by side by the
    // median of their differences over the notes of the first 28 s.
    std::vector<std::vector<double>> late(9);
    std::vector<double> all;
    for (std::size_t ch = 0; ch < 9; ++ch) {
        for (std::size_t i = 0; i < runner[ch].size() && runner[ch][i] <= 28; ++i) {
            ASSERT_LT(i, window[ch].size()) << "channel " << ch << " keyed on fewer notes";
            late[ch].push_back(window[ch][i] - runner[ch][i]);
            all.push_back(late[ch].back());
        }
    }
    ASSERT_GT(all.size(), 100u) << "the song played";
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    const double median = all[all.size() / 2];
    // A note keyed on a tick late (the fault of a loop that sleeps across the song's work) is
    // 55 ms off, and the next ones as much again: no note may be a tick off. Notes are keyed
    // on within 20 ms but for a few where the whole window stalled, seen on this machine under
    // the full test command (up to 40 ms at 2 to 4 notes of some 120).
    int over20 = 0, notes = 0;
    for (std::size_t ch = 0; ch < 9; ++ch) {
        for (std::size_t i = 0; i < late[ch].size(); ++i) {
            const double off = std::fabs(late[ch][i] - median);
            EXPECT_LT(off, 65536.0 / 1193180) << "channel " << ch << " at " << runner[ch][i];
            over20 += off > 0.020;
            ++notes;
        }
    }
    EXPECT_LE(over20, notes / 20) << over20 << " of " << notes << " notes more than 20 ms off";
}

// The time of the last FM write in a window's log (seconds on the game's clock), 0 for none.
double LastWrite(const std::string& log) {
    std::ifstream in(log);
    double t = 0, last = 0;
    std::string reg, value;
    while (in >> t >> reg >> value) {
        last = t;
    }
    return last;
}

// The CPU seconds a process has used.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 15 && in >> field; ++i) {
        if (i == 14 || i == 15) {
            ticks += std::stod(field);  // utime, stime
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A window out of sight (Xvfb has no window manager to minimise it: unmapped, as a manager
// does when it minimises) stands the game's clock still: the title song writes nothing and
// the game next to no CPU for 5 s, and once the window is back the song goes on from where it
// was, less than a second on.
TEST_F(WindowTest, OutOfSightTheClockStandsStillAndTheGameSleeps) {
    const std::string log = folder_.Path() + "/window-opl.txt";
    Launch({{"SDL_AUDIODRIVER", "dummy"}, {"TESSAL_OPL_LOG", log}});
    FindWindow();
    const auto playing = std::chrono::steady_clock::now() + 20s;
    while (LastWrite(log) < 1 && std::chrono::steady_clock::now() < playing) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GE(LastWrite(log), 1) << "the title song plays";
    const auto seen = std::chrono::steady_clock::now();
    const double before = LastWrite(log);
    Shell("xdotool windowunmap --sync " + window_);
    std::this_thread::sleep_for(500ms);
    const double cpu = CpuSeconds(game_), hidden = LastWrite(log);
    std::this_thread::sleep_for(5s);
    EXPECT_LT(CpuSeconds(game_) - cpu, 0.25) << "the game sleeps out of sight";
    EXPECT_EQ(LastWrite(log), hidden) << "the song writes nothing out of sight";
    Shell("xdotool windowmap --sync " + window_);
    std::this_thread::sleep_for(1s);
    const double after = LastWrite(log);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - seen).count();
    EXPECT_GT(after, hidden + 0.3) << "the song goes on";
    EXPECT_LT(after - before, wall - 5 + 1) << "the 5 s out of sight add less than a second";
}

// Where the desktop cannot move the hand's pointer (TESSAL_NO_WARP=1 stands for Wayland), a
// piece taken in the middle of the Pieces frame hangs by its corner where the game put the
// pointer, and moves with the hand at that distance: a pixel for a pixel, and dropped as far
// from where it was taken as the hand went.
TEST_F(WindowTest, WithoutWarpsATakenPieceKeepsItsDistanceFromTheHand) {
    Launch({{"SDL_AUDIODRIVER", "dummy"}, {"TESSAL_NO_WARP", "1"}});
    FindWindow();
    ShotWhen(
        "the title at rest", [](const Picture&) { return true; }, true);
    Click(150, 113);
    ShotWhen(
        "the picture chooser", [](const Picture& p) { return At(p, 90, 22) == Widened(30, 20, 3); },
        true);
    Click(100, 28);
    ShotWhen(
        "the size chooser's DONE button",
        [](const Picture& p) { return At(p, 121, 177) == Widened(7, 7, 7); }, true);
    Click(150, 186);
    ShotWhen(
        "the play screen with an empty puzzle area",
        [](const Picture& p) {
            return At(p, 261, 20) == Widened(22, 15, 4) && At(p, 150, 100) == 0u;
        },
        true);
    Click(190, 20);
    Picture framed = ShotWhen(
        "a piece in the Pieces frame",
        [](const Picture& p) {
            int inked = 0;
            for (int x = 264; x < 292; x += 3) {
                for (int y = 11; y < 39; y += 3) {
                    inked += At(p, x, y) != 0;
                }
            }
            return inked > 10;
        },
        true);
    // The piece's pixels, from the frame's top left at (263, 10).
    auto sameAsFramed = [&](const Picture& p, int x0, int y0) {
        for (int dx = 1; dx < 29; dx += 3) {
            for (int dy = 1; dy < 29; dy += 3) {
                if (At(p, x0 + dx, y0 + dy) != At(framed, 263 + dx, 10 + dy)) {
                    return false;
                }
            }
        }
        return true;
    };
    MoveTo(277, 25);
    Press();
    MoveTo(278, 25);
    // The game holds the piece by its corner at (262, 45); the hand's pixel moved it to 263.
    ShotWhen("the piece a pixel on from where the game put it",
             [&](const Picture& p) { return sameAsFramed(p, 263, 45); });
    for (int step = 1; step <= 10; ++step) {
        MoveTo(278 - 10 * step, 25 + 5 * step);
    }
    Release();
    MoveTo(300, 190);  // the pointer, at the piece's centre now, goes back under the hand
    // The hand went (-100, +50) from (278, 25): the piece lies at (163, 95).
    ShotWhen(
        "the dropped piece where the hand took it",
        [&](const Picture& p) { return sameAsFramed(p, 163, 95); }, true);
}

// The window's notice: a dark box at its top left whose width follows the text (four dots of
// three window pixels a letter, and three more; 720 rows make the dots 3 pixels). The run of
// box colour along its top rows, 0 without a notice.
int NoticeWidth(const Picture& p) {
    constexpr uint32_t kBox = 0x101018;  // (16, 16, 24)
    int x = 6;
    while (p.width > 0 && x < p.width && p.At(x, 7) == kBox) {
        ++x;
    }
    return x - 6;
}
int NoticeWidthFor(const std::string& text) { return static_cast<int>(text.size()) * 12 + 9; }

// The sound keys answer at once even on a still screen: the title, faded in, with no change
// of frame to wait for.
TEST_F(WindowTest, SoundKeysAnswerAtOnceOnAStillScreen) {
    StartGame();
    ShotWhen(
        "the title at rest", [](const Picture&) { return true; }, true);
    std::this_thread::sleep_for(2500ms);  // any notice of the start has gone
    ASSERT_EQ(NoticeWidth(Shot()), 0);
    Key("F9");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("SOUND MUTED"));
    Key("F10");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("VOLUME 90%"));
    Key("F11");
    Key("F11");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("VOLUME 100%"));
}

// Without a sound device the game plays on silently, says so once, and the sound keys say so
// again instead of showing a volume.
TEST_F(WindowTest, WithoutASoundDeviceTheWindowSaysSo) {
    Launch({{"SDL_AUDIODRIVER", "no-such-device"}});
    FindWindow();
    EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("NO SOUND DEVICE"));
    std::this_thread::sleep_for(2500ms);
    ShotWhen(
        "the title at rest", [](const Picture& p) { return NoticeWidth(p) == 0; }, true);
    for (const char* key : {"F9", "F10", "F11"}) {
        SCOPED_TRACE(key);
        Key(key);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("NO SOUND DEVICE"));
    }
    // The game goes on: the menu answers the pointer.
    MoveTo(150, 113);
    ShotWhen("Begin game lit", [](const Picture& p) {
        for (int x = 115; x < 195; ++x) {
            for (int y = 110; y <= 118; ++y) {
                if (At(p, x, y) == Widened(61, 61, 61)) {
                    return true;
                }
            }
        }
        return false;
    });
}

// A sound server of the test's own: PulseAudio playing into a null sink, on a socket in the
// test's folder, with no system service and no other client.
class PrivatePulse {
public:
    explicit PrivatePulse(const std::string& folder) : folder_(folder) {
        fs::create_directories(folder_);
        // Its clients never start a server of their own when this one is gone.
        std::ofstream(ClientConfig()) << "autospawn = no\n";
    }
    ~PrivatePulse() { Kill(); }
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    std::string Server() const { return "unix:" + folder_ + "/native"; }
    std::string ClientConfig() const { return folder_ + "/client.conf"; }

    // Starts the server and waits until it answers.
    bool Start() {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("HOME", folder_.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
            if (freopen((folder_ + "/server.log").c_str(), "a", stderr) == nullptr) {
                _exit(126);
            }
            const std::string socket =
                "module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native";
            execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--system=no", "-n",
                   "--use-pid-file=no", "--exit-idle-time=-1", "--realtime=no",
                   "--high-priority=no", "--disable-shm=yes", "--log-target=stderr", "-L",
                   "module-null-sink sink_name=out", "-L", socket.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            if (std::system(("pactl --server=" + Server() + " info >/dev/null 2>&1").c_str()) ==
                0) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Ends the server at once, as a crash or a kill would.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    // Whether the sink plays something above -40 dB within 15 s, heard half a second at a time.
    bool Hears() const {
        const std::string file = folder_ + "/heard.raw";
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < end) {
            std::system(("timeout 0.5 parec --server=" + Server() +
                         " -d out.monitor --raw --format=s16le --channels=1 > " + file +
                         " 2>/dev/null")
                            .c_str());
            std::ifstream in(file, std::ios::binary);
            int16_t sample = 0;
            while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
                if (std::abs(sample) > 328) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    std::string folder_;
    pid_t pid_ = -1;
};

// The lines of a file that begin with "tessal2: ".
std::vector<std::string> OurLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> ours;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("tessal2: ", 0) == 0) {
            ours.push_back(line);
        }
    }
    return ours;
}

// The sound server is killed while the title song plays and started again: the window says
// there is no sound device (once on standard error, and on the sound keys), and the song comes
// back by itself.
TEST_F(WindowTest, TheSoundComesBackWithTheSoundServer) {
    for (const char* tool : {"pulseaudio", "pactl", "parec"}) {
        if (!Have(tool)) {
            GTEST_SKIP() << "the test needs " << tool << " (Debian pulseaudio)";
        }
    }
    PrivatePulse pulse(folder_.Path() + "/pulse");
    ASSERT_TRUE(pulse.Start()) << "the sound server did not start";
    const std::string errors = folder_.Path() + "/errors.txt";
    Launch({{"SDL_AUDIODRIVER", "pulseaudio"},
            {"PULSE_SERVER", pulse.Server()},
            {"PULSE_CLIENTCONFIG", pulse.ClientConfig()}},
           errors);
    FindWindow();
    ASSERT_TRUE(pulse.Hears()) << "the title song";

    pulse.Kill();
    ShotWhen("the notice that there is no sound device",
             [](const Picture& p) { return NoticeWidth(p) == NoticeWidthFor("NO SOUND DEVICE"); });
    std::this_thread::sleep_for(2500ms);  // that notice has gone
    Key("F11");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("NO SOUND DEVICE")) << "F11 without a device";

    ASSERT_TRUE(pulse.Start()) << "the sound server did not start again";
    EXPECT_TRUE(pulse.Hears()) << "the song again";
    Key("F11");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(NoticeWidth(Shot()), NoticeWidthFor("VOLUME 100%"));

    kill(game_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0);
    const std::vector<std::string> said = OurLines(errors);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("sound device"), std::string::npos) << said[0];
}

// The installed game with a best-times file left empty (a first start cut short): the start
// moves it aside, copies the installed one, and the first screen says which file and where
// the old one went, as standard error does.
TEST_F(WindowTest, AFileSetAsideAtTheStartIsToldOnTheFirstScreen) {
    const fs::path root = folder_.Path();
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/tessal2");
    for (const auto& entry : fs::directory_iterator(TESSAL_DATA_DIR)) {
        fs::copy_file(entry.path(), root / "prefix/share/tessal2" / entry.path().filename());
    }
    fs::copy_file(TESSAL_GAME, root / "prefix/bin/tessal2");
    fs::create_directories(root / "data/tessal2");
    std::ofstream(root / "data/tessal2/ptimes.vl!").flush();
    fs::create_directories(root / "elsewhere");
    const std::string errors = (root / "errors.txt").string();
    Launch({{"SDL_AUDIODRIVER", "dummy"}, {"XDG_DATA_HOME", (root / "data").string()}}, errors,
           (root / "prefix/bin/tessal2").string(), (root / "elsewhere").string());
    FindWindow();
    const int width = NoticeWidth(Shot());
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string prefix =
        "tessal2: ptimes.vl! damaged or cut short: kept as ptimes.vl!.damaged-";
    ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
    const std::string notice = said.substr(9, said.find('\n') - 9);
    EXPECT_EQ(width, NoticeWidthFor(notice));
    EXPECT_TRUE(fs::exists(root / "data/tessal2" / notice.substr(notice.rfind(' ') + 1)));
    EXPECT_EQ(std::filesystem::file_size(root / "data/tessal2/ptimes.vl!"),
              std::filesystem::file_size(root / "prefix/share/tessal2/ptimes.vl!"));
}

// A piece placed and the window closed with its button: the puzzle is kept, the next start
// says so, and Begin game shows the same board and Pieces frame at once.
TEST_F(WindowTest, AClosedWindowKeepsThePuzzleForTheNextStart) {
    StartGame();
    BeginAndPlaceAPiece();
    MoveTo(150, 113);  // where the pointer will be after Begin game at the next start
    const Picture left = ShotWhen(
        "the board still", [](const Picture&) { return true; }, true);
    ASSERT_TRUE(window_tests::PressCloseButton(display_, std::stoul(window_)));
    EXPECT_EQ(WaitForExit(), 0);
    puzzle::KeptPuzzle kept;
    ASSERT_TRUE(puzzle::ParseKeptPuzzle(folder_.Read(puzzle::kKeptPuzzleFile), kept));
    int out = 0;
    for (int p = 1; p <= kept.slot.header.pieceCount; ++p) {
        out += kept.slot.Level[static_cast<std::size_t>(p)] > 0;
    }
    EXPECT_EQ(out, 1);

    window_.clear();
    StartGame();
    ShotWhen("the kept puzzle's notice", [](const Picture& p) {
        return NoticeWidth(p) == NoticeWidthFor(puzzle::kKeptNotice);
    });
    ClickBeginGame();
    // The board and the Pieces frame as they were left (the choosers skipped).
    const auto sameBoard = [&left](const Picture& p) {
        for (int y = 9; y < 192; y += 2) {
            for (int x = 9; x < 309; x += 2) {
                if ((y > 41 || x > 260) && At(p, x, y) != At(left, x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    ShotWhen("the board as it was left", sameBoard, true);
    Key("Escape");
    std::this_thread::sleep_for(500ms);
    Key("space");
    EXPECT_EQ(WaitForExit(), 0);
}

// A missing song file: the window shows the game's own message, and standard error names the
// file and the folder the game looked in.
TEST_F(WindowTest, AFatalMessageIsAlsoWrittenToStandardError) {
    fs::remove(fs::path(folder_.Path()) / "tsl2_1.vlj");
    const std::string errors = folder_.Path() + "/errors.txt";
    Launch({{"SDL_AUDIODRIVER", "dummy"}}, errors);
    FindWindow();
    std::this_thread::sleep_for(500ms);
    Key("space");  // the message stays up until a key
    EXPECT_EQ(WaitForExit(), 1);
    std::ifstream in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("tessal2: tsl2_1.vlj in " + fs::canonical(folder_.Path()).string() +
                        ": File not found!\n"),
              std::string::npos)
        << said;
}

// F12 writes a pair of files for every press, however quick, into the pictures folder the
// desktop names.
TEST_F(WindowTest, EveryScreenshotKeyWritesItsOwnFiles) {
    const fs::path home = folder_.Path();
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    Launch({{"SDL_AUDIODRIVER", "dummy"}, {"XDG_PICTURES_DIR", ""}, {"XDG_CONFIG_HOME", ""}});
    FindWindow();
    ShotWhen(
        "the title at rest", [](const Picture&) { return true; }, true);
    for (int press = 0; press < 3; ++press) {
        Key("F12");
    }
    // Each picture shows under its name only once it is whole; a busy machine may take a while.
    std::error_code ignored;
    for (int waited = 0; waited < 200; ++waited) {
        int whole = 0;
        for (const auto& entry : fs::directory_iterator(home / "Bilder", ignored)) {
            whole += entry.path().filename().string().ends_with(".png");
        }
        if (whole >= 6) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(200ms);  // time for a seventh file, which must not come
    int pictures = 0, frames = 0;
    for (const auto& entry : fs::directory_iterator(home / "Bilder", ignored)) {
        const std::string name = entry.path().filename().string();
        frames += name.ends_with("-320x200.png");
        pictures += name.ends_with(".png") && !name.ends_with("-320x200.png");
        Picture shot;
        EXPECT_TRUE(ReadPng(entry.path().string(), shot)) << name;
    }
    EXPECT_EQ(pictures, 3);
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(fs::exists(home / "Pictures"));
}

// With no window manager nobody carries out Alt+Enter's full screen, yet SDL takes the window
// for the desktop's size: the picture is laid out in what the server really shows, so the
// window shows it whole, as before, and again after the way back.
TEST_F(WindowTest, AltEnterWithoutAWindowManagerKeepsThePictureWhole) {
    StartGame();
    const Picture before = ShotWhen(
        "the title at rest", [](const Picture&) { return true; }, true);
    ASSERT_EQ(before.width, 960);
    for (const char* way : {"full screen", "back"}) {
        SCOPED_TRACE(way);
        Key("alt+Return");
        std::this_thread::sleep_for(500ms);
        ShotWhen("the whole title as before",
                 [&](const Picture& p) { return p.rgb == before.rgb; });
    }
}

// No display to show a window on: one line says why, and the game ends with status 1 instead
// of running unseen.
TEST(WindowWithoutDisplay, SaysSoAndEndsWithStatus1) {
    testing_support::GameFolder folder;
    folder.CopyAllData();
    int unused = 900 + getpid() % 90;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unused))) {
        ++unused;
    }
    struct Case {
        const char* name;
        std::string display;  // "" for none at all
    };
    const Case cases[] = {{"no display named", ""},
                          {"a display that does not answer", ":" + std::to_string(unused)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = folder.Path() + "/errors.txt";
        const pid_t game = fork();
        if (game == 0) {
            setenv("LSAN_OPTIONS",
                   "suppressions=" TESSAL_SOURCE_DIR "/tests/platform/sdl/lsan.supp", 1);
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (c.display.empty()) {
                unsetenv("DISPLAY");
            } else {
                setenv("DISPLAY", c.display.c_str(), 1);
            }
            if (freopen(errors.c_str(), "w", stderr) == nullptr) {
                _exit(126);
            }
            execl(TESSAL_GAME, TESSAL_GAME, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0, exited = 0;
        for (int i = 0; i < 100 && exited == 0; ++i) {
            exited = waitpid(game, &status, WNOHANG);
            std::this_thread::sleep_for(100ms);
        }
        if (exited == 0) {
            kill(game, SIGKILL);
            waitpid(game, &status, 0);
            ADD_FAILURE() << "the game ran on without a window";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        std::ifstream in(errors);
        std::string line, ours;
        int lines = 0;
        while (std::getline(in, line)) {
            if (line.rfind("tessal2: ", 0) == 0) {
                ours = line;
                ++lines;
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(ours.rfind("tessal2: cannot open a window: ", 0), 0u) << ours;
        EXPECT_NE(ours.find(c.display.empty() ? "DISPLAY" : c.display), std::string::npos) << ours;
    }
}

}  // namespace
