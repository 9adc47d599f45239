// The game's folder in the browser. The page mounts it on IndexedDB before the game starts and
// fills it with what storage held; a flush (fsync) of a file or of the folder writes the whole
// folder to storage in one transaction, so the game's own rewrite (new content to NAME.tmp,
// flushed, renamed, folder flushed) keeps its rule here too: the new content is in storage
// before the old is dropped.
#include "platform/web/web_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace platform::web {
namespace {

// The files the game writes; every other shipped file is only read.
constexpr const char* kWritable[] = {"ptimes.vl!", "piecedat.vl!"};

bool IsWritable(const std::string& name) {
    for (const char* w : kWritable) {
        if (name == w) {
            return true;
        }
    }
    return false;
}

bool Read(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool EnterGameFolder() {
    const std::string folder = kGameFolder;
    DIR* shipped = opendir(kShippedFolder);
    if (shipped == nullptr) {
        std::fprintf(stderr, "tessal2: the shipped data is missing\n");
        return false;
    }
    while (const dirent* entry = readdir(shipped)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        std::string ours, kept;
        if (!Read(std::string(kShippedFolder) + "/" + name, ours)) {
            continue;
        }
        const std::string path = folder + "/" + name;
        const bool have = Read(path, kept);
        if ((IsWritable(name) && have) || (have && kept == ours)) {
            continue;  // the player's best times and saves, or a read-only file as shipped
        }
        if (!Write(path, ours)) {
            std::fprintf(stderr, "tessal2: cannot write %s\n", path.c_str());
        }
    }
    closedir(shipped);
    // One flush stores what the first visit seeded; later visits find nothing to store.
    const int fd = open(kGameFolder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return chdir(kGameFolder) == 0;
}

}  // namespace platform::web
