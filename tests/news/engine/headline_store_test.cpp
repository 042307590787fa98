/*
 * Checks the headline table from the bytes of one record up to the upkeep of the whole store. Most
 * tests reach the store through a database object, which opens it on demand and can close it again
 * when idle. Deleting and purging also touch the article files beside the table and the news
 * markers on a ticker's chart, so those tests look at all three. Each test has a home directory of
 * its own, so no headlines carry over.
 */
#include "news/engine/headline_store.h"

#include <array>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawings/ticker_attributes.h"
#include "marketdb/calendar/date_text.h"
#include "news/engine/news_markers.h"
#include "news/engine/store_upkeep.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::news {
namespace {

using marketdb::dmy_to_j;
using testing::ElementsAre;

HeadlineRecord Headline(std::string ticker, CalendarDay date, TimeOfDay time, std::string text,
                        std::string article = {}) {
    HeadlineRecord record;
    record.ticker = std::move(ticker);
    record.date = date;
    record.time = time;
    record.headline = std::move(text);
    record.article = std::move(article);
    return record;
}

std::vector<std::string> Texts(const std::vector<StoredHeadline>& stored) {
    std::vector<std::string> texts;
    for (const StoredHeadline& s : stored) texts.push_back(s.record.headline);
    return texts;
}

// A new set is built on each call, so a count after a change never comes from a set loaded before
// it.
int MarkersOf(const std::string& ticker) {
    drawings::TickerAttributes set(ticker);
    int count = 0;
    for (const drawings::Attribute* drawing : set.All()) count += drawing->Kind() == drawings::AttributeKind::News;
    return count;
}

// The fields follow each other without padding: ticker at 0, date at 9, time at 11, article id at
// 15, headline at 32, article file at 113 and flags at 126. Numbers are stored low byte first.
// Each text field is one byte longer than the text it can hold, and that byte keeps the closing
// zero.
TEST(HeadlineRecordTest, LaysOutItsFieldsPackedAndKeepsEachTextsZero) {
    // Ticker, headline and id are all too long for their fields (9 characters for 8, 90 for 80, 17
    // for 16), so loading the record back must give the shortened texts.
    HeadlineRecord record =
        Headline("ABCDEFGHI", CalendarDay{0x1234}, 0x01020304, std::string(90, 'h'), "12345678901234567");
    record.articleFile = "ZU00ABCD.TXT";
    record.flags = kTaggedFlag | kReadFlag;
    std::array<std::byte, HeadlineRecord::kSize> bytes{};
    record.Store(bytes);
    const auto at = [&](std::size_t i) { return static_cast<int>(bytes[i]); };
    EXPECT_EQ(at(7), 'H');  // eight characters, then the zero of a 9-byte field
    EXPECT_EQ(at(8), 0);
    EXPECT_EQ(at(9), 0x34);  // the date, unaligned at 9
    EXPECT_EQ(at(10), 0x12);
    EXPECT_EQ(at(11), 0x04);  // the time at 11
    EXPECT_EQ(at(14), 0x01);
    EXPECT_EQ(at(15 + 15), '6');  // 16 characters of the id
    EXPECT_EQ(at(15 + 16), 0);
    EXPECT_EQ(at(32 + 79), 'h');  // 80 of the headline
    EXPECT_EQ(at(32 + 80), 0);
    EXPECT_EQ(at(113), 'Z');
    EXPECT_EQ(at(126), 0x05);
    EXPECT_EQ(at(127), 0x00);
    const HeadlineRecord back = HeadlineRecord::Load(bytes);
    EXPECT_EQ(back.ticker, "ABCDEFGH");
    EXPECT_EQ(back.headline, std::string(80, 'h'));
    EXPECT_EQ(back.article, "1234567890123456");
    EXPECT_EQ(back.date, CalendarDay{0x1234});
    EXPECT_EQ(back.time, 0x01020304);
}

// A name may have 12 characters, as ZU00ABCD.TXT has, which fills the record's 13-byte field with
// its zero; the last case has 13. Path separators and two dots in a row are refused anywhere in
// the name, and the store's own file names are refused in either case.
TEST(HeadlineRecordTest, AnArticleFileIsABareNameThatIsNoneOfTheStoresOwn) {
    const std::pair<std::string_view, bool> cases[] = {
        {"ZU00ABCD.TXT", true}, {"a.txt", true},         {"", false},       {"../x", false},
        {"..", false},          {"a/b", false},          {"a\\b", false},   {"HDLINES.VDF", false},
        {"hdlines.ndx", false}, {"hdcompct.vdf", false}, {"x..txt", false}, {"ABCDEFGHIJKLM", false},
    };
    for (const auto& [name, usable] : cases) EXPECT_EQ(IsArticleFileName(name), usable) << name;
}

class HeadlineStoreTest : public testing::Test {
protected:
    [[nodiscard]] platform::Path News() const { return platform::FirstLocalPath(platform::GetNewsPaths()); }

