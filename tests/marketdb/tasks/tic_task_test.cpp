/*
 * Checks which symbols a CTictask walk visits, in what order, and how it ends. A subclass notes
 * each symbol the walk hands to its step, and the fixture builds a small market with stocks,
 * composites, an index and two lists, on which the Tasks tests run. A test fills a TicTaskStruct,
 * starts the walk with a recording progress object, then compares the visited symbols, the
 * progress messages and the log. The tests at the end need no market: they cover token splitting,
 * the level limit and counting months back.
 */
#include "marketdb/tasks/tic_task.h"

#include <functional>

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/tasks/master_symbols.h"
#include "marketdb/tasks/months_back.h"
#include "marketdb/tickers/master_list.h"
#include "support/market/market_builder.h"
#include "support/recording_progress.h"
#include "support/test_home.h"

namespace tickvane::marketdb {
namespace {

using tickvane::test::RecordingProgress;

// A task whose step is a function; it sees the task's state.
class StepTask : public CTictask {
public:
    using Step = std::function<void(StepTask&)>;
    StepTask(TicTaskStruct task, Step step) : CTictask(std::move(task)), step_(std::move(step)) {}

    std::vector<std::string> visited;
    using CTictask::CurrentRecord;
    using CTictask::CurrentSymbol;
    using CTictask::CurrentTicker;
    using CTictask::MarkError;
    using CTictask::Progress;

protected:
    // The symbol is noted before the step runs, so a ticker whose step marks an error still
    // appears in visited. An empty step is skipped, because calling an empty std::function throws.
    void ProcessTicker() override {
        visited.push_back(CurrentSymbol());
        if (step_) step_(*this);
    }

private:
    Step step_;
};

TicTaskStruct Task(TaskKind kind, std::uint32_t mask = type_bits::kStocks) {
    TicTaskStruct task;
    // Sets the defaults first: it overwrites kind and typeMask, so the two assignments below would
    // be lost if they came before it.
    InitialzeTaskStructure(task);
    task.kind = kind;
    task.typeMask = mask;
    return task;
}

std::vector<std::string> Walk(const TicTaskStruct& task, bool* whole = nullptr) {
    RecordingProgress progress;
    StepTask walk(task, {});
    const bool ended = walk.StartTask(progress);
    if (whole != nullptr) *whole = ended;
    return walk.visited;
}

using Symbols = std::vector<std::string>;

class Tasks : public testing::Test {
protected:
    test::TestHome home_;
    test::MarketBuilder market_;
    // Thursday 2 January 2014; dmy_to_j takes day, month, year.
    const BusinessDay first_ = ctbday(dmy_to_j(2, 1, 2014));

