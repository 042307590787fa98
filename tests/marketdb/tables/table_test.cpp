/*
 * Drives DBASE through its public calls and checks what it leaves behind: the raw bytes of the
 * data file and the index file, the order in which walks return the records, and the log. The
 * fixture makes a table with one index on the name. The tests change it, and many then close it
 * and read the files or open a second DBASE on the same path. Damage is made by writing altered
 * bytes over a closed pair, or a journal beside it, and opening the table again. The last tests
 * hold grouped and bulk changes to the same bytes as single ones.
 */
#include "marketdb/tables/table.h"

#include <random>

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "support/market/index_file_checker.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using platform::OpenMode;
using tickvane::test::ReadFile;

// Tests name the fields by position: 0, 1 and 2. The sizes add up to a record of 19 bytes, with no
// padding between fields. The string's size counts its zero byte, so a name has room for eight
// characters.
const std::vector<FLDINFO> kFields{
    {"name", FieldType::String, 9},
    {"count", FieldType::Int16, 2},
    {"price", FieldType::Double, 8},
};

// Each test gets its own home and therefore its own pair of files. The table is opened by the data
// file's path alone; indexPath_ is there for the tests that read, replace or remove the index file
// themselves.
class Table : public testing::Test {
protected:
    tickvane::test::TestHome home_;
    platform::Path dataPath_ = home_.Outside() / "stock.vdf";
    platform::Path indexPath_ = home_.Outside() / "stock.ndx";

    // The 1 returned by MakeRecord and MakeIndex means success and is no tag number: a second
    // index returns 1 as well, though its tag is 2. Pass false where a test stores the same name
    // more than once. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::unique_ptr<DBASE> MakeTable(bool uniqueNames = true) {
        auto table = std::make_unique<DBASE>(dataPath_.string(), OpenMode::Create);
        EXPECT_FALSE(table->isBad());
        EXPECT_EQ(table->MakeRecord(kFields), 1);
        EXPECT_EQ(table->MakeIndex({"name", uniqueNames, {0}}), 1);
        return table;
    }

    // A refused field ends the chain before DbAdd, so nothing is stored then. A false from DbAdd
    // itself is different: when a unique index refuses the key, the record is in the table all the
    // same.
    static bool Add(DBASE& table, std::string_view name, int count) {
        return table.SetText(0, name) && table.SetInteger(1, count) && table.DbAdd();
    }

    // Tag 0 walks the records by number, 1 and up walk an index in key order. The walk moves the
    // table's current record and runs off its end, so a caller must search or locate again before
    // it reads or changes a record.
    static std::vector<std::string> Names(DBASE& table, int tag) {
        std::vector<std::string> names;
        for (bool more = table.DbFirst(tag); more; more = table.DbNext(tag)) names.push_back(table.GetText(0));
        return names;
    }
};

// A journal record as a crash leaves it: kind, file (0 the index, 1 the data file), offset or size, length, the
// saved bytes and the FNV-1a sum of all before it.
std::string JournalRecord(char kind, std::uint8_t file, std::int64_t offset, std::string_view bytes) {
    std::string record(1, kind);
    record += static_cast<char>(file);
    // Numbers go out lowest byte first. The cast to unsigned turns -4 into FC followed by seven FF
    // bytes.
    for (int i = 0; i < 8; ++i) record += static_cast<char>(static_cast<std::uint64_t>(offset) >> (8 * i));
    for (int i = 0; i < 4; ++i) record += static_cast<char>(bytes.size() >> (8 * i));
    record += bytes;
    std::uint32_t hash = 2166136261U;
    // Without the cast a char above 7F could be negative and would flip the upper bits of the hash
    // too. The sum is correct in every case below, so a journal is refused for its range and not
    // for a bad sum.
    for (const char c : record) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
    for (int i = 0; i < 4; ++i) record += static_cast<char>(hash >> (8 * i));
    return record;
}