    // The home comes before the database, so the directories are set up before a store can be
    // opened in them.
    test::TestHome home_;
    HeadlineDatabase database_;
    // Friday 5 January 2024 and the weekend after it.
    const CalendarDay friday_ = dmy_to_j(5, 1, 2024);
    const CalendarDay saturday_ = dmy_to_j(6, 1, 2024);
};

TEST_F(HeadlineStoreTest, AMissingTableIsMadeAndAHeadlineThatArrivesTwiceIsStoredOnce) {
    HeadlineStore* store = database_.Store();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(platform::QOR_Access(News() / "hdlines.vdf"));
    HeadlineRecord first = Headline("IBM", friday_, 3600, "Rises");
    ASSERT_EQ(store->Add(first), HeadlineStore::Added::New);
    auto stored = store->Find(first);
    ASSERT_TRUE(stored);
    stored->record.flags = kTaggedFlag;
    ASSERT_TRUE(store->Update(stored->record));
    // "first" still has no flags while the stored record is tagged; adding it again must not write
    // over the stored one.
    EXPECT_EQ(store->Add(first), HeadlineStore::Added::Existed);
    EXPECT_EQ(store->Count(), 1);
    EXPECT_EQ(store->Find(first)->record.flags, kTaggedFlag);  // the stored one keeps its flags
}

// Another program reads the table through its own store: it sees what was added once the idle close wrote the header.
TEST_F(HeadlineStoreTest, AnIdleCloseWaitsForEveryHoldAndLetsOtherReadersSeeTheHeadlines) {
    {
        // While a hold lives, CloseIfIdle leaves the store open. The inner block ends the hold, so
        // the same call then closes it.
        const HeadlineDatabase::Hold hold(database_);
        ASSERT_EQ(database_.Store()->Add(Headline("IBM", friday_, 0, "Rises")), HeadlineStore::Added::New);
        database_.CloseIfIdle();
        EXPECT_TRUE(database_.IsOpen());
    }
    database_.CloseIfIdle();
    EXPECT_FALSE(database_.IsOpen());
    const std::unique_ptr<HeadlineStore> reader = HeadlineStore::Open(News());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Count(), 1);
}

TEST_F(HeadlineStoreTest, ATickersHeadlinesComeOldestFirstAndAloneInKeyOrder) {
    HeadlineStore& store = *database_.Store();
    // "IB" and "IBMX" are neighbours of "IBM" in key order, so a match on only part of the ticker
    // would let them in. The two records with equal day and time differ by id, and the empty id
    // comes first.
    for (const HeadlineRecord& r : {Headline("IBMX", friday_, 0, "other"), Headline("IBM", saturday_, 10, "late"),
                                    Headline("IBM", friday_, 20, "early"), Headline("IBM", friday_, 20, "with id", "A"),
                                    Headline("IB", friday_, 0, "shorter")}) {
        ASSERT_EQ(store.Add(r), HeadlineStore::Added::New);
    }
    EXPECT_THAT(Texts(store.OfTicker("IBM")), ElementsAre("early", "with id", "late"));
    EXPECT_THAT(Texts(store.OfTicker("ibm")), ElementsAre("early", "with id", "late"));
    EXPECT_TRUE(store.OfTicker("MSFT").empty());
}

TEST_F(HeadlineStoreTest, ADamagedTableIsAFailedOpenAndIsNotReplaced) {
    test::WriteFile(News() / "hdlines.vdf", "this is no table");
    test::WriteFile(News() / "hdlines.ndx", "nor is this an index");
    EXPECT_EQ(database_.Store(), nullptr);
    test::RecordingProgress progress;
    // Compacting needs the store open, so it fails as well, and it must leave neither a changed
    // table nor a scratch table behind.
    EXPECT_EQ(CompactHeadlines(database_, progress), UpkeepResult::Failed);
    EXPECT_EQ(test::ReadFile(News() / "hdlines.vdf"), "this is no table");
    EXPECT_FALSE(platform::QOR_Access(News() / "hdcompct.vdf"));
}

