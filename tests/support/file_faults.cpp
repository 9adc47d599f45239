// SPDX-License-Identifier: GPL-3.0-or-later
// The disk with a fault at one file call.
#include "support/file_faults.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.hpp"

namespace testing_support {
namespace {

// True when this call is the one that fails; a stop ends the process here, as a kill would.
bool Hit() {
    // The count goes up before it is compared, so calls are numbered from 1 and `at` 0 never
    // matches, which makes a clean run a pure count. With `at` 3, two calls pass and the third is
    // hit.
    if (++injection.calls != injection.at) {
        return false;
    }
    if (injection.fault == Fault::Stop) {
        _exit(0);
    }
    // The short, empty and mid-write faults give false here: only Write acts on them, and another
    // kind of call at that place goes through to the system.
    return injection.fault == Fault::Fail;
}

int Open(const char* path, int flags, mode_t mode) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::open(path, flags, mode);
}
ssize_t Read(int fd, void* buffer, size_t count) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::read(fd, buffer, count);
}
ssize_t Write(int fd, const void* buffer, size_t count) {
    ++injection.writes;
    // Worked out before Hit() raises the count: with 4 calls made and `at` 5 this is the one, and
    // after Hit() the sum would be 6.
    const bool mine = injection.calls + 1 == injection.at;
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    if (mine && injection.fault == Fault::ShortWrite) {
        // A count of 9 writes 4 bytes. The lower bound of 1 keeps a one-byte write from becoming a
        // write of nothing, which is a fault of its own.
        return ::write(fd, buffer, std::max<size_t>(1, count / 2));
    }
    if (mine && injection.fault == Fault::WriteNothing) {
        return 0;
    }
    // Half the bytes reach the file, then the process ends without returning to the writer, so
    // none of its later steps run.
    if (mine && injection.fault == Fault::StopMidWrite) {
        (void)!::write(fd, buffer, count / 2);
        _exit(0);
    }
    return ::write(fd, buffer, count);
}
int Fsync(int fd) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::fsync(fd);
}
int Close(int fd) {
    if (Hit()) {
        ::close(fd);  // Linux frees the descriptor even when close reports an error
        // Set after the real close, which may change errno itself.
        errno = injection.error;
        return -1;
    }
    return ::close(fd);
}
int Rename(const char* from, const char* to) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::rename(from, to);
}
int Unlink(const char* path) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::unlink(path);
}

int Fstat(int fd, struct stat* info) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::fstat(fd, info);
}
int Lstat(const char* path, struct stat* info) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::lstat(path, info);
}
ssize_t Readlink(const char* path, char* buffer, size_t size) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::readlink(path, buffer, size);
}
int Symlink(const char* target, const char* path) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::symlink(target, path);
}
int Mkdir(const char* path, mode_t mode) {
    if (Hit()) {
        errno = injection.error;
        return -1;
    }
    return ::mkdir(path, mode);
}

}  // namespace

Injection injection;

void Inject(Fault fault, int at, int error) {
    // The two zeros restart the counts, so `calls` and `writes` belong to one run.
    injection = {fault, at, error, 0, 0};
    // The list is positional: its order must stay that of the members of `fileCalls`.
    platform::fileCalls = {Open,   Read,  Write, Fsync,    Close,   Rename,
                           Unlink, Fstat, Lstat, Readlink, Symlink, Mkdir};
}

}  // namespace testing_support