// An undo record is believed only within what its file held before the change; one that reaches past it is
// damage, named, and neither a reader nor a writer undoes or extends anything.
TEST_F(Table, AJournalThatReachesPastItsFilesIsDamageAndUndoesNothing) {
    {
        // The inner block closes the table, so the sizes below are those of finished files.
        auto table = MakeTable();
        ASSERT_TRUE(Add(*table, "IBM", 1));
    }
    const auto indexSize = static_cast<std::int64_t>(ReadFile(indexPath_).size());
    const auto dataSize = static_cast<std::int64_t>(ReadFile(dataPath_).size());
    constexpr std::int64_t kTebibyte = std::int64_t{1} << 40;
    // An S record gives the size a file had, an R record gives bytes to put back. In the third
    // case the saved size is indexSize - 512, and the R record starts 508 bytes beyond it. The
    // fourth has no S record and starts exactly where the data file ends.
    const struct {
        const char* name;
        std::string journal;
    } cases[] = {
        {"index grown to 1 TiB", JournalRecord('S', 0, kTebibyte, "")},
        {"data file grown", JournalRecord('S', 1, dataSize + 512, "")},
        {"range past the saved size",
         JournalRecord('S', 0, indexSize - 512, "") + JournalRecord('R', 0, indexSize - 4, "abcdefgh")},
        {"range past the end", JournalRecord('R', 1, dataSize, "abcd")},
        {"negative offset", JournalRecord('R', 0, -4, "abcd")},
    };
    // The suffix is added with += because /= would make it a name inside a directory: the result
    // is stock.ndx-journal.
    platform::Path journal = indexPath_;
    journal += "-journal";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tickvane::test::WriteFile(journal, c.journal);
        // Taken once the journal is in place and before any open, so that the comparison shows
        // whether either mode changed something.
        const auto before = tickvane::test::StoredFiles(home_.Outside());
        for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
            DBASE table(dataPath_.string(), mode);
            // The refusal may show at the opening or only when the record count is read; a
            // negative count stands for failure.
            EXPECT_TRUE(table.isBad() || table.GetNumRecords() < 0);
        }
        EXPECT_EQ(tickvane::test::StoredFiles(home_.Outside()), before);
        EXPECT_NE(home_.Log().find("The journal " + journal.string() + " is damaged"), std::string::npos)
            << home_.Log();
    }
}

