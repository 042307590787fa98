/*
 * Checks the market database from its paged bar arrays up to whole price, breadth and master table
 * files. The first tests run the array against an in-memory source. Those built on the Tickers
 * fixture get a fresh data directory each, fill it through a builder, and go through GetTicker,
 * Ticker, Market, TempTicker and MasterList. Many of them compare raw file bytes or log text as
 * well as return values, because a refused open must also leave the disk as it was. Objects are
 * often put in an inner block so that their destructor closes the file before the next step reads
 * it back. The last tests kill writers and damage files at random.
 */
#include <functional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/market.h"
#include "marketdb/tickers/market_database.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/temp_ticker.h"
#include "platform/file_locks.h"
#include "platform/profile.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using tickvane::test::ReadFile;
using tickvane::test::WriteFile;

// Business day number of Monday 5 January 2015. The tests rely on it being a Monday: kMonday to
// kMonday + 4 are one trading week, and kMonday + 5 is the Monday after.
const BusinessDay kMonday = ctbday(dmy_to_j(5, 1, 2015));

// Bars that the paged array reads and writes, kept apart from any file.
class RecordingSource : public BarSource<tagPriceData> {
public:
    // Stamps each bar with the number of the day it was asked for, so a test can tell from a bar's
    // day field alone whether the array returned the right one. The business day number is put
    // into a CalendarDay unconverted; here it is only a label.
    void LoadBars(BusinessDay first, bool, std::span<tagPriceData> bars) override {
        loads.push_back(first.Number());
        for (std::size_t i = 0; i < bars.size(); ++i)
            bars[i] = {.day = CalendarDay(first.Number() + static_cast<int>(i))};
    }
    // Keeps the first day and the length of each call, not the contents, so the tests can check
    // how changed bars are grouped into runs and in which order the runs are written.
    void StoreBars(BusinessDay first, bool, std::span<const tagPriceData> bars) override {
        stores.emplace_back(first.Number(), bars.size());
    }
    // First day of each LoadBars call in order; its size is the number of reads the array made.
    std::vector<int> loads;
    std::vector<std::pair<int, std::size_t>> stores;  // first day, bars
};

// With base 100 and 128 bars to a page, pages begin at 100, 228, 356 and so on. The test follows
// which pages are loaded, what is stored when a page gives up its slot, and how a skew moves the
// grid.
TEST(PagedArray, PagesFollowTheGridAndSlots) {
    RecordingSource source;
    VPriceDataArray array(source);
    array.SetBase(BusinessDay(100));
    EXPECT_EQ(array[BusinessDay(100)].day.Number(), 100);
    EXPECT_EQ(array[BusinessDay(228)].day.Number(), 228);
    // Day 100 opens the first page and day 228 = 100 + 128 the second, so two reads are enough.
    EXPECT_EQ(source.loads, (std::vector<int>{100, 228}));
    EXPECT_EQ(array[BusinessDay(50)].day.Number(), 100) << "a day before the base gives the first bar";
    // Days 100 and 101 are neighbours and form one run of two. Day 102 stays unchanged and splits
    // the run, so 103 is stored by itself. Access goes on to day 868 = 100 + 6 x 128, whose page
    // takes the slot of the first one and so forces these stores.
    array[BusinessDay(100)].close = 1;
    array[BusinessDay(101)].close = 1;
    array[BusinessDay(103)].close = 1;
    (void)array[BusinessDay(100 + 6 * 128)];
    using Stores = std::vector<std::pair<int, std::size_t>>;
    EXPECT_EQ(source.stores, (Stores{{100, 2}, {103, 1}})) << "slot 0 is reused, and its changed bars stored first";
    EXPECT_EQ(array.NextData().day.Number(), 100 + 6 * 128 + 1);
    // Day 500 is 400 days after the base, and 400 = 3 x 128 + 16, so it sits at position 16 of
    // page 3. A skew of 127 - 16 = 111 moves it to the last position, and the page then starts at
    // 500 - 127 = 373.
    EXPECT_EQ(array.set_skew(BusinessDay(500)), 3);
    EXPECT_EQ(array.GetSkew(), 111);
    source.loads.clear();
    EXPECT_EQ(array[BusinessDay(500)].day.Number(), 500);
    EXPECT_EQ(source.loads, (std::vector<int>{373})) << "day 500 ends its page";
    array[BusinessDay(500)].volume = 7;
    array.Flush();
    EXPECT_EQ(source.stores, (Stores{{100, 2}, {103, 1}, {500, 1}})) << "pages only read are not stored";
}

// The base is a Wednesday, yet Monday and Tuesday of that week give the same bar as Friday. Weeks
// therefore follow the calendar and are not counted in fives from the base. Addresses are
// compared, which proves it is one bar and not equal copies.
TEST(PagedArray, WeeklyBarsAreWeeks) {
    RecordingSource source;
    VPriceDataArray array(source);
    array.SetBase(kMonday + 2);
    array.SetWeekly(true);
    const tagPriceData* friday = &array[kMonday + 4];
    for (int d = 0; d < 5; ++d) EXPECT_EQ(&array[kMonday + d], friday);
    EXPECT_NE(&array[kMonday + 5], friday);
    EXPECT_EQ(&array.PreviousData(), friday);
}

