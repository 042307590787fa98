/*
 * Runs whole scan file jobs against a small market and checks what they leave behind: values,
 * ranks, ratings, the report file, ticker lists and new tickers. Most tests write a scan file,
 * adjust the fixture's job, which imports and ranks by default, and pass one Answering object to
 * RunScanFile both as progress and as the one who answers. In the VALUE strategy a low PE ranks
 * high with weight 60 and a high ROE ranks high with weight 40. Data stays stored between the runs
 * of one test, and some tests depend on that.
 */
#include "fundamentals/engine/scan_file_run.h"

#include <gtest/gtest.h>

#include "fundamentals/data/compute_rank.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/data/report_file.h"
#include "marketdb/lists/user_list.h"
#include "marketdb/tickers/master_list.h"
#include "marketdb/tickers/ticker.h"
#include "support/fundamentals/value_strategy.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::fundamentals {
namespace {

using marketdb::BusinessDay;

using test::kPE;
using test::kROE;
// The same day as in the header that ScanText writes; the two have to change together.
const BusinessDay kScanDay = marketdb::ctbday(marketdb::dmy_to_j(13, 3, 1998));

// Answers every question with yes, and the missing-tickers question as told; keeps what it was asked.
class Answering : public platform::Progress, public ScanFileQuestions {
public:
    void SetTitle(std::string_view) override {}
    void SetLine(int, std::string_view) override {}
    void SetPosition(std::int64_t, std::int64_t) override {}
    bool Canceled() override { return cancel; }
    void ResetCancel() override {}
    bool Ask(std::string_view question, bool) override {
        questions.emplace_back(question);
        return true;
    }
    void Message(std::string_view text) override { messages.emplace_back(text); }
    // Each request is kept, so a test can check how often the question came and which case it
    // showed.
    MissingTickersAnswer AskMissingTickers(const MissingTickers& missing) override {
        asked.push_back(missing);
        return answer;
    }
    // An empty startDate plays a user who gives no date; the counter tells whether the question
    // came at all.
    std::optional<BusinessDay> AskStartDate() override {
        ++datesAsked;
        return startDate;
    }
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    bool cancel = false;
    std::vector<MissingTickers> asked;
    MissingTickersAnswer answer = MissingTickersAnswer::GoOn;
    std::optional<BusinessDay> startDate;
    int datesAsked = 0;
};

// A row is the symbol, the PE text and the ROE text. The width of 6 is a minimum, so longer text
// passes uncut, which lets a row carry a further field behind its ROE.
std::string ScanText(const std::vector<std::tuple<std::string, std::string, std::string>>& rows) {
    std::string text = "ProSearch 5.0 scan - 03/13/98\n\n";
    for (const auto& [ticker, pe, roe] : rows) {
        text += fmt::format(" >{:<18}- {} Inc\n", ticker, ticker);
        text += fmt::format("   PE   = {:>6}  ROE  = {:>6}\n\n", pe, roe);
    }
    return text;
}

class ScanFileRun : public ::testing::Test {
protected:
    void SetUp() override {
        const BusinessDay first = kScanDay - 5;
        market_.Stock("AAA", first, {1, 2}).Stock("BBB", first, {1, 2}).Stock("CCC", first, {1, 2});
        // OLD is in no scan file; it serves as the former member of a report list.
        market_.Stock("DDD", first, {1, 2}).Stock("OLD", first, {1, 2});
        test::WriteValueStrategy();
        job_.file = home_.Outside() / "SCAN.TXT";
        job_.import = true;
        job_.rank = true;
    }

    static std::map<std::string, int> Ratings() { return test::StoredRatings(); }

    static std::vector<std::string> Members(const std::string& list) { return test::ListMembers(list); }