TEST_F(Table, NewTableIsAHeaderAndTheRecordDirectory) {
    { DBASE table(dataPath_.string(), OpenMode::Create); }
    const std::string data = ReadFile(dataPath_);
    ASSERT_EQ(data.size(), 20U);
    // The explicit length is needed: built from the literal alone, the string would end at its
    // first zero byte.
    EXPECT_EQ(data,
              std::string("\x44\x05\x2A\x00\x00\x00\x00\x00\x26\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20));
    const auto index = test::CheckIndexFile(indexPath_);
    EXPECT_EQ(index.fault, "");
    const std::string bytes = ReadFile(indexPath_);
    EXPECT_EQ(bytes.substr(10, 7), std::string("master\0", 7));
    EXPECT_EQ(platform::Load<std::uint16_t>(platform::AsBytes(bytes), 10 + 38), 6);
    EXPECT_EQ(platform::Load<std::uint16_t>(platform::AsBytes(bytes), 10 + 40), 49);
    EXPECT_EQ(bytes[60], '\0') << "one tag only";
}

TEST_F(Table, RecordsAreSlotsAfterTheDescriptions) {
    auto table = MakeTable();
    ASSERT_TRUE(Add(*table, "IBM", 7));
    // Closes the table before its bytes are read.
    table.reset();
    const std::string data = ReadFile(dataPath_);
    // Header, three field slots of 5 + 38, one index slot of 5 + 42, one data slot of 5 + 19.
    ASSERT_EQ(data.size(), 20U + 3 * 43 + 47 + 24);
    const auto bytes = platform::AsBytes(data);
    EXPECT_EQ(platform::Load<std::uint32_t>(bytes, 4), 1U);
    EXPECT_EQ(platform::Load<std::uint32_t>(bytes, 10), 3U);
    EXPECT_EQ(platform::Load<std::uint16_t>(bytes, 14), 19);
    EXPECT_EQ(platform::Load<std::uint32_t>(bytes, 16), 1U);
    // A slot starts with a byte for its kind, here 1 for a field, 0 for an index and 2 for data,
    // and its body follows five bytes in.
    EXPECT_EQ(data.substr(20, 10), std::string("\x01\x00\x00\x00\x00name\0", 10));
    EXPECT_EQ(platform::Load<std::uint16_t>(bytes, 20 + 5 + 34), 4);  // string
    EXPECT_EQ(platform::Load<std::uint16_t>(bytes, 20 + 5 + 36), 9);
    const std::size_t indexSlot = 20 + 3 * 43;
    EXPECT_EQ(data.substr(indexSlot, 10), std::string("\x00\x00\x00\x00\x00name\0", 10));
    // The index's field list fills the last six bytes of its slot: field 0 first, then FF for each
    // place not used.
    EXPECT_EQ(data.substr(indexSlot + 5 + 36, 6), std::string("\x00\xFF\xFF\xFF\xFF\xFF", 6));
    const std::size_t dataSlot = indexSlot + 47;
    EXPECT_EQ(data.substr(dataSlot, 9), std::string("\x02\x00\x00\x00\x00IBM\0", 9));
    // The slot starts at 149 + 47 = 196, so the count lies at 196 + 5 + 9 = 210, directly after
    // the nine bytes of the name.
    EXPECT_EQ(platform::Load<std::int16_t>(bytes, dataSlot + 5 + 9), 7);
}

TEST_F(Table, DeletedRecordNumbersAndSlotsAreReused) {
    auto table = MakeTable();
    for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(Add(*table, name, 1));
    ASSERT_TRUE(table->DbLocateByRecordNumber(1));
    EXPECT_EQ(table->GetText(0), "B");
    ASSERT_TRUE(table->DbDelete());
    EXPECT_EQ(table->GetNumRecords(), 2);
    const auto sizeAfterDelete = ReadFile(dataPath_).size();
    ASSERT_TRUE(Add(*table, "D", 2));
    // B's number 1 is free and goes to D. With 0 to 3 less one taken again, E gets the next new
    // number, 3.
    EXPECT_EQ(table->DbGetRecordNumber(), 1);
    EXPECT_EQ(ReadFile(dataPath_).size(), sizeAfterDelete) << "the freed slot was used";
    ASSERT_TRUE(Add(*table, "E", 3));
    EXPECT_EQ(table->DbGetRecordNumber(), 3);
    // The same four records in two orders: by name through the index, and by number through tag 0,
    // where D stands in B's old place.
    EXPECT_EQ(Names(*table, table->OpenIndex("name")), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_EQ(Names(*table, 0), (std::vector<std::string>{"A", "D", "C", "E"}));
}

TEST_F(Table, WalksLocateAndSearch) {
    auto table = MakeTable();
    for (const char* name : {"MSFT", "IBM", "AAPL", "ORCL"}) ASSERT_TRUE(Add(*table, name, 1));
    const int tag = table->OpenIndex("name");
    ASSERT_EQ(tag, 1);
    // Tag 0 has no keys to search, so the call fails even though IBM is stored.
    EXPECT_FALSE(table->DbSearch(0, table->MakeKey(0, KeyBuilder().String("IBM")), true));
    // The lower-case key finds the upper-case name: the search does not depend on case.
    ASSERT_TRUE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("ibm")), true));
    EXPECT_EQ(table->GetText(0), "IBM");
    EXPECT_TRUE(table->DbNext(tag));
    EXPECT_EQ(table->GetText(0), "MSFT");
    // INTC would stand between IBM and MSFT. An exact search fails and does not settle for a
    // neighbour.
    EXPECT_FALSE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("INTC")), true));
    ASSERT_TRUE(table->DbLast(tag));
    EXPECT_EQ(table->GetText(0), "ORCL");
    EXPECT_TRUE(table->DbPrev(tag));
    EXPECT_EQ(table->GetText(0), "MSFT");
    // The record directory: a walk goes on from the located record and never reaches a description.
    ASSERT_TRUE(table->DbLocateByRecordNumber(2));
    EXPECT_EQ(table->GetText(0), "AAPL");
    EXPECT_TRUE(table->DbNext(0));
    EXPECT_EQ(table->GetText(0), "ORCL");
    ASSERT_TRUE(table->DbLocateByRecordNumber(0));
    // Stepping back from the first record also sets DbEOF; the flag means that a walk ran out, in
    // either direction.
    EXPECT_FALSE(table->DbPrev(0));
    EXPECT_TRUE(table->DbEOF());
    EXPECT_FALSE(table->DbLocateByRecordNumber(9));
}

