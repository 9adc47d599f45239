// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes for the game's own files; a rewrite never leaves a file half
// written.
#pragma once

#include <sys/types.h>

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
};

/// The table in use; `SystemFileCalls()` gives the real one back.
extern FileCalls fileCalls;
FileCalls SystemFileCalls();

/// Reads the whole file into bytes. 0 when read, otherwise the error number (ENOENT: there is
/// no such file); bytes is then empty.
int ReadWholeFile(const std::string& name, std::string& bytes);

/// Creates the file empty when there is none; an existing file is left alone. 0 or an error.
int CreateFileIfMissing(const std::string& name);

/// Removes the file. 0 when it is gone, otherwise the error number (ENOENT: there was none).
int RemoveFile(const std::string& name);

/// Replaces the file's content with bytes: written to a temporary file in the same folder,
/// flushed to the disk, then renamed over the old one. 0 when done; otherwise the error number,
/// and the old file is as it was.
int ReplaceFile(const std::string& name, const std::string& bytes);

}  // namespace platform