    test::TestHome home_;
    test::MarketBuilder market_;
    Answering progress_;
    ScanFileJob job_;
};

TEST_F(ScanFileRun, ImportsRanksAndListsTheStrategy) {
    test::WriteFile(job_.file,
                    ScanText({{"AAA", "10", "20"}, {"BBB", "15", "30"}, {"CCC", "20", "10"}, {"DDD", "N/A", "5"}}));
    const ScanFileOutcome outcome = RunScanFile(job_, progress_, progress_);
    ASSERT_TRUE(outcome.ok) << (progress_.messages.empty() ? "" : progress_.messages.back());
    EXPECT_EQ(outcome.accepted, (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD"}));
    // PE ranks AAA, BBB and CCC at 100, 67 and 33, as DDD has no value; ROE ranks all four at 75,
    // 100, 50 and 25. AAA gets 0.6 * 100 + 0.4 * 75 = 90, BBB 40.2 + 40 = 80.2, cut to 80, and CCC
    // 19.8 + 20 = 39.8, cut to 39. DDD lacks a PE rank and gets no rating.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 90}, {"BBB", 80}, {"CCC", 39}}));
    FundData data(platform::OpenMode::Read);
    EXPECT_EQ(data.FindFundamentals("AAA", 'P', kPE)->date, kScanDay);
    // A value of N/A is stored as a record of its own and not left out.
    EXPECT_EQ(data.FindFundamentals("DDD", 'P', kPE)->value, kNotAvailable);
    EXPECT_EQ(data.FindFundamentals("AAA", 'P', kRatingField)->date, kScanDay);
    EXPECT_EQ(test::ReadFile(ReportFilePath("VALUE")).size(), 40U);
    // DDD was accepted but has no rating, so it is missing from the strategy's list.
    EXPECT_EQ(Members("VALUE"), (std::vector<std::string>{"AAA", "BBB", "CCC"}));
    EXPECT_TRUE(progress_.questions.empty());
}

TEST_F(ScanFileRun, TheScanDateIsMonthFirstWhateverTheUsersOrder) {
    // iDate=1 is the Windows setting for day-first dates; read that way, 03/13/98 would have a
    // month 13.
    test::WriteFile(home_ / "win.ini", "[intl]\niDate=1\nsDate=/\n");
    test::WriteFile(job_.file, ScanText({{"AAA", "10", "20"}}));
    job_.rank = false;
    const ScanFileOutcome outcome = RunScanFile(job_, progress_, progress_);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.date, kScanDay);
    EXPECT_EQ(FundData(platform::OpenMode::Read).FindFundamentals("AAA", 'P', kPE)->date, kScanDay);
}

// Ranking without importing ranks the data stored before; the report and the ratings are of the day of the ranking,
// as a rerank's are, since the run read no date from the file.
TEST_F(ScanFileRun, RankingWithoutImportingIsDatedTheDayOfTheRanking) {
    test::WriteFile(job_.file, ScanText({{"AAA", "10", "20"}, {"BBB", "15", "30"}, {"CCC", "20", "10"}}));
    job_.rank = false;
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok);
    // Sets the current time a week past the scan day, so that a date taken from the file would not
    // match.
    const test::ScopedEnvironment now("TICKVANE_NOW", "1998-03-20T20:00");
    const BusinessDay rankDay = marketdb::ctbday(marketdb::dmy_to_j(20, 3, 1998));
    job_.import = false;
    job_.rank = true;
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok)
        << (progress_.messages.empty() ? "" : progress_.messages.back());
    // PE 100, 67, 33 and ROE 67, 100, 33, weighted 60 and 40.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 86}, {"BBB", 80}, {"CCC", 33}}));
    EXPECT_EQ(FundData(platform::OpenMode::Read).FindFundamentals("AAA", 'P', kRatingField)->date, rankDay);
    const auto report = ReadReport("VALUE");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->date, rankDay);
}

TEST_F(ScanFileRun, FieldsRankedByTheScanFileRankOnlyItsTickers) {
    {
        CritData criteria(platform::OpenMode::ReadWrite);
        // Adding PE again replaces its stored criteria; ROE goes on ranking against all stocks.
        ASSERT_TRUE(criteria.AddCritera({kPE, 'P', true, kAscending, RankSource::ScanFile, 60}));
    }
    test::WriteFile(job_.file, ScanText({{"AAA", "10", "20"}, {"BBB", "15", "30"}, {"CCC", "20", "10"}}));
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok);
    // PE among the three: 100, 67, 33; ROE among all four stocks, DDD without a value: 67, 100, 33.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 86}, {"BBB", 80}, {"CCC", 33}}));

    test::WriteFile(job_.file, ScanText({{"AAA", "10", "20"}, {"BBB", "15", "30"}}));
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok);
    // PE among AAA and BBB: 100, 50; CCC keeps its ROE but has no PE rank, so no rating.
    EXPECT_EQ(Ratings(), (std::map<std::string, int>{{"AAA", 86}, {"BBB", 70}}));
    FundData data(platform::OpenMode::Read);
    // The PE rank of 33 from the first run has to go, or CCC would keep a rating based on a scan
    // file it is no longer in.
    EXPECT_EQ(data.FindFundamentals("CCC", 'P', kPE)->rank, kNoRank);
}