TEST_F(Table, UpdateMovesChangedKeys) {
    auto table = MakeTable();
    for (const char* name : {"A", "B"}) ASSERT_TRUE(Add(*table, name, 1));
    const int tag = table->OpenIndex("name");
    ASSERT_TRUE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("A")), true));
    ASSERT_TRUE(table->SetText(0, "Z"));
    ASSERT_TRUE(table->SetDouble(2, 2.5));
    ASSERT_TRUE(table->DbUpdate());
    EXPECT_EQ(Names(*table, tag), (std::vector<std::string>{"B", "Z"}));
    // Names left no record to read from, so the search loads the changed one again. The old key
    // must be gone as well, or A would still lead to this record.
    ASSERT_TRUE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("Z")), true));
    EXPECT_EQ(table->GetDouble(2), 2.5);
    EXPECT_FALSE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("A")), true));
}

TEST_F(Table, UniqueIndexRefusesTheKeyButKeepsTheRecord) {
    auto table = MakeTable();
    ASSERT_TRUE(Add(*table, "IBM", 1));
    EXPECT_FALSE(Add(*table, "IBM", 2));
    // A false from an add therefore does not mean that nothing was stored: the second IBM has a
    // record number but no key in the name index. An update refused for the same reason behaves
    // differently and leaves the record as it was.
    EXPECT_EQ(Names(*table, 0), (std::vector<std::string>{"IBM", "IBM"}));
    EXPECT_EQ(Names(*table, table->OpenIndex("name")), (std::vector<std::string>{"IBM"}));
}

TEST_F(Table, UpdateRefusedByAUniqueIndexChangesNothing) {
    auto table = MakeTable();
    for (const char* name : {"A", "B"}) ASSERT_TRUE(Add(*table, name, 1));
    const int tag = table->OpenIndex("name");
    ASSERT_TRUE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("B")), true));
    ASSERT_TRUE(table->SetText(0, "A"));
    ASSERT_TRUE(table->SetInteger(1, 9));
    EXPECT_FALSE(table->DbUpdate());
    EXPECT_FALSE(table->isBad());
    EXPECT_EQ(Names(*table, 0), (std::vector<std::string>{"A", "B"})) << "the slot as it was";
    EXPECT_EQ(Names(*table, tag), (std::vector<std::string>{"A", "B"})) << "each record under its own key";
    // Searching again replaces the edited fields with the stored ones, so the count read next is
    // the file's 1 and not the 9 set above.
    ASSERT_TRUE(table->DbSearch(tag, table->MakeKey(tag, KeyBuilder().String("B")), true));
    EXPECT_EQ(table->GetInteger(1), 1);
}

TEST_F(Table, IndexFieldWithTheHighBitSortsDescending) {
    {
        auto table = MakeTable();
        // 0x81 is field 1 with the high bit set: count descending, then name ascending. B and C
        // share count 3 and come first in name order, then D with 2 and A with 1.
        ASSERT_EQ(table->MakeIndex({"bycount", false, {0x81, 0}}), 1);
        for (const auto& [name, count] : {std::pair{"A", 1}, {"C", 3}, {"B", 3}, {"D", 2}})
            ASSERT_TRUE(Add(*table, name, count));
    }
    DBASE table(dataPath_.string(), OpenMode::Read);
    ASSERT_EQ(table.GetIndexes().size(), 2U);
    EXPECT_EQ(table.GetIndexes()[1].fields, (std::vector<std::uint8_t>{0x81, 0}));
    EXPECT_EQ(Names(table, table.OpenIndex("bycount")), (std::vector<std::string>{"B", "C", "D", "A"}));
}

TEST_F(Table, OnlyRecordDeletedLeavesAnEmptyWalk) {
    auto table = MakeTable();
    ASSERT_TRUE(Add(*table, "IBM", 1));
    ASSERT_TRUE(table->DbFirst(0));
    ASSERT_TRUE(table->DbDelete());
    EXPECT_FALSE(table->DbFirst(0));
    EXPECT_TRUE(table->DbEOF());
    // Deleting leaves no current record, and both calls that work on one must refuse.
    EXPECT_FALSE(table->DbDelete()) << "no current record";
    EXPECT_FALSE(table->DbUpdate());
}

