// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic rewrite: short writes carried on, a failed flush or rename leaving the old file,
// the errors reported (every call failing in turn is the writers' fault test, tests/soak).
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/test_machine.hpp"

namespace {

using platform::fileCalls;
using testing_support::GameFolder;

// Each test puts the real calls back at the end.
class SafeFileTest : public ::testing::Test {
protected:
    testing_support::ScopedFileCalls fileCallsOfThisTest_;
};

// A disk that takes a third of each write (at least one byte).
int writeCalls = 0;
ssize_t ShortWrite(int fd, const void* buffer, size_t count) {
    ++writeCalls;
    return ::write(fd, buffer, std::max<size_t>(1, count / 3));
}

int FailingFsync(int) {
    errno = EIO;
    return -1;
}

int FailingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

TEST_F(SafeFileTest, ShortWritesAreCarriedOnToTheEnd) {
    GameFolder folder;
    folder.Write("ptimes.vl!", "old");
    writeCalls = 0;
    fileCalls.write = ShortWrite;
    std::string bytes;
    for (int i = 0; i < 500; ++i) {
        bytes.push_back(static_cast<char>(i * 7));
    }
    EXPECT_EQ(platform::ReplaceFile("ptimes.vl!", bytes), 0);
    EXPECT_GT(writeCalls, 3);
    EXPECT_EQ(folder.Read("ptimes.vl!"), bytes);
}

TEST_F(SafeFileTest, FlushOrRenameFailingLeavesTheOldFile) {
    GameFolder folder;
    folder.Write("piecedat.vl!", "old content");
    fileCalls.fsync = FailingFsync;
    EXPECT_EQ(platform::ReplaceFile("piecedat.vl!", "new"), EIO);
    EXPECT_EQ(folder.Read("piecedat.vl!"), "old content");

    fileCalls = platform::SystemFileCalls();
    fileCalls.rename = FailingRename;
    EXPECT_EQ(platform::ReplaceFile("piecedat.vl!", "new"), EXDEV);
    EXPECT_EQ(folder.Read("piecedat.vl!"), "old content");
    EXPECT_FALSE(folder.Exists("piecedat.vl!.tmp"));
}

TEST_F(SafeFileTest, ReadOnlyFolderIsReported) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the super-user writes into read-only folders";
    }
    GameFolder folder;
    folder.Write("ptimes.vl!", "old");
    chmod(folder.Path().c_str(), 0555);
    const int error = platform::ReplaceFile("ptimes.vl!", "new");
    chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(folder.Read("ptimes.vl!"), "old");
}

TEST_F(SafeFileTest, ReadingTellsAMissingFileFromAnUnreadableOne) {
    GameFolder folder;
    std::string bytes = "left over";
    EXPECT_EQ(platform::ReadWholeFile("ptimes.vl!", bytes), ENOENT);
    EXPECT_TRUE(bytes.empty());
    std::filesystem::create_directory("ptimes.vl!");
    EXPECT_EQ(platform::ReadWholeFile("ptimes.vl!", bytes), EISDIR);
}

TEST_F(SafeFileTest, CreatingLeavesAFileAloneAndRemovingSaysWhatHappened) {
    GameFolder folder;
    EXPECT_EQ(platform::CreateFileIfMissing("standard.vlf"), 0);
    EXPECT_EQ(folder.Read("standard.vlf"), "");
    folder.Write("standard.vlf", "font");
    EXPECT_EQ(platform::CreateFileIfMissing("standard.vlf"), 0);
    EXPECT_EQ(folder.Read("standard.vlf"), "font");
    EXPECT_EQ(platform::RemoveFile("standard.vlf"), 0);
    EXPECT_FALSE(folder.Exists("standard.vlf"));
    EXPECT_EQ(platform::RemoveFile("standard.vlf"), ENOENT);
    // A folder by that name is not a file to remove.
    std::filesystem::create_directory("standard.vlf");
    EXPECT_EQ(platform::RemoveFile("standard.vlf"), EISDIR);
    EXPECT_TRUE(folder.Exists("standard.vlf"));
}

}  // namespace