TEST_F(ScanFileRun, AReportListKeepsOldMembersAfterTheNewOnes) {
    market_.List("TOP", {{"TOP", "OLD"}, {"TOP", "BBB"}});
    test::WriteFile(job_.file, ScanText({{"AAA", "10", "20"}, {"BBB", "15", "30"}}));
    job_.rank = false;
    job_.createReportList = true;
    job_.reportList = "TOP";
    job_.clearReportList = false;
    job_.limit = 3;
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok);
    // BBB is both an old and a new member: it takes its new place and is not repeated.
    EXPECT_EQ(Members("TOP"), (std::vector<std::string>{"AAA", "BBB", "OLD"}));

    job_.clearReportList = true;
    job_.limit = 1;
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok);
    EXPECT_EQ(Members("TOP"), (std::vector<std::string>{"AAA"}));
}

TEST_F(ScanFileRun, ARatingOrderListFollowsTheRatings) {
    // CCC comes first in the file, so the limit of 2 has to be applied after sorting; applied
    // before, it would leave CCC and AAA.
    test::WriteFile(job_.file, ScanText({{"CCC", "20", "10"}, {"AAA", "10", "20"}, {"BBB", "15", "30"}}));
    job_.createReportList = true;
    job_.reportList = "BEST";
    job_.order = ReportListOrder::Rating;
    job_.limit = 2;
    ASSERT_TRUE(RunScanFile(job_, progress_, progress_).ok);
    EXPECT_EQ(Members("BEST"), (std::vector<std::string>{"AAA", "BBB"}));
}

TEST_F(ScanFileRun, ShortLinesSeparateTickersAndNeverEndTheFile) {
    // ZZZZ and .XYZ are dropped as tickers, while the lines "short" and "x" end a ticker without
    // ending the file. The last ticker line has no description and still counts.
    std::string text = "ProSearch - 3/13/1998\n >ZZZZ              - skipped\nshort\n";
    text += " >.XYZ              - invalid\n\n >BBB               - Bravo\n   PE   =     15  ROE  =     30\n";
    text += "x\n >AAA\n   PE   =     10  ROE  =     20\n";
    test::WriteFile(job_.file, text);
    job_.rank = false;
    const ScanFileOutcome outcome = RunScanFile(job_, progress_, progress_);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.accepted, (std::vector<std::string>{"BBB", "AAA"}));
    EXPECT_NE(home_.Log().find("ZZZZ not a valid stock ticker - ignored"), std::string::npos);
}

TEST_F(ScanFileRun, RefusesFilesWithoutADateOrKnownTickers) {
    // The cases fail in turn on the missing date, on a header of another program despite its date,
    // on the tickers and on the fields.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ProSearch scan of no day\n >AAA               - Alpha\n   PE   =     10\n",
         "No valid fundamental date was found in your Scan File!"},
        {"Some other program 03/13/98\n >AAA               - Alpha\n", "No valid fundamental date"},
        {"ProSearch 03/13/98\n >QQQ               - Unknown\n   PE   =     10\n",
         "There are no tickers in your Scan File which are in your Master Ticker List!"},
        {"ProSearch 03/13/98\n >AAA               - Alpha\n   XYZ  =     10\n",
         "None of the fields in your Scan File are in your Selected Fields List."},
    };
    for (const auto& [text, message] : cases) {
        test::WriteFile(job_.file, text);
        // Otherwise a message from the case before could satisfy the check.
        progress_.messages.clear();
        const ScanFileOutcome outcome = RunScanFile(job_, progress_, progress_);
        EXPECT_FALSE(outcome.ok) << text;
        ASSERT_FALSE(progress_.messages.empty()) << text;
        EXPECT_NE(progress_.messages.back().find(message), std::string::npos) << progress_.messages.back();
    }
    // None of the refused runs may leave a fundamental data file behind.
    EXPECT_FALSE(FundamentalFilesExist(kFundDataName));
}