// Holding a range replaces paging for those days: one read covers them all, and later access
// inside the range loads nothing. The test also fixes the order in which Flush writes paged and
// held changes.
TEST(PagedArray, HeldDaysAreReadOnceAndOnlyTheirChangesStored) {
    RecordingSource source;
    VPriceDataArray array(source);
    array.SetBase(BusinessDay(100));
    array[BusinessDay(150)].close = 1;
    // The range starts at 90, before the base of 100, and is cut to begin at the base. The change
    // to day 150 sits in a page at this point; were it not stored first, the read for the held
    // range would bring back the old bar.
    array.HoldDays(BusinessDay(90), BusinessDay(400));
    using Stores = std::vector<std::pair<int, std::size_t>>;
    EXPECT_EQ(source.stores, (Stores{{150, 1}})) << "the pages are stored before the days are held";
    EXPECT_EQ(source.loads, (std::vector<int>{100, 100})) << "held from the base on, in one read";
    for (int day = 100; day <= 400; ++day) EXPECT_EQ(array[BusinessDay(day)].day.Number(), day);
    array[BusinessDay(120)].close = 2;
    array[BusinessDay(121)].close = 2;
    array[BusinessDay(399)].close = 2;
    EXPECT_EQ(array.NextData().day.Number(), 400);
    // The current day is 400, the last one held, so this steps to 401, outside the range. 401 -
    // 100 = 301 = 2 x 128 + 45, which is page 2, and that explains the third load at 356.
    array.NextData().close = 3;
    EXPECT_EQ(array.PreviousData().day.Number(), 400);
    EXPECT_EQ(source.loads, (std::vector<int>{100, 100, 356})) << "days outside are paged as before";
    array.Flush();
    // The paged change to 401 comes before the held ones, although it was made last. Within the
    // held range, 120 and 121 are joined into one run and 399 stands alone.
    EXPECT_EQ(source.stores, (Stores{{150, 1}, {401, 1}, {120, 2}, {399, 1}}));
    array.HoldDays(BusinessDay(200), BusinessDay(210));
    array[BusinessDay(205)].close = 4;
    array.Discard();
    array.Flush();
    EXPECT_EQ(source.stores.size(), 4U) << "discarded days are not stored";
}

// Members are constructed in the order declared, so the home directory exists before the builder
// that writes into it, and it is removed after the builder. GoogleTest makes a new fixture for
// each test, so no files carry over from one to the next.
class Tickers : public testing::Test {
protected:
    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
};

// Three letters give NY, and four or more before a dash give OC. The part after the dash does not
// count: ABC-W has five characters but is still NY. The ending @T selects TO, while @V has no code
// of its own here and falls back to NY.
TEST(DefaultMarketCode, FollowsTheSymbolsForm) {
    const std::pair<const char*, const char*> cases[] = {{"IBM", "NY"},   {"MSFT", "OC"},  {"ABCDE-W", "OC"},
                                                         {"ABC-W", "NY"}, {"XYZ@T", "TO"}, {"XYZ@V", "NY"}};
    for (const auto& [symbol, code] : cases) EXPECT_EQ(DefaultMarketCode(symbol, ""), code) << symbol;
    // A code that is passed in wins over the one the symbol's form would give.
    EXPECT_EQ(DefaultMarketCode("IBM", "TO"), "TO");
}

TEST(ClassNames, OutsideTheListIsUndefined) {
    EXPECT_EQ(ClassName(ClassType::MutualFund), "Mutual Fund");
    EXPECT_EQ(ClassName(static_cast<ClassType>(12)), "Undefined");
}

TEST_F(Tickers, NewHomeLeavesNoScratchFiles) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MasterTableDirectory()))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before the comparison.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"master.ndx", "master.ndx-journal", "master.vdf"}));
}

// Fixes the exact bytes of a newly made market, since its .mkt and .dat files are laid out by
// position and a shifted field would still open but be read as something else.
TEST_F(Tickers, NewHomeHasAnEmptyNyseMarket) {
    MasterList master(OpenMode::Read);
    const auto all = master.AllTickers();
    ASSERT_EQ(all.size(), 1U);
    EXPECT_EQ(all[0].ticker, "NYSE");
    EXPECT_EQ(all[0].type, ClassType::Market);
    EXPECT_EQ(all[0].market, "NY");
    EXPECT_EQ(all[0].firstDate, ctbday(dmy_to_j(1, 12, 1969)));
    auto nyse = GetTicker("NYSE", OpenMode::Read);
    ASSERT_TRUE(nyse);
    // The cast to a reference throws if GetTicker returned a plain Ticker, so this line also
    // checks which class was created.
    auto& market = dynamic_cast<Market&>(*nyse);
    EXPECT_EQ(market.GetName0(), "DJIA");
    EXPECT_TRUE(market.GetSourceFlag());
    EXPECT_TRUE(market.HasHeaderBlock());
    const platform::Path directory = platform::FirstLocalPath(platform::GetMarketPaths());
    const std::string mkt = ReadFile(directory / "NYSE.mkt");
    ASSERT_EQ(mkt.size(), 512U);
    // Names lie in fields of eight bytes padded with zeros, at 0, 8 and 16. The length 28 has to
    // be given, because a string built from the literal alone would end at the first zero byte.
    EXPECT_EQ(mkt.substr(0, 28), std::string("DJIA\0\0\0\0NYSE\0\0\0\0NYSE\0\0\0\0NYDA", 28));
    EXPECT_EQ(mkt.substr(28, 23), "New York Stock Exchange");
    // The name starts at 28 and is 23 characters long, so from byte 51 to the end of the block
    // there must be nothing but zeros.
    EXPECT_EQ(mkt.find_first_not_of('\0', 51), std::string::npos);
    const std::string dat = ReadFile(directory / "NYSE.dat");
    // One block of 512 bytes is the header alone: a market without breadth data has no record
    // blocks yet.
    ASSERT_EQ(dat.size(), 512U);
    // Monday 1 December 1969 is calendar day -3682 = -14 x 256 - 98: bytes 0x9E (-98) and 0xF2 (-14). The last dates
    // of an empty file are the business day before, Friday 28 November: -3685, bytes 0x9B and 0xF2.
    EXPECT_EQ(dat.substr(0, 8), std::string("\x9E\xF2\x9B\xF2\x9B\xF2\x55\xAA", 8));
    EXPECT_TRUE(PrepareMarketDatabase()) << "a second start changes nothing";
    EXPECT_EQ(MasterList(OpenMode::Read).AllTickers().size(), 1U);
}

