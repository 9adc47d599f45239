// SPDX-License-Identifier: GPL-3.0-or-later
// The game's folder in the browser. The page mounts it on IndexedDB before the game starts and
// fills it with what storage held; a flush (fsync) of a file or of the folder writes the whole
// folder to storage in one transaction. So the game's own rewrite (platform::ReplaceFile: the
// new content to NAME.tmp, flushed, renamed over NAME, the folder flushed) keeps its rule in
// the browser too: the new content is in storage before the old is dropped.
#include "platform/web/web_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/files.hpp"

namespace platform::web {
namespace {

// The files the game writes; every other shipped file is only read.
constexpr const char* kWritable[] = {"ptimes.vl!", "piecedat.vl!"};

// The largest file the game has: a picture or a song (their readers allow 128 KiB).
constexpr std::size_t kLargestFile = 131072;

bool IsWritable(const std::string& name) {
    for (const char* w : kWritable) {
        if (name == w) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool EnterGameFolder() {
    DIR* shipped = opendir(kShippedFolder);
    if (shipped == nullptr) {
        std::fprintf(stderr, "tessal2: the shipped data is missing\n");
        return false;
    }
    while (const dirent* entry = readdir(shipped)) {
        const std::string name = entry->d_name;
        std::string ours, kept;
        if (name == "." || name == ".." ||
            ReadWholeFile(std::string(kShippedFolder) + "/" + name, ours, kLargestFile) != 0) {
            continue;
        }
        const std::string path = std::string(kGameFolder) + "/" + name;
        const bool have = ReadWholeFile(path, kept, kLargestFile) == 0;
        if (have && (IsWritable(name) || kept == ours)) {
            continue;  // the player's best times and saves, or a read-only file as shipped
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out.write(ours.data(), static_cast<std::streamsize>(ours.size()))) {
            std::fprintf(stderr, "tessal2: cannot write %s\n", path.c_str());
        }
    }
    closedir(shipped);
    // One flush stores all that was put there in one go: storage then holds every file or,
    // should it fail, none, and the next visit puts them there again.
    if (const int folder = open(kGameFolder, O_RDONLY | O_DIRECTORY); folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return chdir(kGameFolder) == 0;
}

}  // namespace platform::web