    void SetUp() override {
        // LAZY is in neither list below and is made inactive at the end, so it can show up just in
        // walks and dialogs that read the master table.
        for (const char* stock : {"IBM", "MSFT", "ORCL", "AAPL", "LAZY"}) market_.Stock(stock, first_, {10, 11});
        market_.Index("SPX", first_, {100, 101})
            .Group("GRP1")
            .Group("GRP2")
            .Group("GRP3")
            .Sector("SEC1")
            .Sector("SEC2");
        // A stock in two groups, and a symbol that no ticker has.
        market_.List("SECTORS", {{"SECTORS", "SEC1"},
                                 {"SEC1", "GRP1"},
                                 {"GRP1", "IBM"},
                                 {"GRP1", "MSFT"},
                                 {"SEC1", "GRP2"},
                                 {"GRP2", "MSFT"},
                                 {"GRP2", "ORCL"},
                                 {"SECTORS", "SEC2"},
                                 {"SEC2", "GRP3"},
                                 {"GRP3", "AAPL"},
                                 {"GRP3", "GHOST"}});
        // The index between the two stocks lets a test tell a filtered member from one that was
        // not reached.
        market_.List("TECH", {{"TECH", "ORCL"}, {"TECH", "SPX"}, {"TECH", "AAPL"}});
        MasterList master(OpenMode::ReadWrite);
        auto lazy = master.FindTicker("LAZY");
        ASSERT_TRUE(lazy);
        lazy->active = false;
        ASSERT_TRUE(master.UpdateTicker(*lazy));
    }
};

// A composite outside the mask is left out but still followed to its members. With stocks and
// groups, SEC1 is dropped, GRP1 gives IBM and MSFT, GRP2 gives just ORCL because MSFT has already
// come, and SEC2 is dropped while its GRP3 gives AAPL.
TEST_F(Tasks, AListGivesEachStockOnceInTreeOrderWithOrWithoutItsComposites) {
    using namespace type_bits;
    struct Case {
        std::uint32_t mask;
        Symbols expected;
    };
    const Case cases[] = {
        {kStocks, {"IBM", "MSFT", "ORCL", "AAPL"}},
        {kStocks | kGroups, {"GRP1", "IBM", "MSFT", "GRP2", "ORCL", "GRP3", "AAPL"}},
        {kStocks | kGroups | kSectors, {"SEC1", "GRP1", "IBM", "MSFT", "GRP2", "ORCL", "SEC2", "GRP3", "AAPL"}},
        {kSectors, {"SEC1", "SEC2"}},
        {kIndexes, {}},
    };
    for (const Case& c : cases) {
        TicTaskStruct task = Task(TaskKind::Lists, c.mask);
        task.listNames = "SECTORS";
        EXPECT_EQ(Walk(task), c.expected) << c.mask;
    }
    // Two lists: a ticker of the second that the first gave already comes once.
    TicTaskStruct both = Task(TaskKind::Lists, kStocks | kIndexes);
    // The blank after the semicolon is not part of the name. TECH adds just SPX, as ORCL and AAPL
    // came with SECTORS.
    both.listNames = "SECTORS; TECH";
    EXPECT_EQ(Walk(both), (Symbols{"IBM", "MSFT", "ORCL", "AAPL", "SPX"}));
    // The symbol without a ticker was logged once by each of the six tasks.
    const std::string log = home_.Log();
    // Five masks and the double list make six walks. Those for sectors or indexes count too, so a
    // symbol without a ticker is reported whatever the mask.
    int logged = 0;
    for (auto at = log.find("GHOST - Ticker not found"); at != std::string::npos;
         at = log.find("GHOST - Ticker not found", at + 1)) {
        ++logged;
    }
    EXPECT_EQ(logged, 6);
}

TEST_F(Tasks, TheMasterTableGivesItsActiveTickersOfTheMaskInSymbolOrder) {
    EXPECT_EQ(Walk(Task(TaskKind::Master)), (Symbols{"AAPL", "IBM", "MSFT", "ORCL"}));
    EXPECT_EQ(Walk(Task(TaskKind::Master, type_bits::kIndexes | type_bits::kSectors)),
              (Symbols{"SEC1", "SEC2", "SPX"}));
    // With activeOnly off, LAZY joins in its alphabetical place.
    TicTaskStruct all = Task(TaskKind::Master);
    all.activeOnly = false;
    EXPECT_EQ(Walk(all), (Symbols{"AAPL", "IBM", "LAZY", "MSFT", "ORCL"}));
}

TEST_F(Tasks, TypedTickersComeInTheirOrderWhateverTheMaskAndMissingOnesAreSkipped) {
    TicTaskStruct task = Task(TaskKind::Tickers, 0);
    // Covers each way an entry can drop out: NOPE has no ticker, the empty entry between two
    // semicolons is passed over, LAZY is inactive, and the last ORCL repeats the lower-case one.
    task.tickers = "orcl; NOPE;SPX;;GRP1;NOPE;LAZY;ORCL";
    RecordingProgress progress;
    StepTask walk(task, {});
    EXPECT_TRUE(walk.StartTask(progress));
    EXPECT_EQ(walk.visited, (Symbols{"ORCL", "SPX", "GRP1"}));
    // A missing symbol sets Skipped, yet StartTask still returns true and Error stays false.
    EXPECT_TRUE(walk.Skipped());
    EXPECT_FALSE(walk.Error());
    const std::string log = home_.Log();
    EXPECT_NE(log.find("NOPE - Ticker not found"), std::string::npos);
    // The first and last hit are the same place, so there is one. The check above is needed with
    // it, since two failed searches would also be equal.
    EXPECT_EQ(log.find("NOPE - Ticker not found"), log.rfind("NOPE - Ticker not found")) << "logged once";
}

TEST_F(Tasks, AMissingListEndsTheTaskWithAnError) {
    TicTaskStruct task = Task(TaskKind::Lists);
    task.listNames = "TECH;NOLIST;SECTORS";
    RecordingProgress progress;
    StepTask walk(task, {});
    EXPECT_FALSE(walk.StartTask(progress));
    EXPECT_TRUE(walk.Error());
    // TECH was walked before the missing name was met, so lists are not all checked up front. IBM
    // and MSFT are absent because the walk stops before SECTORS.
    EXPECT_EQ(walk.visited, (Symbols{"ORCL", "AAPL"}));
    EXPECT_EQ(progress.messages, (Symbols{"Error - NOLIST - List Not Found"}));
    EXPECT_NE(home_.Log().find("Error - NOLIST - List Not Found"), std::string::npos);
}

TEST_F(Tasks, AMissingMasterTableEndsTheTaskWithAnError) {
    ASSERT_TRUE(platform::QOR_Delete(MasterTableDirectory() / "master.vdf"));
    for (const TaskKind kind : {TaskKind::Tickers, TaskKind::Lists, TaskKind::Master}) {
        TicTaskStruct task = Task(kind);
        // Both inputs are valid and set for each kind, which leaves the deleted table as the one
        // cause of failure.
        task.tickers = "IBM";
        task.listNames = "TECH";
        RecordingProgress progress;
        StepTask walk(task, {});
        EXPECT_FALSE(walk.StartTask(progress));
        EXPECT_TRUE(walk.Error());
        EXPECT_EQ(progress.messages, (Symbols{"Error - Master Ticker List not found."}));
    }
}

TEST_F(Tasks, AnErrorOrACancelInTheStepEndsTheWalk) {
    RecordingProgress progress;
    StepTask failing(Task(TaskKind::Master), [](StepTask& task) {
        if (task.CurrentSymbol() == "IBM") task.MarkError();
    });
    EXPECT_FALSE(failing.StartTask(progress));
    // AAPL, IBM, MSFT and ORCL would be the full walk; it stops straight after the step that
    // marked the error.
    EXPECT_EQ(failing.visited, (Symbols{"AAPL", "IBM"}));

    RecordingProgress canceling;
    canceling.cancelAfter = 2;
    StepTask canceled(Task(TaskKind::Master), {});
    EXPECT_FALSE(canceled.StartTask(canceling));
    EXPECT_TRUE(canceled.Canceled());
    // A full walk visits four stocks. The test asks for fewer, not for an exact count, so it does
    // not depend on how often a walk polls its progress.
    EXPECT_LT(canceled.visited.size(), 4U);
}

TEST_F(Tasks, AnInnerTaskRunsInsideTheOuterOnesStep) {
    std::vector<std::string> pairs;
    TicTaskStruct outer = Task(TaskKind::Tickers);
    outer.tickers = "IBM;ORCL";
    RecordingProgress progress;
    StepTask walk(outer, [&](StepTask& task) {
        const std::string source = task.CurrentSymbol();
        TicTaskStruct inner = Task(TaskKind::Lists);
        inner.listNames = "TECH";
        StepTask innerWalk(inner,
                           [&](StepTask& innerTask) { pairs.push_back(source + "-" + innerTask.CurrentSymbol()); });
        // The inner walk reports to the outer task's progress object and runs to its end before
        // the outer step returns.
        EXPECT_TRUE(innerWalk.StartTaskWithModelessDlg(task.Progress()));
        // The outer ticker is still the outer task's own.
        ASSERT_NE(task.CurrentTicker(), nullptr);
        EXPECT_EQ(task.CurrentTicker()->GetSymbol(), source);
    });
    EXPECT_TRUE(walk.StartTask(progress));
    EXPECT_EQ(walk.visited, (Symbols{"IBM", "ORCL"}));
    // Each outer ticker gets a fresh walk of TECH, without SPX because of the stock mask.
    // ORCL-ORCL shows that repeats are dropped within one task, not between an outer and an inner
    // one.
    EXPECT_EQ(pairs, (Symbols{"IBM-ORCL", "IBM-AAPL", "ORCL-ORCL", "ORCL-AAPL"}));
}

TEST_F(Tasks, WithoutAnOpenModeTheStepHasTheSymbolAndRecordButNoTicker) {
    TicTaskStruct task = Task(TaskKind::Tickers);
    task.tickers = "SPX";
    task.openMode = TaskOpen::None;
    RecordingProgress progress;
    StepTask walk(task, [](StepTask& step) {
        EXPECT_EQ(step.CurrentTicker(), nullptr);
        // Class and description are at hand even though no ticker was opened. SPX passes the stock
        // mask because it was typed.
        EXPECT_EQ(step.CurrentRecord().type, ClassType::Index);
        EXPECT_EQ(step.CurrentRecord().description, "SPX test ticker");
    });
    EXPECT_TRUE(walk.StartTask(progress));
    EXPECT_EQ(walk.visited, (Symbols{"SPX"}));
}

TEST_F(Tasks, TheDefaultsReadTheActiveStocksOfTheMasterTable) {
    TicTaskStruct task;
    // Kind and mask start with values other than the defaults, so the checks below prove that they
    // are reset.
    task.kind = TaskKind::Lists;
    task.typeMask = 0;
    InitialzeTaskStructure(task);
    EXPECT_EQ(task.kind, TaskKind::Master);
    EXPECT_EQ(task.typeMask, type_bits::kStocks);
    EXPECT_EQ(task.openMode, TaskOpen::Read);
    EXPECT_TRUE(task.activeOnly);
    // A class without a bit never passes; typed tickers pass whatever their class, but not when inactive.
    EXPECT_FALSE(ClassMatches(task, ClassType::Undefined, true));
    EXPECT_FALSE(ClassMatches(task, ClassType::Stock, false));
    task.kind = TaskKind::Tickers;
    EXPECT_TRUE(ClassMatches(task, ClassType::Market, true));
    EXPECT_FALSE(ClassMatches(task, ClassType::Market, false));
}

TEST_F(Tasks, DialogsListTheSymbolsOfOneClassInOrder) {
    EXPECT_EQ(LoadSymbolsForDialog(ClassType::Sector), (Symbols{"SEC1", "SEC2"}));
    // LAZY is listed: unlike a default walk, a dialog also offers inactive tickers.
    EXPECT_EQ(LoadSymbolsForDialog(ClassType::Stock), (Symbols{"AAPL", "IBM", "LAZY", "MSFT", "ORCL"}));
    EXPECT_TRUE(LoadSymbolsForDialog(ClassType::Futures).empty());
}

TEST(TaskTokens, TwoWalksOverOneTextKeepTheirOwnPlace) {
    const std::string text = " IBM ;;ORCL;TOOLONGSYMBOL; ";
    // Blanks around a token are trimmed, empty tokens dropped, and a token longer than the limit
    // is cut, here to its first 8 characters.
    EXPECT_EQ(SplitTokens(text, 8), (Symbols{"IBM", "ORCL", "TOOLONGS"}));
    // Each walk keeps its position in the caller's variable. The inner one reads IBM and ORCL
    // between the outer one's first and second token, and the outer one still gets ORCL next.
    std::size_t outer = 0, inner = 0;
    std::string a, b;
    ASSERT_TRUE(GetToken(a, text, outer, 8));
    ASSERT_TRUE(GetToken(b, text, inner, 8));
    ASSERT_TRUE(GetToken(b, text, inner, 8));
    ASSERT_TRUE(GetToken(a, text, outer, 8));
    EXPECT_EQ(a, "ORCL");
    EXPECT_EQ(b, "ORCL");
    EXPECT_TRUE(GetToken(a, text, outer, 8));
    // What is left after the third token is a semicolon and a blank, which counts as the end.
    EXPECT_FALSE(GetToken(a, text, outer, 8));
    EXPECT_TRUE(SplitTokens("", 8).empty());
}

TEST(TaskLevels, WalksAreUnlimitedSoALevelLimitNeverCutsAList) {
    // A limit of the parent's level + 1 cannot arise: every walk follows its list to the leaves, and a link back to
    // a symbol above ends only that branch.
    EXPECT_EQ(DetermineMaxLevel(TicTaskStruct{}), INT_MAX);
}

// The order is month first, then the length of that month, then the calendar. 30 December less one
// month is 30 November 2014, a Sunday, which moves back to Friday the 28th and not forward into
// December.
TEST(MonthsBack, TheSameDayOfTheMonthOrItsLastThenATradingDay) {
    test::TestHome home;
    struct Case {
        CalendarDay from;
        int months;
        CalendarDay expected;
    };
    const Case cases[] = {
        {dmy_to_j(31, 5, 2024), 3, dmy_to_j(29, 2, 2024)},    // leap year
        {dmy_to_j(31, 5, 2023), 3, dmy_to_j(28, 2, 2023)},    // Tuesday
        {dmy_to_j(15, 1, 2014), 2, dmy_to_j(15, 11, 2013)},   // into the year before
        {dmy_to_j(30, 12, 2014), 1, dmy_to_j(28, 11, 2014)},  // 30 November is a Sunday
        {dmy_to_j(4, 8, 2014), 1, dmy_to_j(3, 7, 2014)},      // 4 July is a holiday
        {dmy_to_j(31, 3, 2014), 13, dmy_to_j(28, 2, 2013)},  {dmy_to_j(10, 6, 2014), 0, dmy_to_j(10, 6, 2014)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateNMonthsBack(ctbday(c.from), c.months), ctbday(c.expected))
            << c.from.Number() << " less " << c.months;
    }
}

}  // namespace
}  // namespace tickvane::marketdb