TEST_F(Table, RecordSizeAndFieldsAreChecked) {
    DBASE table(dataPath_.string(), OpenMode::Create);
    // 500 + 8 = 508 bytes is one too many. The limit of 507, with the five bytes that begin a
    // slot, comes to 512.
    const std::vector<FLDINFO> tooLong{{"a", FieldType::String, 500}, {"b", FieldType::String, 8}};
    EXPECT_EQ(table.MakeRecord(tooLong), 0);
    const std::vector<FLDINFO> largest{{"a", FieldType::String, 500}, {"b", FieldType::String, 7}};
    EXPECT_EQ(table.MakeRecord(largest), 1);
    EXPECT_EQ(table.MakeRecord(largest), 0) << "fields are defined once";
    EXPECT_EQ(table.GetRecordSize(), 507U);
    EXPECT_FALSE(table.SetText(1, "7 chars")) << "the zero byte must fit";
    ASSERT_TRUE(table.SetText(1, "6chars"));
    ASSERT_TRUE(table.DbAdd());
    // The writer is still open here, so a reader must see a record as soon as its add has ended.
    DBASE reader(dataPath_.string(), OpenMode::Read);
    ASSERT_TRUE(reader.DbFirst(0));
    EXPECT_EQ(reader.GetText(1), "6chars");
    EXPECT_FALSE(reader.DbAdd());
}

TEST_F(Table, IndexMadeLaterHoldsTheStoredRecords) {
    auto table = MakeTable();
    // Names go in from T119 down to T000 with counts 0 to 6 repeating, so neither index order is
    // the order of storage.
    for (int n = 0; n < 120; ++n) ASSERT_TRUE(Add(*table, fmt::format("T{:03}", 119 - n), n % 7));
    ASSERT_EQ(table->MakeIndex({"count", false, {1, 0}}), 1);
    table.reset();
    DBASE reader(dataPath_.string(), OpenMode::Read);
    const int tag = reader.OpenIndex("count");
    ASSERT_EQ(tag, 2);
    int previous = -1;
    // The order check alone would pass if the index had missed some records, hence the count.
    int records = 0;
    for (bool more = reader.DbFirst(tag); more; more = reader.DbNext(tag), ++records) {
        EXPECT_GE(reader.GetInteger(1), previous);
        previous = reader.GetInteger(1);
    }
    EXPECT_EQ(records, 120);
}

TEST_F(Table, DamagedDataFilesFailCleanly) {
    {
        auto table = MakeTable(false);
        for (int n = 0; n < 60; ++n) ASSERT_TRUE(Add(*table, fmt::format("T{}", n % 13), n));
    }
    const std::string goodData = ReadFile(dataPath_);
    const std::string goodIndex = ReadFile(indexPath_);
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::string data = goodData;
        std::string index = goodIndex;
        // Even rounds damage the data file and odd ones the index. Both start from good copies, so
        // damage never adds up over the rounds.
        std::string& victim = round % 2 == 0 ? data : index;
        if (round % 7 == 0) {
            // Cuts the file to anything from nothing to one byte less than its full length.
            victim.resize(random() % victim.size());
        } else {
            for (int flips = 1 + static_cast<int>(random() % 6); flips > 0; --flips)
                victim[random() % victim.size()] = static_cast<char>(random());
        }
        tickvane::test::WriteFile(dataPath_, data);
        tickvane::test::WriteFile(indexPath_, index);
        DBASE table(dataPath_.string(), OpenMode::ReadWrite);
        const int tag = table.OpenIndex("name");
        int steps = 0;
        // Damaged links could form a ring, so both walks are bounded. The steps run on from the
        // first loop into the second, which still has at least 1000 left; only a backward walk
        // that uses them up fails the test.
        for (bool more = table.DbFirst(0); more && steps < 1000; more = table.DbNext(0)) ++steps;
        for (bool more = table.DbLast(tag); more && steps < 2000; more = table.DbPrev(tag)) ++steps;
        ASSERT_LT(steps, 2000);
        (void)(table.SetText(0, "NEW") && table.DbAdd());
        // The results of the changes are dropped: on damaged files they may succeed or fail, but
        // they must return.
        if (table.DbFirst(0)) (void)table.DbDelete();
        if (table.isBad()) ++refused;
    }
    // Some damage leaves the table usable, but if hardly any round made it bad, the test would
    // prove little.
    EXPECT_GT(refused, 20);
}