TEST_F(ScanFileRun, MissingTickersAreAddedOnlyWhenTheUserChoosesAndGivesAFirstDate) {
    const BusinessDay first = kScanDay - 100;
    using enum MissingTickersCase;
    // someFound adds the known AAA to the file, exchange gives the new ticker an exchange field,
    // and addTickers is the option of the job. The user's answer and date follow, then what is
    // expected: the case shown, whether the run succeeds and whether the ticker ends up in the
    // Master List.
    const struct {
        std::string name;
        bool someFound;
        bool exchange;
        bool addTickers;
        MissingTickersAnswer answer;
        std::optional<BusinessDay> date;
        MissingTickersCase shown;
        bool ok;
        bool added;
    } cases[] = {
        {"found ones go on", true, false, false, MissingTickersAnswer::GoOn, first, SomeMissing, true, false},
        {"cancel stops", true, false, false, MissingTickersAnswer::Cancel, first, SomeMissing, false, false},
        {"no exchange adds none", true, false, true, MissingTickersAnswer::Add, first, SomeMissingNoExchange, true,
         false},
        {"do not add", true, true, true, MissingTickersAnswer::GoOn, first, SomeMissingCanAdd, true, false},
        {"add", true, true, true, MissingTickersAnswer::Add, first, SomeMissingCanAdd, true, true},
        {"add, then no date", true, true, true, MissingTickersAnswer::Add, std::nullopt, SomeMissingCanAdd, false,
         false},
        {"all missing, no exchange", false, false, true, MissingTickersAnswer::Add, first, AllMissingNoExchange, false,
         false},
        {"all missing, add", false, true, true, MissingTickersAnswer::Add, first, AllMissingCanAdd, true, true},
    };
    job_.rank = false;
    int number = 0;
    for (const auto& c : cases) {
        // Each case needs a fresh symbol: tickers added by one case stay in the Master List and
        // would no longer be missing in the next.
        const std::string symbol = fmt::format("NEW{}", ++number);
        // The exchange field rides on the new ticker's field line.
        std::vector<std::tuple<std::string, std::string, std::string>> rows{
            {symbol, "15", c.exchange ? "30  Exchg =  1" : "30"}};
        if (c.someFound) rows.insert(rows.begin(), {"AAA", "10", "20"});
        test::WriteFile(job_.file, ScanText(rows));
        job_.addTickers = c.addTickers;
        // Starts the counts and recorded requests anew, as they are checked for each case.
        progress_ = Answering();
        progress_.answer = c.answer;
        progress_.startDate = c.date;
        const ScanFileOutcome outcome = RunScanFile(job_, progress_, progress_);
        EXPECT_EQ(outcome.ok, c.ok) << c.name;
        ASSERT_EQ(progress_.asked.size(), 1U) << c.name;
        EXPECT_EQ(progress_.asked[0].kind, c.shown) << c.name;
        // The date is asked for only in the two cases that can add, and only after the answer Add.
        // Where the exchange is missing, Add leads to no further question: the run goes on with
        // AAA, or fails if no ticker was found.
        const bool mayAdd = c.shown == SomeMissingCanAdd || c.shown == AllMissingCanAdd;
        EXPECT_EQ(progress_.datesAsked, mayAdd && c.answer == MissingTickersAnswer::Add ? 1 : 0) << c.name;
        marketdb::MasterList master(platform::OpenMode::Read);
        EXPECT_EQ(master.FindTicker(symbol).has_value(), c.added) << c.name;
        if (c.added) {
            // The user's date, 100 business days before the scan day, becomes the first date of
            // the new ticker.
            EXPECT_EQ(marketdb::Ticker(symbol, platform::OpenMode::Read).GetFirstDate(), first) << c.name;
            // The new ticker has the last row of the file, and accepted tickers keep the order of
            // the file.
            EXPECT_EQ(outcome.accepted.back(), symbol) << c.name;
        }
    }
    EXPECT_EQ(MissingTickersCount({SomeMissing, 1, 2}), "1 out of 2 ticker(s) were found in your Scan File");
    EXPECT_EQ(MissingTickersCount({AllMissingCanAdd, 3, 3}), "All 3 ticker(s) in your Scan File");
}

TEST(ScanValues, ReadNumbersAndNotAvailable) {
    EXPECT_EQ(ScanValueNumber("12.5"), 12.5);
    EXPECT_EQ(ScanValueNumber("-3"), -3);
    EXPECT_EQ(ScanValueNumber("+3"), 3);
    // Text that is not a number, the empty one included, counts as not available and not as zero.
    for (const char* missing : {"", "NA", "N/A", "abc"}) EXPECT_EQ(ScanValueNumber(missing), kNotAvailable) << missing;
}

}  // namespace
}  // namespace tickvane::fundamentals
