// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes for the game's own files: only plain files are read, never more
// than their reader allows, and a rewrite never leaves a file half written.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace platform {

/// The system calls the file code makes, one table so that a test can make any of them fail.
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*fstat)(int fd, struct stat* info);
    int (*lstat)(const char* path, struct stat* info);
    ssize_t (*readlink)(const char* path, char* buffer, size_t size);
    int (*symlink)(const char* target, const char* path);
    int (*mkdir)(const char* path, mode_t mode);
};

/// The table in use; `SystemFileCalls()` gives the real one back.
extern FileCalls fileCalls;
FileCalls SystemFileCalls();

/// What a read or a rewrite refuses besides the system's own errors: a name that is not a
/// plain file (a FIFO, a device, a socket), and a file larger than its reader allows.
inline constexpr int kNotAPlainFile = ENODEV;
inline constexpr int kTooLarge = EFBIG;

/// The problem an error number stands for, in a few words for a message ("not found", "not a
/// plain file", "permission denied", ...).
std::string FileProblemText(int error);

/// Reads the whole file into bytes, when it is a plain file of at most bound bytes. 0 when
/// read, otherwise the error number (ENOENT: there is no such file, EISDIR: a folder,
/// kNotAPlainFile, kTooLarge); bytes is then empty. Nothing is ever waited on.
[[nodiscard]] int ReadWholeFile(const std::string& name, std::string& bytes, std::size_t bound);

/// Creates the file empty when there is none; an existing file is left alone. 0 or an error.
[[nodiscard]] int CreateFileIfMissing(const std::string& name);

/// Replaces the file's content with exactly bytes: written to a temporary file in the same
/// folder, flushed to the disk, then renamed over the old one. A name that is a link has its
/// target rewritten so (in the target's folder), and the link stays; unless the link itself is
/// to give way to the file (a picture of the player's own in place of a shipped one). 0 when
/// done; otherwise the error number, and the old file is as it was.
enum class Link { Follow, GiveWay };
[[nodiscard]] int ReplaceFile(const std::string& name, const std::string& bytes,
                              Link link = Link::Follow);

/// The name a damaged file is set aside under: NAME.damaged-DATE beside it, with a number
/// after it when that is taken already.
std::string AsideName(const std::string& path);

}  // namespace platform