// The descriptions are read together; a damaged one is still named by its offset.
TEST_F(Table, ADamagedDescriptionIsNamed) {
    { auto table = MakeTable(); }
    const std::string good = ReadFile(dataPath_);
    // The header's 20 bytes and one field slot of 43 put the second description at offset 63, the
    // number both messages name.
    constexpr std::size_t kSecondField = 20 + 43;
    const struct {
        std::string data;
        std::string_view message;
    } cases[] = {
        {good.substr(0, kSecondField + 20), "the record at offset 63 is cut short"},
        {std::string(good).replace(kSecondField, 1, "\x03"), "the description at offset 63 is of another kind"},
    };
    for (const auto& [data, message] : cases) {
        tickvane::test::WriteFile(dataPath_, data);
        DBASE table(dataPath_.string(), OpenMode::Read);
        EXPECT_TRUE(table.isBad()) << message;
        EXPECT_NE(home_.Log().find(message), std::string::npos) << message;
    }
}

TEST_F(Table, WrongMagicMakesTheTableBad) {
    { auto table = MakeTable(); }
    std::string data = ReadFile(dataPath_);
    data[0] = 'X';
    tickvane::test::WriteFile(dataPath_, data);
    DBASE table(dataPath_.string(), OpenMode::Read);
    EXPECT_TRUE(table.isBad());
    EXPECT_EQ(table.GetNumRecords(), -1);
    EXPECT_NE(home_.Log().find("stock.vdf is unusable"), std::string::npos);
}

}  // namespace
}  // namespace tickvane::marketdb

