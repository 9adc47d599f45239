// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes for the game's own files: only plain files are read, never more
// than their reader allows, and a rewrite never leaves a file half written.
#include "platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SystemFstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int SystemLstat(const char* path, struct stat* info) { return ::lstat(path, info); }

// The folder a file lies in, for flushing the rename itself.
std::string FolderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Writes all of bytes, going on after a short write; 0 or the error number.
int WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = fileCalls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return ENOSPC;  // a write that makes no progress never will
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// 0 when the open file is a plain one (info then tells its size), otherwise why it is not.
int PlainFile(int fd, struct stat& info) {
    if (fileCalls.fstat(fd, &info) != 0) {
        return errno;
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    return S_ISREG(info.st_mode) ? 0 : kNotAPlainFile;
}

// The file a name stands for: the name itself, or where its links lead in the end (a link
// that leads nowhere yet names the file to be made). "" when the links go round in a loop.
std::string FollowLinks(const std::string& name) {
    std::string at = name;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (fileCalls.lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return at;
        }
        char target[4096];
        const ssize_t n = fileCalls.readlink(at.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) {
            return at;  // the rename below reports what is wrong with it
        }
        const std::string next(target, static_cast<std::size_t>(n));
        if (next.front() == '/' || at.find('/') == std::string::npos) {
            at = next;
        } else {
            at = FolderOf(at);
            at += '/';
            at += next;
        }
    }
    return {};
}

// Opens a new temporary file for name: name.tmp, emptied when a stale one is there; when that
// name is taken by something that is not a plain file (a folder, a link, a FIFO), a name of
// this process's own beside it. The descriptor, or -1 with errno set.
int OpenTemporary(const std::string& name, std::string& temporary) {
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int error = 0;
    for (const std::string& candidate :
         {name + ".tmp", name + ".tmp-" + std::to_string(::getpid())}) {
        temporary = candidate;
        const int fd = fileCalls.open(candidate.c_str(), flags, 0666);
        if (fd < 0) {
            error = errno;
            if (error != EISDIR && error != ELOOP && error != ENXIO && error != ETXTBSY) {
                break;  // the folder itself refuses: another name would fare no better
            }
            continue;
        }
        struct stat info {};
        error = PlainFile(fd, info);
        if (error == 0) {
            return fd;
        }
        fileCalls.close(fd);
    }
    errno = error;
    return -1;
}

}  // namespace

FileCalls SystemFileCalls() {
    return {SystemOpen, ::read,      ::write,     ::fsync,    ::close,   ::rename,
            ::unlink,   SystemFstat, SystemLstat, ::readlink, ::symlink, ::mkdir};
}

FileCalls fileCalls = SystemFileCalls();

std::string FileProblemText(int error) {
    switch (error) {
    case ENOENT: return "not found";
    case EISDIR: return "a folder, not a file";
    case kNotAPlainFile: return "not a plain file";
    case kTooLarge: return "larger than such a file can be";
    default: break;
    }
    std::string text = std::strerror(error);
    if (!text.empty()) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

int ReadWholeFile(const std::string& name, std::string& bytes, std::size_t bound) {
    // Safer than the original: a file was read to its end whatever it was, so a FIFO held the
    // game for ever and a link to an endless device or a huge file ate all memory. Only plain
    // files are read now (opened without waiting, then looked at), and none beyond the bound
    // its reader gives.
    bytes.clear();
    const int fd = fileCalls.open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    int error = PlainFile(fd, info);
    if (error == 0 && static_cast<std::size_t>(info.st_size) > bound) {
        error = kTooLarge;
    }
    char chunk[4096];
    while (error == 0) {
        const ssize_t n = fileCalls.read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
            }
            continue;
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > bound) {
            error = kTooLarge;  // a file that grows while it is read
        }
    }
    fileCalls.close(fd);
    if (error != 0) {
        bytes.clear();
    }
    return error;
}

int CreateFileIfMissing(const std::string& name) {
    // Never waits on a FIFO by that name.
    const int fd = fileCalls.open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    return fileCalls.close(fd) == 0 ? 0 : errno;
}

int ReplaceFile(const std::string& name, const std::string& bytes, Link link) {
    // Safer than the original: the file was emptied and written in place, so a full disk, a
    // crash or a kill in the middle left it short or empty. The new content now goes to a
    // temporary file next to it, is flushed to the disk, and only then takes the old one's
    // name; until that rename the old file is whole.
    // Safer than the original: a best-times or saved-games file that is the player's link to
    // a file elsewhere keeps its link: the file it leads to is the one rewritten, through a
    // temporary file in that file's own folder. And a stale or blocking temporary file (one
    // left by a kill, a folder by its name) is emptied or stepped around.
    const std::string file = link == Link::Follow ? FollowLinks(name) : name;
    if (file.empty()) {
        return ELOOP;
    }
    struct stat info {};
    if (fileCalls.lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !(link == Link::GiveWay && S_ISLNK(info.st_mode))) {
        return S_ISDIR(info.st_mode) ? EISDIR : kNotAPlainFile;  // never put a file in its place
    }
    std::string temporary;
    const int fd = OpenTemporary(file, temporary);
    if (fd < 0) {
        return errno;
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && fileCalls.fsync(fd) != 0) {
        error = errno;
    }
    if (fileCalls.close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && fileCalls.rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        fileCalls.unlink(temporary.c_str());
        return error;
    }
    // The new content is in place under its name; flushing the folder makes the rename itself
    // survive a power cut. A folder that cannot be flushed changes nothing the game can see.
    const int folder =
        fileCalls.open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder >= 0) {
        fileCalls.fsync(folder);
        fileCalls.close(folder);
    }
    return 0;
}

std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + date;
    std::string aside = base;
    struct stat info {};
    for (int n = 2; fileCalls.lstat(aside.c_str(), &info) == 0; ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace platform