// Opening an unknown symbol to read gives null and leaves no master record behind. Create makes a
// stock in the equity directory and records it. Lookup ignores case, while the symbol keeps the
// form it was created with.
TEST_F(Tickers, GetTickerFindsCreatesOrRefuses) {
    EXPECT_EQ(GetTicker("NEW", OpenMode::Read), nullptr);
    EXPECT_FALSE(MasterList(OpenMode::Read).FindTicker("NEW"));
    {
        auto created = GetTicker("NEW", OpenMode::Create);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->GetClass(), ClassType::Stock);
        EXPECT_EQ(created->GetDirectory(), platform::FirstLocalPath(platform::GetEquityPaths()));
    }
    EXPECT_TRUE(MasterList(OpenMode::Read).FindTicker("new"));
    auto again = GetTicker("new", OpenMode::Read);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetSymbol(), "NEW");
    EXPECT_EQ(again->GetRSIndex(), "SPX");
}

// The master record can be rebuilt from the files. With the record deleted and the file left in
// place, the class is found again from the file, and even an open for reading puts the record
// back.
TEST_F(Tickers, FileWithoutMasterRecordIsRecorded) {
    market_.Group("PFOLIO", ClassType::PortFGroup, kMonday);
    {
        MasterList master(OpenMode::ReadWrite);
        ASSERT_TRUE(master.DeleteTicker("PFOLIO"));
    }
    const auto found = FindTickerFile("PFOLIO");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->type, ClassType::PortFGroup);
    EXPECT_EQ(found->path, "PFTDATA/");
    auto ticker = GetTicker("PFOLIO", OpenMode::Read);
    ASSERT_TRUE(ticker);
    EXPECT_EQ(ticker->GetClass(), ClassType::PortFGroup);
    EXPECT_EQ(MasterList(OpenMode::Read).FindTicker("PFOLIO")->type, ClassType::PortFGroup);
}

// A lookup that missed a file must still find it once it appears, under its own name or another case.
TEST_F(Tickers, FindTickerFileFindsFilesThatAppearAfterAMiss) {
    market_.Stock("LATE", kMonday, {10, 11});
    const platform::Path directory = platform::FirstLocalPath(platform::GetEquityPaths());
    const std::string file = ReadFile(directory / "LATE.dta");
    ASSERT_TRUE(platform::QOR_Delete(directory / "LATE.dta"));
    // Each pass asks twice before the file exists, so that the second miss may be answered from
    // whatever the first one left behind. The delete at the end of the pass makes the next name
    // start from a miss as well.
    for (const char* name : {"LATE.dta", "late.DTA"}) {
        EXPECT_FALSE(FindTickerFile("LATE")) << name;
        EXPECT_FALSE(FindTickerFile("LATE")) << name << ", asked again";
        WriteFile(directory / name, file);
        const auto found = FindTickerFile("LATE");
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->type, ClassType::Stock);
        ASSERT_TRUE(platform::QOR_Delete(directory / name));
    }
}

