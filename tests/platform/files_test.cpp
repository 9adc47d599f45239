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
    void TearDown() override { fileCalls = platform::SystemFileCalls(); }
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
    GameFolder folder;
    folder.Write("ptimes.vl!", "old");
    EXPECT_TRUE(testing_support::AsOrdinaryUser(folder.Path(), [&folder] {
        chmod(folder.Path().c_str(), 0555);
        const int error = platform::ReplaceFile("ptimes.vl!", "new");
        chmod(folder.Path().c_str(), 0755);
        return error == EACCES;
    }));
    EXPECT_EQ(folder.Read("ptimes.vl!"), "old");
}

TEST_F(SafeFileTest, ReadingTellsAMissingFileFromAnUnreadableOne) {
    GameFolder folder;
    std::string bytes = "left over";
    EXPECT_EQ(platform::ReadWholeFile("ptimes.vl!", bytes, 400), ENOENT);
    EXPECT_TRUE(bytes.empty());
    std::filesystem::create_directory("ptimes.vl!");
    EXPECT_EQ(platform::ReadWholeFile("ptimes.vl!", bytes, 400), EISDIR);
}

TEST_F(SafeFileTest, CreatingLeavesAFileAlone) {
    GameFolder folder;
    EXPECT_EQ(platform::CreateFileIfMissing("ptimes.vl!"), 0);
    EXPECT_EQ(folder.Read("ptimes.vl!"), "");
    folder.Write("ptimes.vl!", "times");
    EXPECT_EQ(platform::CreateFileIfMissing("ptimes.vl!"), 0);
    EXPECT_EQ(folder.Read("ptimes.vl!"), "times");
    // A FIFO by that name is not waited on.
    std::filesystem::remove("ptimes.vl!");
    ASSERT_EQ(mkfifo("ptimes.vl!", 0666), 0);
    EXPECT_EQ(platform::CreateFileIfMissing("ptimes.vl!"), ENXIO);
}

}  // namespace
