// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes for the game's own files; a rewrite never leaves a file half
// written.
#include "platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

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

}  // namespace

FileCalls SystemFileCalls() {
    return {SystemOpen, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};
}

FileCalls fileCalls = SystemFileCalls();

int ReadWholeFile(const std::string& name, std::string& bytes) {
    bytes.clear();
    const int fd = fileCalls.open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t n = fileCalls.read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            fileCalls.close(fd);
            bytes.clear();
            return error;
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    fileCalls.close(fd);
    return 0;
}

int CreateFileIfMissing(const std::string& name) {
    const int fd = fileCalls.open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno;
    }
    return fileCalls.close(fd) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& name) { return fileCalls.unlink(name.c_str()) == 0 ? 0 : errno; }

int ReplaceFile(const std::string& name, const std::string& bytes) {
    // Safer than the original: the file was emptied and written in place, so a full disk, a
    // crash or a kill in the middle left it short or empty. The new content now goes to a
    // temporary file next to it, is flushed to the disk, and only then takes the old one's
    // name; until that rename the old file is whole.
    const std::string temporary = name + ".tmp";
    const int fd =
        fileCalls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
    if (error == 0 && fileCalls.rename(temporary.c_str(), name.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        fileCalls.unlink(temporary.c_str());
        return error;
    }
    // The new content is in place under its name; flushing the folder makes the rename itself
    // survive a power cut. A folder that cannot be flushed changes nothing the game can see.
    const int folder =
        fileCalls.open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder >= 0) {
        fileCalls.fsync(folder);
        fileCalls.close(folder);
    }
    return 0;
}

}  // namespace platform