// A table or index found damaged is an error, never a reason to record the price file that a lookup missed: no
// reader writes then, and the damaged table is named.
TEST_F(Tickers, ADamagedMasterIndexAddsNoRecord) {
    market_.Stock("ONE", kMonday, {10}).Stock("TWO", kMonday, {11});
    const platform::Path index = platform::FirstLocalPath(platform::GetEquityPaths()) / "master.ndx";
    const std::string sound = ReadFile(index);
    // Overwrites bytes in a copy of the sound index, starting skip bytes after the first place
    // where text occurs. The length stays the same, so nothing but those bytes differs. EXPECT is
    // used because ASSERT macros can't be used in a function that returns a value.
    const auto damageAfter = [&](std::string_view text, std::size_t skip, std::string_view bytes) {
        std::string damaged = sound;
        const auto at = damaged.find(text);
        EXPECT_NE(at, std::string::npos);
        damaged.replace(at + skip, bytes.size(), bytes);
        return damaged;
    };
    const struct {
        const char* name;
        std::string index;
        const char* message;
    } cases[] = {
        {"tag name", damageAfter("ticker", 6, std::string("\x58\x02\0\0", 4)), "its index ticker is missing"},
        {"key", damageAfter(std::string("ONE\0", 4), 0, "\xFF\xFF"), "its index ticker misses ONE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start from the sound index, so damage does not add up. The snapshot is taken
        // after this write, which leaves GetTicker as the only thing that could change the files.
        WriteFile(index, c.index);
        const auto before = tickvane::test::StoredFiles(home_.GetPath());
        EXPECT_EQ(GetTicker("ONE", OpenMode::Read), nullptr);
        EXPECT_EQ(tickvane::test::StoredFiles(home_.GetPath()), before);
        EXPECT_NE(home_.Log().find("master.vdf is unusable: " + std::string(c.message)), std::string::npos)
            << home_.Log();
    }
}

// A price file that lost days or its header is no ticker without data: opening it fails, names the file, and
// writes nothing.
TEST_F(Tickers, ACutOrBlankedPriceFileIsNamedAndNeverReadAsEmpty) {
    // The thousand bars matter for the cut to 5120 bytes below: after 1024 bytes of header, 4096
    // bytes hold 256 records of 16 bytes, so the file ends long before the last day its header
    // names.
    market_.Stock("LONG", kMonday, std::vector<double>(1000, 10.0)).Group("GRP", ClassType::Group, kMonday);
    const platform::Path stock = TickerFileName(ClassType::Stock, "LONG");
    const platform::Path group = TickerFileName(ClassType::Group, "GRP");
    const struct {
        platform::Path file;
        std::function<void(std::string&)> damage;
        const char* message;
    } cases[] = {
        {stock, [](std::string& f) { f.resize(5120); }, " is cut short"},
        {group, [](std::string& f) { f.replace(0, 512, std::string(512, '\0')); }, " is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const std::string sound = ReadFile(c.file);
        std::string damaged = sound;
        c.damage(damaged);
        WriteFile(c.file, damaged);
        const auto before = tickvane::test::StoredFiles(home_.GetPath());
        const std::string symbol = c.file.stem().string();
        EXPECT_EQ(GetTicker(symbol, OpenMode::Read), nullptr);
        // Opening to write must not repair or recreate the file either; the comparison with the
        // snapshot covers both opens.
        EXPECT_EQ(GetTicker(symbol, OpenMode::ReadWrite), nullptr);
        EXPECT_EQ(tickvane::test::StoredFiles(home_.GetPath()), before);
        EXPECT_NE(home_.Log().find(c.file.string() + std::string(c.message)), std::string::npos) << home_.Log();
        // Puts the sound file back, so the next case runs with one damaged file only.
        WriteFile(c.file, sound);
    }
}

// One Ticker object can move to another symbol. The class is looked up anew, so a stock can turn
// into a group, and an unknown symbol is reported by returning false.
TEST_F(Tickers, ChangeToTickerFindsTheOtherTickersFile) {
    market_.Stock("ONE", kMonday, {10}).Group("GRP", ClassType::Group, kMonday);
    auto ticker = GetTicker("ONE", OpenMode::Read);
    ASSERT_TRUE(ticker->ChangeToTicker("GRP"));
    EXPECT_EQ(ticker->GetClass(), ClassType::Group);
    EXPECT_EQ(ticker->GetDescription(), "GRP test composite");
    EXPECT_FALSE(ticker->ChangeToTicker("MISSING"));
}

// Sets fields on the first ticker that the second does not have, then switches. The result must
// equal a Ticker opened directly on GRP, field mask included; a leftover value would otherwise be
// taken for GRP's own.
TEST_F(Tickers, ChangeToTickerCarriesNothingAcross) {
    market_.Stock("IBM", kMonday, {10, 11}).Group("GRP", ClassType::Group, kMonday);
    const SymDesc fresh = Ticker("GRP", OpenMode::Read, ClassType::Group).ToSymDesc();
    Ticker ticker("IBM", OpenMode::ReadWrite);
    ticker.SetCusip("45920010");
    ticker.SetURC("URC123");
    ticker.SetMarket("TO");
    ticker.SetRefTicker("SPX");
    ASSERT_TRUE(ticker.ChangeToTicker("GRP"));
    EXPECT_EQ(ticker.ToSymDesc(), fresh);
    EXPECT_EQ(ticker.GetFieldMask(), Ticker("GRP", OpenMode::Read, ClassType::Group).GetFieldMask());
}

TEST_F(Tickers, GetTickerReadsARecreatedMasterTable) {
    SymDesc far;
    {
        // The file goes outside the data directories, so a search of those can't find it and the
        // master record is the only way to it. That makes the lookups below depend on the table
        // alone.
        Ticker ticker("FAR", OpenMode::Create, ClassType::Stock, home_.Outside());
        ASSERT_FALSE(ticker.isBad());
        ASSERT_TRUE(ticker.Close());
        far = ticker.ToSymDesc();
    }
    ASSERT_TRUE(MasterList(OpenMode::ReadWrite).DeleteTicker("FAR"));
    EXPECT_FALSE(GetTicker("FAR", OpenMode::Read)) << "found in no table and no data directory";
    {
        // Create puts a new table in the place of the one that lookups in this process have
        // already read. The open that follows succeeds only if GetTicker reads the new table and
        // not something kept from the old.
        MasterList fresh(OpenMode::Create);
        ASSERT_TRUE(fresh.AddTicker(far));
    }
    EXPECT_TRUE(GetTicker("FAR", OpenMode::Read)) << "the new table has it";
}

// A request to write a file without write permission is lowered to Read and does not fail. The
// setter can still be called, but its change must not reach the master record when the ticker
// closes.
TEST_F(Tickers, ReadOnlyFileOpensForReading) {
    market_.Stock("RO", kMonday, {10, 11});
    const platform::Path file = platform::FirstLocalPath(platform::GetEquityPaths()) / "RO.dta";
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    {
        auto ticker = GetTicker("RO", OpenMode::ReadWrite);
        ASSERT_TRUE(ticker);
        EXPECT_EQ(ticker->GetMode(), OpenMode::Read);
        ticker->SetDescription("changed");
    }
    EXPECT_EQ(MasterList(OpenMode::Read).FindTicker("RO")->description, "RO test ticker");
}

// The master record follows the header, cut to the width of its fields: 35 characters for the
// description and 6 for the URC. The new bar on kMonday + 2 lies beyond the two days built, so
// SetLastDate has to extend the range to it.
TEST_F(Tickers, HeaderChangesReachTheMasterRecord) {
    market_.Stock("CHG", kMonday, {10, 11});
    {
        auto ticker = GetTicker("CHG", OpenMode::ReadWrite);
        ticker->SetDescription("A description longer than thirty-five characters");
        ticker->SetURC("URC123X");
        ticker->SetOptions(true);
        ticker->Prices()[kMonday + 2] = {.open = 12, .high = 12, .low = 12, .close = 12, .volume = 5};
        ASSERT_TRUE(ticker->SetLastDate(kMonday + 2));
    }
    const auto record = MasterList(OpenMode::Read).FindTicker("CHG");
    EXPECT_EQ(record->description, "A description longer than thirty-fi");
    EXPECT_EQ(record->urc, "URC123");
    EXPECT_TRUE(record->options);
    EXPECT_EQ(record->lastData, kMonday + 2);
    auto ticker = GetTicker("CHG", OpenMode::Read);
    EXPECT_FLOAT_EQ(ticker->Prices()[kMonday + 2].close, 12);
}

// A run that keeps one master writer open must leave the table as closing each ticker with a writer of its own
// would: what others change meanwhile stays changed, and a table replaced meanwhile gets the later records.
TEST_F(Tickers, HeldMasterWriterSeesTheTableAsItIsOnDisk) {
    // An ASSERT that fails in here leaves only the lambda, not the test; the checks on the records
    // afterwards would then fail in their turn.
    const auto closeNew = [](std::string_view symbol) {
        Ticker ticker(symbol, OpenMode::Create, ClassType::Stock);
        ASSERT_FALSE(ticker.isBad());
        ticker.SetDescription(std::string(symbol) + " new");
        ASSERT_TRUE(ticker.Close());
    };
    market_.Stock("OLD", kMonday, {10, 11});
    const MasterWriterHold hold;
    closeNew("ONE");
    EXPECT_EQ(MasterList(OpenMode::Read).FindTicker("ONE")->description, "ONE new") << "written at once";
    {
        // Deletes the record through a second writer while the hold is in force. Closing OLD
        // afterwards must write that one record only; writing back an earlier view of the table
        // would bring ONE back.
        MasterList other(OpenMode::ReadWrite);
        ASSERT_TRUE(other.DeleteTicker("ONE"));
    }
    {
        auto ticker = GetTicker("OLD", OpenMode::ReadWrite);
        ASSERT_TRUE(ticker);
        ticker->SetDescription("OLD changed");
    }
    EXPECT_FALSE(MasterList(OpenMode::Read).FindTicker("ONE")) << "another writer's deletion stands";
    EXPECT_EQ(MasterList(OpenMode::Read).FindTicker("OLD")->description, "OLD changed");
    { MasterList fresh(OpenMode::Create); }
    closeNew("TWO");
    const auto records = MasterList(OpenMode::Read).AllTickers();
    // Neither OLD nor NYSE is there any more, because replacing the table dropped them and only
    // TWO was closed since.
    ASSERT_EQ(records.size(), 1U) << "the replaced table holds only what was closed after";
    EXPECT_EQ(records[0].description, "TWO new");
}

// The lock held for a run of updates must hold the file that moving the first date puts in the old one's place.
TEST_F(Tickers, MovingTheFirstDateKeepsTheHeldLock) {
    market_.Stock("MOVE", kMonday, {10, 11});
    const platform::Path path = platform::FirstLocalPath(platform::GetEquityPaths()) / "MOVE.dta";
    // Opens the path anew on each call, so it tests whichever file bears the name now, even after
    // a replacement. The shared lock conflicts with one held in this same process, which works
    // only with locks that belong to the open file and not to the process. Closing the descriptor
    // gives up a lock it got.
    const auto lockable = [&] {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = descriptor >= 0 && platform::detail::TryLock(descriptor, platform::LockKind::Shared, {});
        if (descriptor >= 0) ::close(descriptor);
        return locked;
    };
    {
        auto ticker = GetTicker("MOVE", OpenMode::ReadWrite);
        ASSERT_TRUE(ticker);
        ticker->HoldLockedUntilClose();
        EXPECT_FALSE(lockable());
        ASSERT_TRUE(ticker->MoveFirstDateTo(kMonday - 10));
        EXPECT_FALSE(lockable()) << "the new file is held as the old one was";
        // Bars are found by date, so they keep their values although ten business days now come
        // before them in the file.
        EXPECT_EQ(ticker->Prices()[kMonday + 1].close, 11);
    }
    EXPECT_TRUE(lockable());
    auto ticker = GetTicker("MOVE", OpenMode::Read);
    EXPECT_EQ(ticker->GetFirstDate(), kMonday - 10);
    EXPECT_EQ(ticker->Prices()[kMonday].close, 10);
}

// Records written by hand into a 'D' file (16 bytes: open, high, low, close as a 16-bit whole and hundredths, then
// the volume), read back in one span: daily, and merged into a week (volume in tens).
TEST_F(Tickers, SpanReaderReadsTheStoredRecords) {
    market_.Stock("SPAN", kMonday, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const platform::Path path = platform::FirstLocalPath(platform::GetEquityPaths()) / "SPAN.dta";
    std::string file = ReadFile(path);
    // Each price takes three bytes, so four prices fill 12 and the volume the last 4. The length
    // 16 is passed explicitly because the records contain zero bytes.
    const auto record = [&](int day, const char* bytes) { file.replace(1024 + 16 * day, 16, bytes, 16); };
    record(0, "\x0C\x00\x19\x0D\x00\x32\x0B\x00\x05\x0C\x00\x4B\x10\x27\x00\x00");  // 12.25 13.5 11.05 12.75 10000
    record(1, "\x0C\x00\x4B\x0E\x00\x00\x0C\x00\x00\x0D\x00\x63\x20\x4E\x00\x00");  // 12.75 14 12 13.99 20000
    record(2, std::string(16, '\0').c_str());                                       // no data
    WriteFile(path, file);
    auto ticker = GetTicker("SPAN", OpenMode::Read);
    const auto days = ticker->ReadBars(kMonday, kMonday + 2);
    ASSERT_EQ(days.size(), 3U);
    EXPECT_EQ(days[0], (tagPriceData{.weekday = Weekday::Monday,
                                     .day = cfbday(kMonday),
                                     .open = 12.25F,
                                     .high = 13.5F,
                                     .low = 11.05F,
                                     .close = 12.75F,
                                     .volume = 10000}));
    EXPECT_FLOAT_EQ(days[1].close, 13.99F);
    EXPECT_EQ(days[1].volume, 20000U);
    EXPECT_EQ(days[2].weekday, Weekday::Holiday) << "a record of zeros is a day without data";
    ASSERT_TRUE(ticker->SetWeekly(true));
    const auto weeks = ticker->ReadBars(kMonday, kMonday + 4);
    // The week opens with Monday's 12.25, has Tuesday's high of 14 and closes with Friday's 1.
    // Wednesday, all zeros, is left out; if it were merged, the low would be 0. The volume is 1000
    // + 2000 + 100 + 100 = 3200 tens, and the bar is dated Friday.
    ASSERT_EQ(weeks.size(), 1U);
    EXPECT_FLOAT_EQ(weeks[0].open, 12.25F);
    EXPECT_FLOAT_EQ(weeks[0].high, 14);
    EXPECT_FLOAT_EQ(weeks[0].low, 0.99F) << "Thursday and Friday hold the builder's bars of 1";
    EXPECT_FLOAT_EQ(weeks[0].close, 1);
    EXPECT_EQ(weeks[0].volume, 1000U + 2000U + 100U + 100U);
    EXPECT_EQ(weeks[0].day, cfbday(kMonday + 4));
}

// A market has no prices of its own: its bars combine the prices of the index it names with the
// volume from its breadth file. The test writes breadth, checks the raw record, then reads it back
// daily and weekly.
TEST_F(Tickers, MarketShowsItsIndexAndBreadth) {
    market_.Index("DJIA", kMonday, {100, 101, 102, 103, 104});
    {
        auto nyse = GetTicker("NYSE", OpenMode::ReadWrite);
        auto& market = dynamic_cast<Market&>(*nyse);
        // The total is left at zero here and the unchanged volume on the next day, which gives the
        // reader one case of each to complete: 700 + 500 + 300 = 1500, and 2000 - 700 - 500 = 800.
        tagMarketData& day = market.Breadth()[kMonday + 1];
        day.advancing = 700;
        day.advancingVolume = 700;
        day.decliningVolume = 500;
        day.unchangedVolume = 300;
        market.Breadth()[kMonday + 2].totalVolume = 2000;
        market.Breadth()[kMonday + 2].advancingVolume = 700;
        market.Breadth()[kMonday + 2].decliningVolume = 500;
        ASSERT_TRUE(market.SetLastDate(kMonday + 4));
        ASSERT_TRUE(market.SetLastInterdayDate(kMonday + 4));
    }
    const std::string data = ReadFile(platform::FirstLocalPath(platform::GetMarketPaths()) / "NYSE.dat");
    const auto header = platform::AsBytes(data);
    EXPECT_EQ(platform::Load<std::uint16_t>(header, 6), 0xAA55);
    // Business day FirstDate + d lies in block 1 + d / 16, at (d % 16) x 32.
    const int offset = kMonday - ctbday(dmy_to_j(1, 12, 1969)) + 1;
    const std::size_t at =
        512 * (1 + static_cast<std::size_t>(offset / 16)) + 32 * static_cast<std::size_t>(offset % 16);
    EXPECT_EQ(platform::Load<std::int16_t>(header, at), 700);
    EXPECT_EQ(platform::Load<std::int32_t>(header, at + 12), 700);
    EXPECT_EQ(platform::Load<std::int32_t>(header, at + 24), 0) << "stored as given";

    auto nyse = GetTicker("NYSE", OpenMode::Read);
    auto& market = dynamic_cast<Market&>(*nyse);
    EXPECT_EQ(market.Breadth()[kMonday + 1].totalVolume, 1500) << "a missing total is the sum";
    EXPECT_EQ(market.Breadth()[kMonday + 2].unchangedVolume, 800) << "a given total decides the unchanged volume";
    const auto bars = market.ReadBars(kMonday, kMonday + 2);
    ASSERT_EQ(bars.size(), 3U);
    EXPECT_FLOAT_EQ(bars[1].close, 101);
    EXPECT_EQ(bars[1].volume, 1500U);
    EXPECT_FLOAT_EQ(market.Prices()[kMonday + 2].close, 102);
    ASSERT_TRUE(market.SetWeekly(true));
    const tagMarketData week = market.Breadth()[kMonday];
    EXPECT_EQ(week.advancing, 700);
    // The weekly sum is made from the completed totals, so the 1500 counts although the file holds
    // a zero for that day.
    EXPECT_EQ(week.totalVolume, 1500 + 2000);
    EXPECT_EQ(market.GetLastDate(), kMonday + 4);
}

// Reading completes totals in memory even when the file is open for writing. Such a value must not
// mark the record as changed, or merely looking at a market would rewrite its file.
TEST_F(Tickers, MarketOpenedToWriteAndReadChangesNoByte) {
    const platform::Path dat = platform::FirstLocalPath(platform::GetMarketPaths()) / "NYSE.dat";
    {
        auto nyse = GetTicker("NYSE", OpenMode::ReadWrite);
        auto& market = dynamic_cast<Market&>(*nyse);
        market.Breadth()[kMonday].advancingVolume = 1000;  // total left 0: a reader works it out as 1500
        market.Breadth()[kMonday].decliningVolume = 500;
        ASSERT_TRUE(market.SetLastDate(kMonday + 4));
    }
    // A record on New Year's Day, which the holiday table calls closed.
    std::string bytes = ReadFile(dat);
    // New Year's Day 2015 is a Thursday, two business days before kMonday, so its offset is 11764
    // = 735 x 16 + 4, in the same block as kMonday's record.
    const int newYear = ctbday(dmy_to_j(1, 1, 2015)) - ctbday(dmy_to_j(1, 12, 1969)) + 1;
    const std::size_t at =
        512 * (1 + static_cast<std::size_t>(newYear / 16)) + 32 * static_cast<std::size_t>(newYear % 16);
    ASSERT_LT(at + 32, bytes.size());
    bytes[at] = 9;
    WriteFile(dat, bytes);
    {
        auto nyse = GetTicker("NYSE", OpenMode::ReadWrite);
        auto& market = dynamic_cast<Market&>(*nyse);
        EXPECT_EQ(market.Breadth()[kMonday].totalVolume, 1500);
        // Runs far to both sides of the stored records, past the last date too, so that pages are
        // replaced along the way and a page wrongly taken as changed would be written.
        for (int d = -300; d < 300; ++d) (void)market.Breadth()[kMonday + d];
        EXPECT_TRUE(market.Close());
    }
    // Compared inside EXPECT_TRUE, so a mismatch does not print two binary files of more than 370
    // KB.
    EXPECT_TRUE(ReadFile(dat) == bytes) << "the breadth file was written back";
}

// A market needs the Market class. A plain Ticker goes bad whether the class comes from a master
// record or from the argument, and the .mkt file is compared after both objects are destroyed, so
// a write on closing would show.
TEST_F(Tickers, PlainTickerRefusesAMarket) {
    const platform::Path mkt = platform::FirstLocalPath(platform::GetMarketPaths()) / "NYSE.mkt";
    const std::string before = ReadFile(mkt);
    const auto record = MasterList(OpenMode::Read).FindTicker("NYSE");
    ASSERT_TRUE(record);
    {
        Ticker fromRecord(*record, OpenMode::ReadWrite);
        EXPECT_TRUE(fromRecord.isBad());
        Ticker byClass("NYSE", OpenMode::ReadWrite, ClassType::Market);
        EXPECT_TRUE(byClass.isBad());
    }
    EXPECT_TRUE(ReadFile(mkt) == before);
    EXPECT_EQ(GetTicker(*record, OpenMode::Read)->GetClass(), ClassType::Market) << "GetTicker opens it as a Market";
}

// Five days of 7000 make 35000, beyond a 16-bit count, and five of 1,000,000,000 go beyond 32
// bits. The sums stop at the limits of their types; wrapped around, 35000 would show as -30536.
TEST_F(Tickers, WeeklyBreadthSumsHoldAtTheirLimits) {
    {
        auto nyse = GetTicker("NYSE", OpenMode::ReadWrite);
        auto& market = dynamic_cast<Market&>(*nyse);
        for (int d = 0; d < 5; ++d) {
            market.Breadth()[kMonday + d].advancing = 7000;
            market.Breadth()[kMonday + d].declining = -7000;
            market.Breadth()[kMonday + d].advancingVolume = 1'000'000'000;
        }
        ASSERT_TRUE(market.SetLastDate(kMonday + 4));
    }
    auto nyse = GetTicker("NYSE", OpenMode::Read);
    auto& market = dynamic_cast<Market&>(*nyse);
    ASSERT_TRUE(market.SetWeekly(true));
    const tagMarketData week = market.Breadth()[kMonday];
    EXPECT_EQ(week.advancing, 32767);
    EXPECT_EQ(week.declining, -32768);
    EXPECT_EQ(week.advancingVolume, 2147483647);
}

// A market needs more than a symbol, such as its index and data name, so Create on the constructor
// goes bad and CreateMarket is the way to make one. A symbol already in use is refused even with a
// different data name.
TEST_F(Tickers, MarketCannotBeCreatedByOpening) {
    Market market("NEWMKT", OpenMode::Create);
    EXPECT_TRUE(market.isBad());
    EXPECT_TRUE(CreateMarket({.symbol = "AMEX",
                              .marketCode = "AM",
                              .sourceD = false,
                              .index = "XAX",
                              .dataName = "AMEXC",
                              .firstDate = kMonday}));
    EXPECT_FALSE(CreateMarket({.symbol = "AMEX", .dataName = "AMEX2", .firstDate = kMonday})) << "taken";
    auto amex = GetTicker("AMEX", OpenMode::Read);
    ASSERT_TRUE(amex);
    EXPECT_EQ(dynamic_cast<Market&>(*amex).GetDataName(), "AMEXC");
}

// Tests both sides of the limit: kMaxPathLength characters are accepted, one more is refused. A
// refused update leaves the old record in place, and a refused add leaves none, so a shortened
// directory never gets into the table.
TEST_F(Tickers, MasterRecordWithADirectoryTooLongIsRefused) {
    MasterList master(OpenMode::ReadWrite);
    SymDesc record{.ticker = "DEEP", .path = std::string(kMaxPathLength, 'd'), .type = ClassType::Stock};
    ASSERT_TRUE(master.AddTicker(record)) << "the longest directory that fits";
    record.path += "/";
    EXPECT_FALSE(master.UpdateTicker(record));
    EXPECT_EQ(master.FindTicker("DEEP")->path, std::string(kMaxPathLength, 'd'));
    record.ticker = "DEEPER";
    EXPECT_FALSE(master.AddTicker(record));
    EXPECT_FALSE(master.FindTicker("DEEPER"));
    EXPECT_NE(home_.Log().find("is too long for the master table"), std::string::npos);
}

// Edits go to a copy, and the ticker's own file changes only on Save. Destroying the object
// without saving drops them. SaveAs makes a further ticker from the same copy and rejects a name
// that would lead out of the directory.
TEST_F(Tickers, TempTickerSavesInOneStep) {
    market_.Stock("TMP", kMonday, {10, 11, 12});
    const platform::Path file = platform::FirstLocalPath(platform::GetEquityPaths()) / "TMP.dta";
    const std::string before = ReadFile(file);
    {
        TempTicker temp("TMP", false);
        ASSERT_FALSE(temp.isBad());
        temp.Prices()[kMonday + 1].close = 20;
        EXPECT_EQ(ReadFile(file), before) << "the copy takes the changes";
    }
    EXPECT_EQ(ReadFile(file), before) << "nothing saved";
    {
        TempTicker temp("TMP", false);
        temp.Prices()[kMonday + 1].close = 20;
        ASSERT_TRUE(temp.Save());
        ASSERT_TRUE(temp.SaveAs("TMP2"));
        EXPECT_FALSE(temp.SaveAs("../TMP3"));
    }
    EXPECT_FLOAT_EQ(GetTicker("TMP", OpenMode::Read)->Prices()[kMonday + 1].close, 20);
    EXPECT_FLOAT_EQ(GetTicker("TMP2", OpenMode::Read)->Prices()[kMonday + 2].close, 12);
    EXPECT_TRUE(TempTicker("NYSE", true).isBad()) << "markets have no price file to copy";
}

// Each process opens the master anew for every record, so the four take turns 160 times instead of
// once each. With the NYSE record that makes 161, and each symbol is looked up as well, since a
// record could be in the table but missing from the index.
TEST_F(Tickers, FourWritersLoseNoTicker) {
    constexpr int kWriters = 4;
    constexpr int kEach = 40;
    std::vector<std::unique_ptr<tickvane::test::ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<tickvane::test::ChildProcess>([w] {
            for (int n = 0; n < kEach; ++n) {
                MasterList master(OpenMode::ReadWrite);
                SymDesc record{.ticker = fmt::format("W{}N{}", w, n), .type = ClassType::Stock, .active = true};
                if (!master.AddTicker(record)) return 1;
            }
            return 0;
        }));
    }
    for (auto& writer : writers) EXPECT_EQ(writer->Wait(), 0);
    MasterList master(OpenMode::Read);
    EXPECT_EQ(master.AllTickers().size(), 1U + kWriters * kEach);
    EXPECT_EQ(master.GetNumRecords(), 1 + kWriters * kEach);
    for (int w = 0; w < kWriters; ++w)
        for (int n = 0; n < kEach; ++n) EXPECT_TRUE(master.FindTicker(fmt::format("W{}N{}", w, n))) << w << " " << n;
}

// Adds tickers 0..count-1 that are not there yet, with an update and a delete among them.
int WriteTickers(int count) {
    // A full run ends in the same state whatever an interrupted one left behind. At n = 7, K006 is
    // deleted; a later run finds it missing at n = 6, adds and updates it, and deletes it again at
    // 7. Of 150 tickers, 21 are deleted this way and 129 remain.
    for (int n = 0; n < count; ++n) {
        MasterList master(OpenMode::ReadWrite);
        const std::string symbol = fmt::format("K{:03}", n);
        if (!master.FindTicker(symbol)) {
            SymDesc record{.ticker = symbol, .description = "first", .type = ClassType::Stock};
            if (!master.AddTicker(record)) return 1;
        }
        if (n % 3 == 0) {
            SymDesc record{.ticker = symbol, .description = "updated", .type = ClassType::Index};
            if (!master.UpdateTicker(record)) return 2;
        }
        if (n % 7 == 0 && n > 0) (void)master.DeleteTicker(fmt::format("K{:03}", n - 1));
    }
    return 0;
}

// Takes one undisturbed run as the expected result, then kills writers at random moments and lets
// a last run finish. An unfinished change must be undone on the next open, or that run would fail
// or end with other records.
TEST_F(Tickers, KilledWriterEndsLikeOneNeverKilled) {
    constexpr int kCount = 150;
    ASSERT_EQ(WriteTickers(kCount), 0);
    const auto expected = MasterList(OpenMode::Read).AllTickers();
    const platform::Path directory = MasterTableDirectory();
    std::mt19937 random(99);
    // A busy machine may let every kill fall between changes, so rounds go on until one fell inside.
    const auto recovered = [&] { return home_.Log().find("Undid an unfinished change") != std::string::npos; };
    for (int round = 0; round < 6 || (round < 40 && !recovered()); ++round) {
        (void)platform::QOR_Delete(directory / "master.vdf");
        (void)platform::QOR_Delete(directory / "master.ndx");
        { MasterList fresh(OpenMode::Create); }
        // Each writer starts on what the one killed before it left, without any cleaning up
        // between them, so recovery is also tried on a table that was recovered already. The delay
        // ranges from 1 to about 301 milliseconds.
        for (int kill = 0; kill < 4; ++kill) {
            tickvane::test::ChildProcess writer([] { return WriteTickers(kCount); });
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 300000));
            writer.Kill();
        }
        ASSERT_EQ(WriteTickers(kCount), 0) << "round " << round;
        auto actual = MasterList(OpenMode::Read).AllTickers();
        // The table made by Create has no NYSE record, while the expected list comes from the
        // home's first table, which has one. It is removed from both lists so that only the
        // writers' tickers are compared.
        std::erase_if(actual, [](const SymDesc& d) { return d.ticker == "NYSE"; });
        auto wanted = expected;
        std::erase_if(wanted, [](const SymDesc& d) { return d.ticker == "NYSE"; });
        ASSERT_EQ(actual, wanted) << "round " << round;
    }
    // Without one recovery in the log, equal tables would prove nothing about unfinished changes,
    // so the test fails rather than pass by luck.
    EXPECT_TRUE(recovered()) << "no kill fell inside a change";
}

