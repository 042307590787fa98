/*
 * Checks that a table, which is a data file plus its index, is replaced as one unit even when a
 * rename fails or the process is killed. WriteGeneration fills a pair with records that carry a
 * generation number, ReplaceTablePair moves the scratch pair over the target, and GenerationOf
 * reads back which generation the target holds. Opening a table also completes a swap that was
 * left half done, so GenerationOf is part of the recovery and not a mere reader. Failures are
 * forced by a hook on file operations, which has to be cleared before the results are read.
 */
#include "marketdb/tables/table_swap.h"

#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "marketdb/tables/table.h"
#include "platform/file.h"
#include "support/child_process.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using platform::OpenMode;

const std::vector<FLDINFO> kFields{{"generation", FieldType::Int32, 4}, {"serial", FieldType::Int32, 4}};

// Generations differ in size, so that a data file of one and an index of another cannot pass for a table.
int RecordsOf(int generation) {
    // Generations 0 to 4 have 1, 7, 13, 19 and 25 records, and 5 starts again at 1. Neighbours
    // differ, and a swap puts one generation in place of the one before.
    return 1 + (generation % 5) * 6;
}

bool WriteGeneration(const platform::Path& data, int generation) {
    DBASE table(data.string(), OpenMode::Create);
    // The index is made before any record is added, so each DbAdd has to keep both files in step.
    if (table.isBad() || table.MakeRecord(kFields) != 1 || table.MakeIndex({"serial", true, {1}}) != 1) return false;
    for (int serial = 0; serial < RecordsOf(generation); ++serial) {
        if (!table.SetInteger(0, generation) || !table.SetInteger(1, serial) || !table.DbAdd()) return false;
    }
    return !table.isBad();
}

// The generation of a whole table, or nothing when its two files do not belong together.
std::optional<int> GenerationOf(const platform::Path& data) {
    DBASE table(data.string(), OpenMode::Read);
    // Walking by the index is what ties the two files together. With the data of generation 2 and
    // the index of generation 1, the walk ends after 7 records where 13 are due, and the result is
    // nothing.
    const int tag = table.OpenIndex("serial");
    if (table.isBad() || tag < 0) return std::nullopt;
    std::optional<int> generation;
    int walked = 0;
    for (bool more = table.DbFirst(tag); more; more = table.DbNext(tag), ++walked) {
        // Serials were written from 0 without gaps, so each must equal the number of records
        // walked so far.
        if (table.GetInteger(1) != walked) return std::nullopt;
        if (generation && table.GetInteger(0) != *generation) return std::nullopt;
        generation = table.GetInteger(0);
    }
    if (table.isBad() || !generation || walked != RecordsOf(*generation) || table.GetNumRecords() != walked) {
        return std::nullopt;
    }
    return generation;
}

class TableSwap : public testing::Test {
protected:
    test::TestHome home_;
    // Both pairs lie in one directory, so the swap is a matter of renames and copies no data.
    TablePair target_ = TablePair::OfData(home_.Outside() / "master.vdf");
    TablePair scratch_ = TablePair::OfData(home_.Outside() / "master-new.vdf");
};

TEST_F(TableSwap, TheNewPairTakesTheNamesAndTheScratchNamesAreGone) {
    ASSERT_TRUE(WriteGeneration(target_.data, 1));
    ASSERT_TRUE(WriteGeneration(scratch_.data, 2));
    ASSERT_TRUE(ReplaceTablePair(scratch_, target_));
    EXPECT_EQ(GenerationOf(target_.data), 2);
    EXPECT_FALSE(platform::QOR_Access(scratch_.data));
    EXPECT_FALSE(platform::QOR_Access(scratch_.index));
    EXPECT_FALSE(platform::QOR_Access(home_.Outside() / "master.ndx-swap"));
}

TEST_F(TableSwap, ANoteThatCannotBeWrittenLeavesTheOldPair) {
    ASSERT_TRUE(WriteGeneration(target_.data, 1));
    ASSERT_TRUE(WriteGeneration(scratch_.data, 2));
    // The hook returns the error to report, or 0 to let the operation run. The note is put in
    // place by a rename before either table file moves, so a failure here must leave both pairs
    // whole.
    platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path& path) {
        return operation == platform::FileOperation::Rename &&
                       path.filename().string().find("master.ndx-swap") != std::string::npos
                   ? EIO
                   : 0;
    });
    EXPECT_FALSE(ReplaceTablePair(scratch_, target_));
    platform::SetFileFaultHook({});
    EXPECT_EQ(GenerationOf(target_.data), 1);
    EXPECT_EQ(GenerationOf(scratch_.data), 2);
}

TEST_F(TableSwap, TheNextOpenFinishesARenameThatFailedHalfWay) {
    ASSERT_TRUE(WriteGeneration(target_.data, 1));
    ASSERT_TRUE(WriteGeneration(scratch_.data, 2));
    // The index keeps failing to move: the data file is new, the index old, until an open finishes the swap.
    platform::SetFileFaultHook([this](platform::FileOperation operation, const platform::Path& path) {
        return operation == platform::FileOperation::Rename && path == scratch_.index ? EIO : 0;
    });
    // Success is reported although the index has not moved: the note is in place, and the next
    // open can complete the swap from it.
    EXPECT_TRUE(ReplaceTablePair(scratch_, target_));
    EXPECT_TRUE(platform::QOR_Access(scratch_.index));
    platform::SetFileFaultHook({});
    // Without that completion, 13 records would meet an index of 7 and the result would be
    // nothing.
    EXPECT_EQ(GenerationOf(target_.data), 2);
    EXPECT_FALSE(platform::QOR_Access(scratch_.index));
}

TEST_F(TableSwap, KilledAtAnyMomentTheTableIsTheOldPairOrTheNew) {
    ASSERT_TRUE(WriteGeneration(target_.data, 0));
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> microseconds(0, 150'000);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 30; ++round) {
        const int from = last + 1;
        // The child writes and swaps one generation after another until it is killed, starting
        // above the last one seen. The exit code 1 is not looked at; a child that fails early
        // shows up only as a lack of progress.
        test::ChildProcess child([&] {
            // Renames take a while here, so that kills land between the two of a replacement as well.
            platform::SetFileFaultHook([](platform::FileOperation operation, const platform::Path&) {
                if (operation == platform::FileOperation::Rename) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                }
                return 0;
            });
            for (int generation = from;; ++generation) {
                if (!WriteGeneration(scratch_.data, generation) || !ReplaceTablePair(scratch_, target_)) return 1;
            }
        });
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        child.Kill();
        // The child is dead by now, so no writer interferes. This open completes whatever swap it
        // left behind, and the next child starts from a whole table.
        const std::optional<int> generation = GenerationOf(target_.data);
        ASSERT_TRUE(generation.has_value()) << "round " << round << ": the two files belong to different tables";
        // A kill may cost the newest generation but must not bring back one older than what was
        // already seen.
        ASSERT_GE(*generation, last) << "round " << round;
        if (*generation > last) ++advanced;
        last = *generation;
    }
    // The kills fell both between replacements and within them often enough for the table to move on.
    EXPECT_GT(advanced, 5);
}

}  // namespace
}  // namespace tickvane::marketdb
