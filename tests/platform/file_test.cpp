/*
 * Tests the file layer on real files: opening, reading and writing at offsets, locks, appends,
 * whole-file replacement and error reporting. Failures that are hard to provoke come from a fault
 * hook that returns an error number for a chosen operation, or 0 to let it through. Locks within
 * one process may nest, so tests of waiting start a child process as the other program and judge
 * it by its exit code. Errors go to the log, or to a message box once asking is switched on.
 */
#include "platform/file.h"

#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "platform/directory.h"
#include "platform/errors.h"
#include "platform/replacement_file.h"
#include "platform/system.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::platform {
namespace {

using test::ReadFile;
using test::WriteFile;

// Reads by the size the file reports and cuts the text to what really arrived. A failed read gives
// "(failed)", so it cannot pass for an empty file.
std::string ReadAll(File& file) {
    std::string text(static_cast<std::size_t>(file.Size().value_or(0)), '\0');
    const auto count = QOR_Read(file, 0, std::as_writable_bytes(std::span(text)));
    return count ? text.substr(0, *count) : "(failed)";
}

class Files : public testing::Test {
protected:
    // The hook outlives a single test, so a fault left set would hit the following ones. This body
    // runs before the members are destroyed, so the home is cleared up without faults as well.
    ~Files() override { SetFileFaultHook({}); }

