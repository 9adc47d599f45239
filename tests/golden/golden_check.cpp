// SPDX-License-Identifier: GPL-3.0-or-later
// Golden screens: runs one script through tessal2-replay in a fresh game folder and compares
// the shot it takes with the reference picture kept in tests/golden/want/.
//
//   golden_check --replay EXE --data DIR --files DIR --routes DIR --script FILE --want FILE
//                --out DIR
//
// The script names its shot got.png. Lines of the script that start with one of these
// comments set up the run:
//   # runner: ARGS        more arguments for tessal2-replay (--start-time S)
//   # file: NAME FIXTURE  the game folder's NAME is FIXTURE from the files folder ("none":
//                         the game folder has no NAME)
//   # status: N           the exit status the run must end with (100 unless given: the
//                         script ran out while the game was still going)
//   # route: NAME         the steps of the routes folder's NAME.txt, played here (a route may
//                         begin with a route of its own): the way from the title that many
//                         screens share
// The script as played, its routes in place, is the output folder's script.txt.
// The frame's palette indices and the DAC's palette are both compared. On a mismatch the
// output folder holds got.png, want.png and diff.png (differing pixels in red over a dimmed
// copy of the reference), and the first differing pixel is named. With TESSAL_GOLDEN_UPDATE=1
// in the environment a shot that differs replaces the reference instead.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png_writer.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr uint32_t kRed = 0xFF0000;

struct Shot {
    std::vector<uint8_t> pixels;              // kWidth x kHeight palette indices
    std::array<std::array<int, 3>, 256> dac;  // the palette as stored, 8 bits a component
};