TEST_F(HeadlineStoreTest, DeletingTheLastHeadlineOfABusinessDayRemovesItsMarkerAndArticle) {
    HeadlineStore& store = *database_.Store();
    HeadlineRecord onFriday = Headline("IBM", friday_, 0, "Friday's");
    HeadlineRecord onSaturday = Headline("IBM", saturday_, 0, "Saturday's");
    onSaturday.articleFile = "ZU000001.TXT";
    test::WriteFile(News() / "ZU000001.TXT", "text");
    ASSERT_EQ(store.Add(onFriday), HeadlineStore::Added::New);
    ASSERT_EQ(store.Add(onSaturday), HeadlineStore::Added::New);
    ASSERT_EQ(PostNewsMarker("IBM", onFriday.Day()), MarkerChange::Added);
    EXPECT_EQ(PostNewsMarker("IBM", onSaturday.Day()), MarkerChange::Unchanged);  // Saturday folds onto Friday
    EXPECT_EQ(MarkersOf("IBM"), 1);

    // Friday still has news after Saturday's headline goes.
    ASSERT_TRUE(DeleteHeadline(store, onSaturday));
    EXPECT_FALSE(platform::QOR_Access(News() / "ZU000001.TXT"));
    EXPECT_EQ(MarkersOf("IBM"), 1);
    ASSERT_TRUE(DeleteHeadline(store, onFriday));
    EXPECT_EQ(MarkersOf("IBM"), 0);
    // The headline is already gone, so a second delete reports false.
    EXPECT_FALSE(DeleteHeadline(store, onFriday));
}

TEST_F(HeadlineStoreTest, PurgeWithCompactKeepsExactlyTheNewerHeadlinesAndLeavesNoScratchTable) {
    HeadlineStore& store = *database_.Store();
    // The cutoff day itself is kept: days 1 and 2 go, days 3 to 5 stay.
    const CalendarDay cutoff = dmy_to_j(3, 1, 2024);
    for (int day = 1; day <= 5; ++day) {
        HeadlineRecord record = Headline("IBM", dmy_to_j(day, 1, 2024), 0, "day " + std::to_string(day));
        record.articleFile = "A" + std::to_string(day) + ".TXT";
        test::WriteFile(News() / record.articleFile, "text");
        ASSERT_EQ(store.Add(record), HeadlineStore::Added::New);
        ASSERT_NE(PostNewsMarker("IBM", record.Day()), MarkerChange::Failed);
    }
    test::RecordingProgress progress;
    ASSERT_EQ(PurgeHeadlines(database_, cutoff, progress), UpkeepResult::Done);
    ASSERT_EQ(CompactHeadlines(database_, progress), UpkeepResult::Done);
    // The store is asked for again here, as compacting has rewritten the table since the reference
    // above was taken.
    EXPECT_THAT(Texts(database_.Store()->OfTicker("IBM")), ElementsAre("day 3", "day 4", "day 5"));
    for (int day = 1; day <= 5; ++day)
        EXPECT_EQ(platform::QOR_Access(News() / ("A" + std::to_string(day) + ".TXT")), day >= 3) << day;
    // 3 to 5 January 2024 are Wednesday to Friday, three separate business days, so each keeps a
    // marker of its own.
    EXPECT_EQ(MarkersOf("IBM"), 3);
    for (const auto& [name, bytes] : test::StoredFiles(News())) EXPECT_EQ(name.find("hdcompct"), std::string::npos);
}

TEST_F(HeadlineStoreTest, ACancelledCompactKeepsTheOldTable) {
    HeadlineStore& store = *database_.Store();
    ASSERT_EQ(store.Add(Headline("IBM", friday_, 0, "kept")), HeadlineStore::Added::New);
    test::RecordingProgress progress;
    // The run is cancelled before it can finish, so the old table must still be in place and the
    // scratch table gone.
    progress.cancelAfter = 0;
    EXPECT_EQ(CompactHeadlines(database_, progress), UpkeepResult::Cancelled);
    EXPECT_THAT(Texts(database_.Store()->OfTicker("IBM")), ElementsAre("kept"));
    EXPECT_FALSE(platform::QOR_Access(News() / "hdcompct.vdf"));
}

TEST(PurgeDayTest, GoesFifteenBusinessDaysBackThenOverHolidays) {
    const test::TestHome home;
    // Fifteen business days are three weeks: before Tuesday 2 July 2024 lies Tuesday 11 June. Three weeks before
    // Thursday 25 July 2024 is Thursday 4 July, Independence Day, so the day before it is taken.
    const std::pair<CalendarDay, CalendarDay> cases[] = {
        {dmy_to_j(2, 7, 2024), dmy_to_j(11, 6, 2024)},
        {dmy_to_j(25, 7, 2024), dmy_to_j(3, 7, 2024)},
    };
    for (const auto& [today, expected] : cases)
        EXPECT_EQ(marketdb::cfbday(DefaultPurgeDay(marketdb::ctbday(today))), expected) << marketdb::ToIsoDate(today);
}

}  // namespace
}  // namespace tickvane::news
