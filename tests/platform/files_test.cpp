// The atomic rewrite: whatever fails part-way, the old file stays whole.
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

// The faults a disk can hand back, one write call at a time.
int writeCalls = 0;
int failAtCall = 0;
int failWith = 0;
bool shortWrites = false;

ssize_t FaultyWrite(int fd, const void* buffer, size_t count) {
    ++writeCalls;
    if (writeCalls == failAtCall) {
        errno = failWith;
        return failWith == 0 ? 0 : -1;
    }
    // Short writes: a third of what was asked (at least one byte).
    const size_t n = shortWrites ? std::max<size_t>(1, count / 3) : count;
    return ::write(fd, buffer, n);
}

int FailingFsync(int) {
    errno = EIO;
    return -1;
}

int FailingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}

struct WriteFault {
    const char* name;
    int failAtCall;  // which write call fails
    int error;       // 0: the call writes nothing
    bool shortWrites;
};

void PrintTo(const WriteFault& f, std::ostream* out) { *out << f.name; }

class WriteFaultTest : public SafeFileTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, OldFileSurvivesAWriteThatFailsPartWay) {
    GameFolder folder;
    const std::string old(400, 'o');
    folder.Write("ptimes.vl!", old);
    const WriteFault& fault = GetParam();
    writeCalls = 0;
    failAtCall = fault.failAtCall;
    failWith = fault.error;
    shortWrites = fault.shortWrites;
    fileCalls.write = FaultyWrite;

    const int error = platform::ReplaceFile("ptimes.vl!", std::string(1000, 'n'));

    EXPECT_EQ(error, fault.error == 0 ? ENOSPC : fault.error);
    EXPECT_EQ(writeCalls, fault.failAtCall);
    EXPECT_EQ(folder.Read("ptimes.vl!"), old);
    EXPECT_FALSE(folder.Exists("ptimes.vl!.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest,
                         ::testing::Values(WriteFault{"DiskFullAtOnce", 1, ENOSPC, false},
                                           WriteFault{"DiskFullAfterAShortWrite", 2, ENOSPC, true},
                                           WriteFault{"InputOutputError", 3, EIO, true},
                                           WriteFault{"WriteOfNothing", 2, 0, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SafeFileTest, ShortWritesAreCarriedOnToTheEnd) {
    GameFolder folder;
    folder.Write("ptimes.vl!", "old");
    writeCalls = 0;
    failAtCall = 0;
    shortWrites = true;
    fileCalls.write = FaultyWrite;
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

}  // namespace