bool ReadShot(const fs::path& path, Shot& shot, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = "cannot open " + path.string();
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        error = path.string() + " is not a readable PNG";
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    png_colorp colours = nullptr;
    int count = 0;
    if (width != kWidth || height != kHeight || depth != 8 || type != PNG_COLOR_TYPE_PALETTE ||
        png_get_PLTE(png, info, &colours, &count) == 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        error = path.string() + " is not a 320 x 200 indexed PNG";
        return false;
    }
    for (int i = 0; i < 256; ++i) {
        // Registers past the end of a short palette read as -1, so they never match.
        shot.dac[static_cast<std::size_t>(i)] =
            i < count ? std::array<int, 3>{colours[i].red, colours[i].green, colours[i].blue}
                      : std::array<int, 3>{-1, -1, -1};
    }
    shot.pixels.assign(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        png_read_row(png, &shot.pixels[static_cast<std::size_t>(y) * kWidth], nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// A register's colour as the DAC holds it: the shot widens 6 bits to 8 as (v << 2) | (v >> 4).
std::string Rgb(const std::array<int, 3>& c) {
    std::ostringstream s;
    s << "(" << (c[0] >> 2) << ", " << (c[1] >> 2) << ", " << (c[2] >> 2) << ")";
    return s.str();
}

std::string Colour(const Shot& shot, int index) {
    return "index " + std::to_string(index) + " DAC " +
           Rgb(shot.dac[static_cast<std::size_t>(index)]);
}

struct Setup {
    std::vector<std::string> runnerArgs;
    std::vector<std::pair<std::string, std::string>> files;  // game-folder name, fixture
    int status = 100;
};

bool ReadSetup(const fs::path& script, Setup& setup, std::string& error) {
    std::ifstream in(script);
    if (!in) {
        error = "cannot read " + script.string();
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string hash, key;
        words >> hash >> key;
        if (hash != "#") {
            continue;
        }
        if (key == "runner:") {
            for (std::string arg; words >> arg;) {
                setup.runnerArgs.push_back(arg);
            }
        } else if (key == "file:") {
            std::string name, fixture;
            if (!(words >> name >> fixture)) {
                error = "a file line needs a name and a fixture: " + line;
                return false;
            }
            setup.files.emplace_back(name, fixture);
        } else if (key == "status:") {
            if (!(words >> setup.status)) {
                error = "a status line needs a number: " + line;
                return false;
            }
        }
    }
    return true;
}

// The script's lines with each route line replaced by the route's own, routes within routes
// too (a few deep at most).
bool ExpandRoutes(const fs::path& script, const fs::path& routes, int depth, std::string& text,
                  std::string& error) {
    std::ifstream in(script);
    if (!in) {
        error = "cannot read " + script.string();
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string hash, key, name;
        words >> hash >> key >> name;
        if (hash != "#" || key != "route:") {
            text += line + "\n";
        } else if (name.empty() || depth >= 4) {
            error = "a route line needs a name, and routes go at most four deep: " + line;
            return false;
        } else if (!ExpandRoutes(routes / (name + ".txt"), routes, depth + 1, text, error)) {
            return false;
        }
    }
    return true;
}

// Runs the replay in the folder; its output goes to replay.log there.
int RunReplay(const fs::path& replay, const fs::path& folder, const Setup& setup,
              const fs::path& script) {
    std::vector<std::string> args{replay.string()};
    args.insert(args.end(), setup.runnerArgs.begin(), setup.runnerArgs.end());
    args.push_back(script.string());
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || std::freopen("replay.log", "w", stdout) == nullptr ||
            std::freopen("replay.log", "a", stderr) == nullptr) {
            _exit(127);
        }
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Fail(const std::string& message) {
    std::cerr << "golden: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path replay, data, files, routes, script, want, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const fs::path value = argv[i + 1];
        if (key == "--replay") {
            replay = value;
        } else if (key == "--data") {
            data = value;
        } else if (key == "--files") {
            files = value;
        } else if (key == "--routes") {
            routes = value;
        } else if (key == "--script") {
            script = value;
        } else if (key == "--want") {
            want = value;
        } else if (key == "--out") {
            out = value;
        } else {
            return Fail("unknown option " + key);
        }
    }
    if (replay.empty() || data.empty() || files.empty() || routes.empty() || script.empty() ||
        want.empty() || out.empty()) {
        return Fail("usage: golden_check --replay EXE --data DIR --files DIR --routes DIR "
                    "--script FILE --want FILE --out DIR");
    }
    Setup setup;
    std::string error, played;
    if (!ReadSetup(script, setup, error) || !ExpandRoutes(script, routes, 0, played, error)) {
        return Fail(error);
    }

    // A fresh game folder: the game's data, then the fixtures of this screen.
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(data)) {
        fs::copy_file(entry.path(), out / entry.path().filename());
    }
    for (const auto& [name, fixture] : setup.files) {
        fs::remove(out / name);
        if (fixture != "none") {
            fs::copy_file(files / fixture, out / name);
        }
    }

    const fs::path playedPath = fs::absolute(out / "script.txt");
    std::ofstream(playedPath) << played;
    const int status = RunReplay(fs::absolute(replay), out, setup, playedPath);
    if (status != setup.status) {
        return Fail("the run ended with status " + std::to_string(status) + ", not " +
                    std::to_string(setup.status) + "; see " + (out / "replay.log").string());
    }
    const fs::path gotPath = out / "got.png";
    Shot got;
    if (!ReadShot(gotPath, got, error)) {
        return Fail("no shot: " + error);
    }

    const bool update = [] {
        const char* v = std::getenv("TESSAL_GOLDEN_UPDATE");
        return v != nullptr && std::string(v) == "1";
    }();
    Shot ref;
    if (!fs::exists(want) || !ReadShot(want, ref, error)) {
        if (update) {
            fs::create_directories(want.parent_path());
            fs::copy_file(gotPath, want, fs::copy_options::overwrite_existing);
            std::cout << "golden: new reference " << want.string() << "\n";
            return 0;
        }
        return Fail("no reference " + want.string() +
                    " (tests/golden/update.sh makes it; look at it before committing)");
    }

    // The frame as shown: a pixel differs when its index or the colour of its register does.
    int differing = 0, firstX = -1, firstY = -1;
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    std::vector<uint32_t> diff(kWidth * kHeight);  // 0xRRGGBB
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * kWidth + x;
            const int g = got.pixels[at], w = ref.pixels[at];
            const bool same = g == w && got.dac[static_cast<std::size_t>(g)] ==
                                            ref.dac[static_cast<std::size_t>(w)];
            if (same) {
                const auto& c = ref.dac[static_cast<std::size_t>(w)];
                const auto grey = static_cast<uint32_t>((c[0] * 3 + c[1] * 6 + c[2]) / 10 / 4);
                diff[at] = grey * 0x010101;
                continue;
            }
            diff[at] = kRed;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    int firstRegister = -1;
    for (int i = 0; i < 256 && firstRegister < 0; ++i) {
        if (got.dac[static_cast<std::size_t>(i)] != ref.dac[static_cast<std::size_t>(i)]) {
            firstRegister = i;
        }
    }
    if (differing == 0 && firstRegister < 0) {
        std::cout << "golden: " << want.filename().string() << " matches\n";
        return 0;
    }
    if (update) {
        fs::copy_file(gotPath, want, fs::copy_options::overwrite_existing);
        std::cout << "golden: updated " << want.string() << " (" << differing
                  << " pixels differed)\n";
        return 0;
    }

    // A yellow frame a few pixels around the differing pixels, so that one alone is seen.
    if (differing > 0) {
        const int x1 = std::max(left - 3, 0), y1 = std::max(top - 3, 0);
        const int x2 = std::min(right + 3, kWidth - 1), y2 = std::min(bottom + 3, kHeight - 1);
        auto mark = [&](int x, int y) {
            uint32_t& pixel = diff[static_cast<std::size_t>(y) * kWidth + x];
            if (pixel != kRed) {
                pixel = 0xFFFF00;
            }
        };
        for (int x = x1; x <= x2; ++x) {
            mark(x, y1);
            mark(x, y2);
        }
        for (int y = y1; y <= y2; ++y) {
            mark(x1, y);
            mark(x2, y);
        }
    }
    fs::copy_file(want, out / "want.png", fs::copy_options::overwrite_existing);
    const bool diffWritten =
        platform::WriteRgbPng((out / "diff.png").string(), diff.data(), kWidth, kHeight);
    std::ostringstream report;
    report << want.filename().string() << " differs";
    if (differing > 0) {
        const std::size_t at = static_cast<std::size_t>(firstY) * kWidth + firstX;
        report << ": " << differing << " pixels in (" << left << ", " << top << ")-(" << right
               << ", " << bottom << "); first at (" << firstX << ", " << firstY << "): got "
               << Colour(got, got.pixels[at]) << ", want " << Colour(ref, ref.pixels[at]);
    }
    if (firstRegister >= 0) {
        const auto r = static_cast<std::size_t>(firstRegister);
        report << (differing > 0 ? "; " : ": ") << "first differing palette register "
               << firstRegister << ": got DAC " << Rgb(got.dac[r]) << ", want DAC "
               << Rgb(ref.dac[r]);
    }
    report << "\n  got  " << gotPath.string() << "\n  want " << (out / "want.png").string()
           << "\n  diff " << (diffWritten ? "" : "(could not be written) ")
           << (out / "diff.png").string();
    return Fail(report.str());
}