    test::TestHome home_;
    // Built from home_ and so declared after it. The directory starts out empty, which lets tests
    // count what a call leaves there.
    Path path_ = home_.Outside() / "prices.dta";
};

TEST(NetworkDrive, LocalAndMissingDirectoriesAreNot) {
    test::TestHome home;
    EXPECT_FALSE(IsNetworkDrive(home.GetPath()));
    // A path that cannot be examined is not taken for a network drive.
    EXPECT_FALSE(IsNetworkDrive(home / "missing"));
}

TEST_F(Files, ReadsAndWritesAtOffsets) {
    File file = QOR_Open(path_, OpenMode::Create);
    ASSERT_TRUE(file);
    // The tail is written first, leaving a gap of four bytes that the second write fills, for
    // eight in all.
    ASSERT_TRUE(QOR_Write(file, 4, AsBytes("tail")));
    ASSERT_TRUE(QOR_Write(file, 0, AsBytes("head")));
    EXPECT_EQ(file.Size(), 8);
    // Larger than what is left: from offset 2 of 8 bytes only 6 can come.
    std::array<std::byte, 16> buffer{};
    EXPECT_EQ(QOR_Read(file, 2, buffer), 6u);  // short only at the end
    EXPECT_EQ(AsText(std::span(buffer).first(6)), "adtail");
    ASSERT_TRUE(QOR_ChangeSize(file, 2));
    EXPECT_EQ(ReadAll(file), "he");
    EXPECT_TRUE(QOR_Close(file));
    EXPECT_FALSE(file.IsOpen());
}

// Create never opens or empties a file that is there. Unlike a missing file, this goes to the log,
// with path and reason.
TEST_F(Files, CreatingAnExistingFileFailsAndLeavesIt) {
    WriteFile(path_, "kept");
    EXPECT_FALSE(QOR_Open(path_, OpenMode::Create));
    EXPECT_EQ(ReadFile(path_), "kept");
    EXPECT_NE(home_.Log().find(path_.string() + ": File exists"), std::string::npos) << home_.Log();
}

TEST_F(Files, AReadOnlyFileOpensForReading) {
    WriteFile(path_, "data");
    ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
    File file = QOR_Open(path_, OpenMode::Read);
    ASSERT_TRUE(file);
    // The mode asked for decides here: a file opened for reading refuses writes through its
    // handle.
    EXPECT_FALSE(file.IsWritable());
    EXPECT_EQ(ReadAll(file), "data");
    EXPECT_FALSE(QOR_Write(file, 0, AsBytes("x")));
    EXPECT_EQ(ReadFile(path_), "data");
    EXPECT_TRUE(QOR_GetFileAttr(path_)->isReadOnly);
}

// Callers may simply try a file that could be absent. They get an empty answer, and the log stays
// empty, so it is not filled with harmless misses.
TEST_F(Files, AMissingFileIsAnAnswerNotAnError) {
    EXPECT_FALSE(QOR_Access(path_));
    EXPECT_EQ(QOR_GetFileAttr(path_), std::nullopt);
    EXPECT_EQ(ReadWholeFile(path_), std::nullopt);
    EXPECT_FALSE(QOR_Open(path_, OpenMode::ReadWrite));
    EXPECT_EQ(home_.Log(), "");
}

TEST_F(Files, FailuresGoToTheLogWhileNobodyIsAsked) {
    WriteFile(path_, "data");
    File file = QOR_Open(path_, OpenMode::ReadWrite);
    SetFileFaultHook([](FileOperation operation, const Path&) { return operation == FileOperation::Read ? EIO : 0; });
    std::array<std::byte, 4> buffer{};
    // A failed read is nullopt, not a count of zero, which would look like the end of the file.
    EXPECT_EQ(QOR_Read(file, 0, buffer), std::nullopt);
    EXPECT_EQ(home_.Log(), "FILE READ: Input/output error\n");
}

TEST_F(Files, APersonCanHaveAFailedCallRepeated) {
    WriteFile(path_, "data");
    File file = QOR_Open(path_, OpenMode::ReadWrite);
    int failures = 1;
    SetFileFaultHook([&](FileOperation operation, const Path&) {
        // The operation is tested first, so other calls do not use up the counter. The first write
        // sees 1 and fails with ENOSPC; the repeated one sees 0 and goes through.
        return operation == FileOperation::Write && failures-- > 0 ? ENOSPC : 0;
    });
    std::vector<std::string> boxes;
    SetMessageBoxHook([&](BoxStyle style, std::string_view caption, std::string_view text) {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
        return style == BoxStyle::RetryCancel ? Answer::Retry : Answer::Ok;
    });
    // True switches on asking the user. The call returns the state before it, which is put back
    // below.
    const bool earlier = QOR_SetAutoLibErrors(true);
    EXPECT_TRUE(QOR_Write(file, 0, AsBytes("DATA")));
    QOR_SetAutoLibErrors(earlier);
    // The hook refers to a local vector and the fixture does not clear it, so it has to go before
    // the test ends.
    SetMessageBoxHook({});
    // One box means one failure and one repeat, after which the write reports success.
    EXPECT_EQ(boxes, std::vector<std::string>{"FILE WRITE: No space left on device"});
    EXPECT_EQ(ReadFile(path_), "DATA");
}

// The setter is also the only probe used here: it returns the old state, so setting the value
// already expected reads it without changing it.
TEST_F(Files, QuietErrorsRestoreTheEarlierState) {
    EXPECT_FALSE(QOR_SetAutoLibErrors(true));
    {
        const QuietLibErrors quiet;
        EXPECT_FALSE(QOR_SetAutoLibErrors(false));
        { const QuietLibErrors nested; }
        // Still off: the end of the nested object restores the state it found, not the one from
        // before the outer object.
        EXPECT_FALSE(QOR_SetAutoLibErrors(false));
    }
    // Back to on after the block. This call also switches it off again for the tests that follow.
    EXPECT_TRUE(QOR_SetAutoLibErrors(false));
}

// The underscore goes before the extension and exists only on disk. Callers use the plain name
// throughout, and open, access, rename, delete and listing all translate it.
TEST_F(Files, DeviceNamesLieOnDiskWithAnUnderscore) {
    const Path directory = home_.Outside();
    for (const std::string_view name : {"CON.dta", "prn.idd", "LPT1"}) {
        File file = QOR_Open(directory / name, OpenMode::Create);
        ASSERT_TRUE(file) << name;
        EXPECT_TRUE(QOR_Access(directory / name));
    }
    // An ordinary name that happens to end in an underscore. The listing must not strip it, since
    // ABC is no device name.
    WriteFile(directory / "ABC_.dta", "");
    EXPECT_TRUE(std::filesystem::exists(directory / "CON_.dta"));
    EXPECT_TRUE(std::filesystem::exists(directory / "prn_.idd"));
    EXPECT_EQ(FindFiles(directory, "*.*"), (std::vector<std::string>{"ABC_.dta", "CON.dta", "LPT1", "prn.idd"}));
    EXPECT_TRUE(QOR_Rename(directory / "CON.dta", directory / "AUX.dta"));
    EXPECT_TRUE(std::filesystem::exists(directory / "AUX_.dta"));
    EXPECT_TRUE(QOR_Delete(directory / "AUX.dta"));
    EXPECT_FALSE(std::filesystem::exists(directory / "AUX_.dta"));
}

TEST_F(Files, AWholeFileLockKeepsOtherProgramsWaiting) {
    WriteFile(path_, "old!");
    File file = QOR_Open(path_, OpenMode::ReadWrite);
    // Held through a pointer so that it can be released in the middle of the test.
    auto locked = std::make_unique<FileLock>(file, LockKind::Exclusive);
    ASSERT_TRUE(*locked);
    {
        // A second lock in the same process is granted at once. Its end must not give up the outer
        // lock, which the waiting reader below proves.
        const FileLock nested(file, LockKind::Shared);
        EXPECT_TRUE(nested);
    }
    // The reader takes no lock itself, so it is QOR_Read that waits. It exits with 0 only if it
    // sees the text written before the release.
    test::ChildProcess reader([this] {
        File theirs = QOR_Open(path_, OpenMode::Read);
        std::array<std::byte, 4> buffer{};
        return QOR_Read(theirs, 0, buffer) == 4u && AsText(buffer) == "new!" ? 0 : 1;
    });
    // Gives the child time to reach its read; without it, a child still starting up would also
    // count as running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(QOR_Write(file, 0, AsBytes("new!")));
    EXPECT_TRUE(reader.IsRunning());
    locked.reset();
    EXPECT_EQ(reader.Wait(), 0);
}

TEST_F(Files, AWriteUnderASharedLockWaitsForOtherReaders) {
    WriteFile(path_, "old!");
    const Path reading = home_.Outside() / "reading";
    const Path done = home_.Outside() / "done";
    test::ChildProcess reader([&] {
        File theirs = QOR_Open(path_, OpenMode::Read);
        const FileLock shared(theirs, LockKind::Shared);
        // Tells the other process that the shared lock is taken.
        WriteFile(reading, "");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Written while the lock is still held. If the file exists after the parent's write, that
        // write waited for the reader.
        WriteFile(done, "");
        return shared ? 0 : 1;
    });
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(reading); }));
    File file = QOR_Open(path_, OpenMode::ReadWrite);
    const FileLock shared(file, LockKind::Shared);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(QOR_Write(file, 0, AsBytes("new!")));
    EXPECT_TRUE(std::filesystem::exists(done));
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_EQ(ReadAll(file), "new!");
}