namespace tickvane::marketdb {
namespace {

// An operation keeps its writes until it ends. The files must then hold exactly the bytes that the same changes
// give one by one, each its own operation: adds that split pages and grow both trees, updates of records written in
// the same operation, and deletes that free slots and let later adds take them again.
TEST_F(Table, OneOperationWritesTheSameBytesAsItsChangesOneByOne) {
    using Files = std::pair<std::string, std::string>;
    // Runs the same changes from nothing and returns both files' bytes. Removing the files first
    // matters, as slots left from the earlier run would change where records go.
    const auto apply = [this](bool together) -> Files {
        std::filesystem::remove(dataPath_);
        std::filesystem::remove(indexPath_);
        auto table = MakeTable(false);
        // While this stays empty, each change is its own operation; filled, it joins all of them
        // into one.
        std::optional<TBtree::Scope> scope;
        if (together) scope.emplace(*table, platform::LockKind::Exclusive);
        std::mt19937 random(5);
        for (int n = 0; n < 900; ++n) {
            const std::string name = fmt::format("T{:03d}", static_cast<int>(random() % 300));
            // The name is drawn before this test, so both runs use up the random numbers alike.
            // Where n % 7 is 3 and the name exists, an even n deletes it (10) and an odd one
            // updates it (3); otherwise the name is added, often as a repeat.
            if (n % 7 == 3 && table->DbSearch(1, table->MakeKey(1, KeyBuilder().String(name)), true)) {
                const bool done = n % 2 == 0 ? table->DbDelete() : (table->SetDouble(2, n * 0.5) && table->DbUpdate());
                EXPECT_TRUE(done) << n;
            } else {
                EXPECT_TRUE(Add(*table, name, n)) << n;
            }
        }
        // The scope refers to the table and must end first, which also ends the operation. Only
        // then is the table closed and are the files read.
        scope.reset();
        table.reset();
        return std::pair{ReadFile(dataPath_), ReadFile(indexPath_)};
    };
    const auto oneByOne = apply(false);
    const auto together = apply(true);
    // Makes sure that the index has grown well past a few pages; on a small one the comparison
    // would miss the splits.
    EXPECT_GT(oneByOne.second.size(), 20U * 512);
    EXPECT_EQ(together.first, oneByOne.first) << "the data file";
    EXPECT_EQ(together.second, oneByOne.second) << "the index file";
}

// The bulk add against one DbAdd for each record, on tables that differ in what they hold before: an empty table (a
// tree three levels deep by the end, its keys shuffled), one with a deleted record, whose slot single adds take
// first, and a run that a unique index stops at a repeated name.
TEST_F(Table, AppendWritesTheSameBytesAsOneAddForEachRecord) {
    struct Case {
        std::string_view what;
        int records;
        bool deleteOne;
        int repeatAt;  // a record whose name is that of the first one, or -1
    };
    const Case cases[] = {
        {"a new table", 3000, false, -1},
        {"a table with a free slot", 400, true, -1},
        {"a run stopped by a repeated name", 400, false, 250},
    };
    using Files = std::pair<std::string, std::string>;
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (int n = 0; n < c.records; ++n) names.push_back(fmt::format("N{:05d}", n));
        std::mt19937 random(7);
        std::shuffle(names.begin(), names.end(), random);
        // With a repeat at 250, the single adds stop at the 251st record, which is stored although
        // its name is refused. The bulk run is handed all 400 and must stop at the same place to
        // give equal files.
        if (c.repeatAt >= 0) names[static_cast<std::size_t>(c.repeatAt)] = names.front();
        const auto fill = [&](bool bulk) -> std::pair<Files, bool> {
            std::filesystem::remove(dataPath_);
            std::filesystem::remove(indexPath_);
            auto table = MakeTable();
            // A second index, descending and with only 40 different counts, so many equal keys
            // must also end up in the same order.
            EXPECT_EQ(table->MakeIndex({"count", false, {0x81}}), 1);
            if (c.deleteOne) {
                // An add leaves its record current, so the delete takes the one just added.
                EXPECT_TRUE(Add(*table, "GONE", 1) && table->DbDelete());
            }
            std::vector<std::byte> records;
            bool stored = true;
            for (std::size_t n = 0; n < names.size(); ++n) {
                EXPECT_TRUE(table->SetText(0, names[n]) && table->SetInteger(1, static_cast<int>(n % 40)));
                if (bulk) {
                    // Record() is copied at once, since the next round sets the fields of the same
                    // record again.
                    records.insert(records.end(), table->Record().begin(), table->Record().end());
                } else if (!table->DbAdd()) {
                    stored = false;
                    break;
                }
            }
            // Two runs, so that the second starts from a tree the first left.
            if (bulk) {
                // Dividing and multiplying by the record size rounds down to whole records: 400
                // records are 7600 bytes, half is 3800, or exactly 200 records. The repeat at 250
                // thus falls in the second run.
                const std::size_t half = records.size() / 2 / table->GetRecordSize() * table->GetRecordSize();
                stored = table->DbAppend(platform::ByteView(records).first(half)) &&
                         table->DbAppend(platform::ByteView(records).subspan(half));
            }
            table.reset();
            return {{ReadFile(dataPath_), ReadFile(indexPath_)}, stored};
        };
        const auto [single, singleStored] = fill(false);
        const auto [bulk, bulkStored] = fill(true);
        EXPECT_EQ(bulkStored, c.repeatAt < 0) << c.what;
        EXPECT_EQ(singleStored, bulkStored) << c.what;
        EXPECT_EQ(bulk.first, single.first) << c.what << ": the data file";
        EXPECT_EQ(bulk.second, single.second) << c.what << ": the index file";
        EXPECT_GT(single.second.size(), static_cast<std::size_t>(c.records) / 20 * 512) << c.what;
    }
}

TEST_F(Table, AppendRefusesAPartOfARecordAndThenWalksWhatItAdded) {
    auto table = MakeTable();
    std::vector<std::byte> records;
    for (const std::string_view name : {"BBB", "AAA", "CCC"}) {
        ASSERT_TRUE(table->SetText(0, name));
        records.insert(records.end(), table->Record().begin(), table->Record().end());
    }
    // 56 of the 57 bytes hold two whole records and a part. The call refuses them all and does not
    // store the two.
    EXPECT_FALSE(table->DbAppend(platform::ByteView(records).first(records.size() - 1)));
    EXPECT_EQ(table->GetNumRecords(), 0);
    ASSERT_TRUE(table->DbAppend(records));
    // The last record added is the current one, as after a single add.
    EXPECT_EQ(table->DbGetRecordNumber(), 2);
    // The index sorts the names, while the record directory below keeps the order in which they
    // were handed over.
    EXPECT_EQ(Names(*table, 1), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(Names(*table, 0), (std::vector<std::string>{"BBB", "AAA", "CCC"}));
}

}  // namespace
}  // namespace tickvane::marketdb