// First come three kinds of damage with a known message each, then 100 rounds of random damage
// where either outcome is fine: GetTicker may refuse the market, or open it and serve whatever the
// bytes give, as long as the process survives.
TEST_F(Tickers, DamagedMarketFilesNeverCrash) {
    const platform::Path directory = platform::FirstLocalPath(platform::GetMarketPaths());
    const std::string mkt = ReadFile(directory / "NYSE.mkt");
    std::string dat = ReadFile(directory / "NYSE.dat");
    struct Damage {
        std::string mkt;
        std::string dat;
        std::string logged;
    };
    std::string strayName = mkt;
    // Puts a name with a path in the second field of eight bytes, where the data file's name is
    // expected. Used as it stands, it would point outside the market directory.
    strayName.replace(8, 8, std::string("../x\0\0\0\0", 8));  // source 'D': name 1 is the data file
    const Damage damages[] = {
        {mkt.substr(0, 20), dat, "The market file"},
        {mkt, dat.substr(0, 4), "its breadth file is cut short"},
        {strayName, dat, "names no usable data file"},
    };
    for (const Damage& damage : damages) {
        WriteFile(directory / "NYSE.mkt", damage.mkt);
        WriteFile(directory / "NYSE.dat", damage.dat);
        EXPECT_FALSE(GetTicker("NYSE", OpenMode::Read)) << damage.logged;
        EXPECT_NE(home_.Log().find(damage.logged), std::string::npos) << damage.logged;
    }
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 100; ++round) {
        std::string badMkt = mkt;
        std::string badDat = dat;
        // Even rounds damage the .mkt file and odd ones the .dat. Both are written each time, so
        // one of them is always sound.
        std::string& victim = round % 2 == 0 ? badMkt : badDat;
        if (round % 4 == 0) victim.resize(random() % victim.size());
        // Overwrites up to seven bytes. The cut before it can leave nothing, and the check for
        // empty then prevents a remainder by zero.
        for (int flips = static_cast<int>(random() % 8); flips > 0 && !victim.empty(); --flips)
            victim[random() % victim.size()] = static_cast<char>(random());
        WriteFile(directory / "NYSE.mkt", badMkt);
        WriteFile(directory / "NYSE.dat", badDat);
        auto nyse = GetTicker("NYSE", OpenMode::Read);
        if (!nyse) continue;
        auto& market = dynamic_cast<Market&>(*nyse);
        (void)market.ReadBreadth(market.GetDataFirstDate(), market.GetDataFirstDate() + 300);
        (void)market.ReadBars(kMonday, kMonday + 30);
    }
}

}  // namespace
}  // namespace tickvane::marketdb