TEST_F(Files, AppendedLinesOfTwoProgramsNeverMix) {
    constexpr int kLines = 300;
    const std::string line(200, 'x');
    auto appender = [&](char mark) {
        // The mark is copied because it is a parameter of the outer lambda, which has returned by
        // the time the child runs this one.
        return [&, mark] {
            for (int i = 0; i < kLines; ++i) {
                if (!AppendToFile(path_, std::string(1, mark) + line + "\n")) return 1;
            }
            return 0;
        };
    };
    test::ChildProcess first(appender('a'));
    test::ChildProcess second(appender('b'));
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(second.Wait(), 0);
    const std::string text = ReadFile(path_);
    int lines = 0;
    for (std::size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
        const std::string_view one = std::string_view(text).substr(start, text.find('\n', start) - start);
        // Without its mark each line must be exactly 200 times x; a piece of another line or a
        // lost newline would show.
        ASSERT_EQ(one.substr(1), line);
        ++lines;
    }
    // 600 lines, so none was overwritten by the other program either.
    EXPECT_EQ(lines, 2 * kLines);
}

// The appender waits for a lock on a file that is then renamed away. Once let in, it must notice
// this and append to the file now under that name, or its line would vanish with the old one.
TEST_F(Files, AnAppendWaitsForAProgramThatReplacesTheFile) {
    WriteFile(path_, "seen\n");
    File file = QOR_Open(path_, OpenMode::ReadWrite);
    auto locked = std::make_unique<FileLock>(file, LockKind::Exclusive);
    ASSERT_TRUE(*locked);
    test::ChildProcess appender([this] { return AppendToFile(path_, "late\n") ? 0 : 1; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(appender.IsRunning());
    // What an eraser does: write what is kept beside the file and rename it over, all under the lock.
    const Path beside = home_.Outside() / "beside";
    WriteFile(beside, "");
    ASSERT_TRUE(QOR_Rename(beside, path_));
    locked.reset();
    EXPECT_EQ(appender.Wait(), 0);
    EXPECT_EQ(ReadFile(path_), "late\n");
}

TEST_F(Files, AReplacementIsAllOrNothing) {
    WriteFile(path_, "old");
    // An unusual mode, so that a kept mode can be told from a default one.
    ASSERT_EQ(chmod(path_.c_str(), 0604), 0);
    {
        // Never committed, so the end of the block discards what was appended.
        ReplacementFile abandoned(path_);
        abandoned.Append("never seen");
    }
    EXPECT_EQ(ReadFile(path_), "old");

    // The failure comes at the sync, before the new text takes the place of the old, so the old
    // file survives.
    SetFileFaultHook([](FileOperation operation, const Path&) { return operation == FileOperation::Sync ? EIO : 0; });
    EXPECT_FALSE(ReplaceFile(path_, "lost"));
    EXPECT_EQ(ReadFile(path_), "old");
    SetFileFaultHook({});

    ASSERT_TRUE(ReplaceFile(path_, "new"));
    EXPECT_EQ(ReadFile(path_), "new");
    struct stat status {};
    ASSERT_EQ(stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);

    {
        ReplacementFile second(path_);
        second.Append("second");
        // This commit gives way to an existing file instead of replacing it.
        EXPECT_FALSE(second.CommitIfAbsent());
    }
    EXPECT_EQ(ReadFile(path_), "new");
    EXPECT_EQ(FindFiles(home_.Outside(), "*"), std::vector<std::string>{"prices.dta"});
    // Counts raw directory entries too, in case a leftover file is one that FindFiles does not
    // list.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_.Outside()), {}), 1);
}

// The directory is missing, so no file can be made beside the target. The message must still name
// the path the caller gave.
TEST_F(Files, AFailedReplacementNamesTheFileAskedFor) {
    const Path target = home_.Outside() / "missing" / "saved.txt";
    std::vector<std::string> boxes;
    SetMessageBoxHook([&](BoxStyle, std::string_view caption, std::string_view text) {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
        // Cancel ends each call after one box; Retry would only meet the same error again.
        return Answer::Cancel;
    });
    const bool earlier = QOR_SetAutoLibErrors(true);
    EXPECT_FALSE(ReplaceFile(target, "text"));
    EXPECT_FALSE(CreatePrivateFile(target, "secret"));
    QOR_SetAutoLibErrors(earlier);
    SetMessageBoxHook({});
    const std::string box = target.string() + ": No such file or directory";
    EXPECT_EQ(boxes, (std::vector<std::string>{box, box}));
}

// The open handle keeps the old contents after the replacement. A program that holds a file open
// can ask IsStillLinked to learn that it must open it again.
TEST_F(Files, AnOpenFileKnowsWhenItWasReplaced) {
    WriteFile(path_, "old");
    File file = QOR_Open(path_, OpenMode::Read);
    EXPECT_TRUE(file.IsStillLinked());
    ASSERT_TRUE(ReplaceFile(path_, "new", Durability::Cached));
    EXPECT_FALSE(file.IsStillLinked());
    EXPECT_EQ(ReadAll(file), "old");
}

TEST_F(Files, ScratchFilesLeaveNothingBehind) {
    File scratch = OpenScratchFile(home_.Outside());
    ASSERT_TRUE(scratch);
    ASSERT_TRUE(QOR_Write(scratch, 0, AsBytes("scratch")));
    EXPECT_EQ(ReadAll(scratch), "scratch");
    // Counted while the scratch file is still open, so it has no directory entry even during use.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_.Outside()), {}), 0);
}

}  // namespace
}  // namespace tickvane::platform
