// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic rewrite: short writes carried on, a failed flush or rename leaving the old file,
// the errors reported (every call failing in turn is the writers' fault test, tests/soak).
#include "platform/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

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

// What the game's machine may hold in place of a file: each read ends at once, without a byte
// beyond the bound, and says what is wrong.
TEST_F(SafeFileTest, OnlyPlainFilesWithinTheBoundAreRead) {
    GameFolder folder;
    folder.Write("elsewhere.bin", "the times");
    struct Case {
        const char* name;
        std::function<void()> make;
        int error;
        std::string bytes;
    };
    const Case cases[] = {
        {"a FIFO", [] { mkfifo("ptimes.vl!", 0666); }, platform::kNotAPlainFile, ""},
        {"a link to an endless device",
         [] { std::filesystem::create_symlink("/dev/zero", "ptimes.vl!"); },
         platform::kNotAPlainFile, ""},
        {"a huge sparse file",
         [] {
             std::ofstream("ptimes.vl!").put('x');
             (void)!truncate("ptimes.vl!", 2L << 30);
         },
         platform::kTooLarge, ""},
        {"one byte over the bound", [] { std::ofstream("ptimes.vl!") << std::string(401, 'x'); },
         platform::kTooLarge, ""},
        {"a folder", [] { std::filesystem::create_directory("ptimes.vl!"); }, EISDIR, ""},
        {"a link to a file elsewhere",
         [] { std::filesystem::create_symlink("elsewhere.bin", "ptimes.vl!"); }, 0, "the times"},
        {"exactly the bound", [] { std::ofstream("ptimes.vl!") << std::string(400, 'x'); }, 0,
         std::string(400, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("ptimes.vl!");
        c.make();
        std::string bytes = "left over";
        EXPECT_EQ(platform::ReadWholeFile("ptimes.vl!", bytes, 400), c.error)
            << platform::FileProblemText(c.error);
        EXPECT_EQ(bytes, c.bytes);
    }
    // A file its reader may not read, as a player who is not the super-user.
    std::filesystem::remove_all("ptimes.vl!");
    folder.Write("ptimes.vl!", "times");
    chmod("ptimes.vl!", 0);
    EXPECT_TRUE(testing_support::AsOrdinaryUser(folder.Path(), [] {
        std::string bytes;
        return platform::ReadWholeFile("ptimes.vl!", bytes, 400) == EACCES && bytes.empty();
    }));
    EXPECT_EQ(platform::FileProblemText(EACCES), "permission denied");
}

// The rewrite keeps the player's link and writes exactly the new content, whatever stands in
// the temporary file's place.
TEST_F(SafeFileTest, ARewriteFollowsTheLinkAndStepsAroundABlockedTemporaryName) {
    GameFolder folder;
    std::filesystem::create_directory("mine");
    folder.Write("mine/times.bin", "old times");
    std::filesystem::create_symlink("mine/times.bin", "ptimes.vl!");
    EXPECT_EQ(platform::ReplaceFile("ptimes.vl!", "new"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink("ptimes.vl!"));
    EXPECT_EQ(folder.Read("mine/times.bin"), "new");
    EXPECT_FALSE(folder.Exists("mine/times.bin.tmp"));
    EXPECT_FALSE(folder.Exists("ptimes.vl!.tmp"));

    // A huge file comes back as exactly the record.
    ASSERT_EQ(truncate("mine/times.bin", 2L << 30), 0);
    EXPECT_EQ(platform::ReplaceFile("ptimes.vl!", "record"), 0);
    EXPECT_EQ(std::filesystem::file_size("mine/times.bin"), 6u);

    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a stale temporary file", [] { std::ofstream("piecedat.vl!.tmp") << "stale and long"; }},
        {"a folder", [] { std::filesystem::create_directory("piecedat.vl!.tmp"); }},
        {"a FIFO", [] { mkfifo("piecedat.vl!.tmp", 0666); }},
        {"a link to another file",
         [] { std::filesystem::create_symlink("mine/times.bin", "piecedat.vl!.tmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("piecedat.vl!", "old slots");
        c.make();
        EXPECT_EQ(platform::ReplaceFile("piecedat.vl!", "new slots"), 0);
        EXPECT_EQ(folder.Read("piecedat.vl!"), "new slots");
        EXPECT_EQ(folder.Read("mine/times.bin"), "record");
        std::filesystem::remove_all("piecedat.vl!.tmp");
    }
    // What is not a plain file is never replaced by one.
    std::filesystem::remove("piecedat.vl!");
    ASSERT_EQ(mkfifo("piecedat.vl!", 0666), 0);
    EXPECT_EQ(platform::ReplaceFile("piecedat.vl!", "new slots"), platform::kNotAPlainFile);
    EXPECT_EQ(std::filesystem::status("piecedat.vl!").type(), std::filesystem::file_type::fifo);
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
