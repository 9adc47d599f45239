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
#include <vector>

#include "platform/file_bundle.hpp"
#include "platform/files.hpp"
#include "player_picture.hpp"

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

// The files of a folder, by name.
std::vector<std::string> FileNames(const char* folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder)) {
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(d);
    }
    return names;
}

// Whether the folder holds a picture of the player's own in place of this shipped file: its
// shipped picture's best times are kept aside while it stands there.
bool IsPlayersPicture(const std::string& name) {
    for (int number = 1; number <= 4; ++number) {
        if (name == pictures::PictureFileName(number)) {
            return access((std::string(kGameFolder) + "/" + pictures::KeptTimesFileName(number))
                              .c_str(),
                          F_OK) == 0;
        }
    }
    return false;
}

}  // namespace

bool EnterGameFolder() {
    const std::vector<std::string> shipped = FileNames(kShippedFolder);
    if (shipped.empty()) {
        std::fprintf(stderr, "tessal2: the shipped data is missing\n");
        return false;
    }
    for (const std::string& name : shipped) {
        std::string ours, kept;
        if (ReadWholeFile(std::string(kShippedFolder) + "/" + name, ours, kLargestFile) != 0) {
            continue;
        }
        const std::string path = std::string(kGameFolder) + "/" + name;
        const bool have = ReadWholeFile(path, kept, kLargestFile) == 0;
        if (have && (IsWritable(name) || kept == ours || IsPlayersPicture(name))) {
            continue;  // the player's best times, saves and pictures, or a file as shipped
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out.write(ours.data(), static_cast<std::streamsize>(ours.size()))) {
            std::fprintf(stderr, "tessal2: cannot write %s\n", path.c_str());
        }
    }
    // One flush stores all that was put there in one go: storage then holds every file or,
    // should it fail, none, and the next visit puts them there again.
    StoreGameFolder();
    return chdir(kGameFolder) == 0;
}

bool StoreGameFolder() {
    const int folder = open(kGameFolder, O_RDONLY | O_DIRECTORY);
    if (folder < 0) {
        return false;
    }
    const bool stored = fsync(folder) == 0;
    close(folder);
    return stored;
}

bool ExportFiles(std::string& said) {
    std::vector<BundledFile> files;
    for (const std::string& name : FileNames(kGameFolder)) {
        BundledFile file{name, {}};
        std::string shipped;
        if (!BundleName(name) ||
            ReadWholeFile(std::string(kGameFolder) + "/" + name, file.bytes, kLargestBundle) != 0) {
            continue;  // a temporary file, a folder
        }
        const bool asShipped =
            ReadWholeFile(std::string(kShippedFolder) + "/" + name, shipped, kLargestFile) == 0 &&
            shipped == file.bytes;
        if (IsWritable(name) || !asShipped) {
            files.push_back(std::move(file));  // the player's, not only the game's
        }
    }
    const std::string bundle = PackFiles(files);
    std::ofstream out(kExchangeFile, std::ios::binary | std::ios::trunc);
    if (bundle.size() > kLargestBundle ||
        !out.write(bundle.data(), static_cast<std::streamsize>(bundle.size()))) {
        said = "Export failed: the files are too large";
        return false;
    }
    said = "Exported " + std::to_string(files.size()) + " files";
    return true;
}

bool ImportFiles(std::string& said) {
    std::string bundle, why;
    const int error = ReadWholeFile(kExchangeFile, bundle, kLargestBundle);
    unlink(kExchangeFile);
    std::vector<BundledFile> files;
    if (error != 0 || !UnpackFiles(bundle, files, why)) {
        said = "Not imported, nothing changed: the file is " +
               (error != 0 ? FileProblemText(error) : why);
        return false;
    }
    for (const BundledFile& file : files) {
        if (const int failed = ReplaceFile(std::string(kGameFolder) + "/" + file.name, file.bytes);
            failed != 0) {
            said = "Import stopped at " + file.name + ": " + FileProblemText(failed);
            return false;
        }
    }
    said = "Imported " + std::to_string(files.size()) + " files";
    return true;
}

}  // namespace platform::web
