/*
 * Takes a rule document through its life: code is set, a tab is inserted for each report, the code
 * is compiled, the reports run over a small market, and the result is saved and opened again. On
 * the last day AAA closes at 11 and BBB at 9, so a rule asking for a close above 10 parts the two.
 * The document holds code, tabs and settings, while the RuleEngine that compiles and runs them
 * belongs to the fixture and is passed to each call. Further tests cover hidden code, damaged
 * files, stored back tests and the texts of the rule browser.
 */
#include "rules/model/rule_document.h"

#include <gtest/gtest.h>

#include "marketdb/calendar/date_text.h"
#include "rules/lang/market_tickers.h"
#include "rules/model/browser_value.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::rules {
namespace {

using marketdb::BusinessDay;

// Monday 1 March 1999.
constexpr BusinessDay kFirstDay{5000};
// Each price list below has one close per business day, so the third and last falls two days after
// the first.
constexpr BusinessDay kLastDay = kFirstDay + 2;

ReportColumn Field(std::string name) {
    return {.code = kFieldCode | kShowDecimals, .name = std::move(name), .alignment = 1};
}

class RuleDocumentTest : public ::testing::Test {
protected:
    RuleDocumentTest() : rules_(tickers_) {
        market_.Stock("AAA", kFirstDay, {10, 10, 11}).Stock("BBB", kFirstDay, {9, 9, 9});
    }

    // The document after a run of all its reports, with the code given.
    RuleDocument RunDocument(std::string code, const std::vector<std::string>& reports) {
        RuleDocument document;
        document.SetCode(std::move(code));
        for (const std::string& rule : reports) {
            // Inserts at the end, so that Tabs().back() is the report just added. The checks are
            // EXPECT because GoogleTest's ASSERT macros can't be used in a function that returns a
            // value.
            EXPECT_TRUE(document.InsertReport(rule, document.Tabs().size()));
            document.Tabs().back().report.AddColumn(Field("Close"));
        }
        EXPECT_TRUE(document.Compile(rules_, {}));
        // No single report is named, so all of them run.
        EXPECT_EQ(document.RunReports(rules_, std::nullopt, kLastDay), RunOutcome::Finished);
        return document;
    }

    RuleDocument Reopened(const platform::Path& path) {
        std::string error;
        std::optional<RuleDocument> document = RuleDocument::Open(path, error);
        EXPECT_TRUE(document) << error;
        // If opening failed, the failure is recorded above, and an empty document lets the test go
        // on without reading an empty optional.
        return document ? std::move(*document) : RuleDocument();
    }

    // Members are built in this order and destroyed in reverse. rules_ is constructed from
    // tickers_, so it has to stay below it.
    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
    MarketTickers tickers_;
    RuleEngine rules_;
};

TEST_F(RuleDocumentTest, RunAllGivesARowForEachPassingTickerAndExportsIt) {
    RuleDocument document = RunDocument("Up if [Close] > 10.", {"Up"});
    const Report& report = document.Tabs()[0].report;
    ASSERT_EQ(report.Rows().size(), 1U);
    EXPECT_EQ(ExportText(report, ExportFormat::Comma), "Symbol,Close\r\nAAA,11.00\r\n");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(RuleDocumentTest, CodeThatDoesNotCompileIsNotSaved) {
    RuleDocument document;
    // Only the third statement is broken, with nothing after its ">". Lines count from 1, and the
    // two good ones give no message.
    document.SetCode("Up if [Close] > 10.\r\nDown if [Close] < 10.\r\nBad if [Close] >.");
    const platform::Path path = home_ / "doc.rws";
    tickvane::test::WriteFile(path, "old");
    std::vector<CompileMessage> messages;
    EXPECT_FALSE(document.Save(path, rules_, tickers_, [&](const CompileMessage& m) { messages.push_back(m); }));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].line, 3);
    // The file keeps its former contents: the code is compiled before anything is written over it.
    EXPECT_EQ(tickvane::test::ReadFile(path), "old");
    EXPECT_TRUE(document.IsModified());
}

TEST_F(RuleDocumentTest, TheSummaryMarksWhatEachTickerPassedAndSurvivesTheFile) {
    RuleDocument document = RunDocument("Up if [Close] > 10.\r\nAny if [Close] > 0.", {"Up", "Any"});
    // Appends a tab with one column for each report, titled with the report's name and number. A
    // ticker gets a row if it passed at least one report, so BBB appears through Any with an empty
    // cell under Up.
    ASSERT_TRUE(document.MakeSummary());
    ASSERT_EQ(document.Tabs().size(), 3U);
    const Report& summary = document.Tabs()[2].report;
    ASSERT_EQ(summary.Columns().size(), 3U);
    EXPECT_EQ(summary.Columns()[1].name, "Up - 1");
    EXPECT_EQ(summary.Columns()[2].name, "Any - 2");
    EXPECT_EQ(ExportText(summary, ExportFormat::Comma),
              "Symbol,Up - 1,Any - 2\r\nAAA,Passed,Passed\r\nBBB,,Passed\r\n");
    // Its columns are as wide as their titles in the font the document measures with.
    document.SetTextWidth([](std::string_view text) { return 10 * static_cast<int>(text.size()); });
    ASSERT_TRUE(document.MakeSummary());
    EXPECT_EQ(document.Tabs()[2].report.Columns()[0].width, 100);  // "XXXXXXXXXX"
    // "Any - 2" has seven characters at 10 each, plus 15.
    EXPECT_EQ(document.Tabs()[2].report.Columns()[2].width, 7 * 10 + 15);
    // A second summary is made again from scratch, not added to.
    ASSERT_TRUE(document.MakeSummary());
    EXPECT_EQ(document.Tabs().size(), 3U);
    EXPECT_EQ(document.Tabs()[2].report.Rows().size(), 2U);

    // A moved column, a width and a sort on the second report: all come back as they were.
    Report& any = document.Tabs()[1].report;
    any.AddColumn({.code = kFunctionCode | kShowText, .name = "Note", .width = 140});
    // Note was added as column 2 and now goes before Close. The order becomes Symbol, Note, Close,
    // so the sort set next is by Close descending, then by Symbol ascending.
    any.MoveColumn(2, 1);
    any.SetSort(SortKey{2, true}, SortKey{0, false});
    any.SortRows();
    const platform::Path path = home_ / "doc.rws";
    ASSERT_TRUE(document.Save(path, rules_, tickers_, {}));
    EXPECT_FALSE(document.IsModified());
    const RuleDocument reopened = Reopened(path);
    ASSERT_EQ(reopened.Tabs().size(), document.Tabs().size());
    // Compares tab by tab, the summary included, so that columns, rows, both sort keys and titles
    // are shown to survive the file.
    for (std::size_t i = 0; i < document.Tabs().size(); ++i) {
        const Report& a = reopened.Tabs()[i].report;
        const Report& b = document.Tabs()[i].report;
        EXPECT_EQ(a.Columns(), b.Columns()) << i;
        EXPECT_EQ(a.Rows(), b.Rows()) << i;
        EXPECT_EQ(a.Primary(), b.Primary()) << i;
        EXPECT_EQ(a.Secondary(), b.Secondary()) << i;
        EXPECT_EQ(reopened.Tabs()[i].title, document.Tabs()[i].title) << i;
    }
    EXPECT_EQ(reopened.ReportDate(), kLastDay);
    EXPECT_EQ(reopened.Code(), document.Code());
}

TEST_F(RuleDocumentTest, AReportCalledSummaryRefusesTheSummary) {
    RuleDocument document = RunDocument("Summary if [Close] > 10.", {"Summary"});
    // The summary needs its name for a tab, and a report has it already. The call fails and leaves
    // the tabs as they were.
    EXPECT_FALSE(document.MakeSummary());
    EXPECT_EQ(document.Tabs().size(), 1U);
    EXPECT_FALSE(document.InsertReport("Summary", 0));
}

TEST_F(RuleDocumentTest, HiddenCodeAndItsPasswordCannotBeReadInTheFile) {
    RuleDocument document = RunDocument("Up if [Close] > 10.", {"Up"});
    document.HideCode("s3cret");
    const platform::Path path = home_ / "doc.rws";
    ASSERT_TRUE(document.Save(path, rules_, tickers_, {}));
    const std::string bytes = tickvane::test::ReadFile(path);
    EXPECT_EQ(bytes.find("[Close]"), std::string::npos);
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    EXPECT_EQ(bytes.find("Rule Library"), std::string::npos);

    // Hidden code compiles and runs without the password. The second save and opening show that
    // code and password survive being written again from a document that was itself read from a
    // file.
    RuleDocument reopened = Reopened(path);
    EXPECT_TRUE(reopened.IsCodeHidden());
    ASSERT_TRUE(reopened.Compile(rules_, {}));
    EXPECT_EQ(reopened.RunReports(rules_, std::nullopt, kLastDay), RunOutcome::Finished);
    ASSERT_TRUE(reopened.Save(path, rules_, tickers_, {}));
    RuleDocument again = Reopened(path);
    // The password is compared with regard to case, and a wrong one leaves the code hidden.
    EXPECT_FALSE(again.UnhideCode("S3cret"));
    EXPECT_TRUE(again.IsCodeHidden());
    EXPECT_TRUE(again.UnhideCode("s3cret"));
    EXPECT_EQ(again.Code(), "Up if [Close] > 10.");
}

TEST_F(RuleDocumentTest, ADamagedFileDoesNotOpenButAShortOneDoes) {
    RuleDocument document = RunDocument("Up if [Close] > 10.", {"Up"});
    const platform::Path path = home_ / "doc.rws";
    ASSERT_TRUE(document.Save(path, rules_, tickers_, {}));
    const std::string bytes = tickvane::test::ReadFile(path);
    // "VOKE", hidden, length, then the code.
    const std::size_t codeEnd = 12 + document.Code().size();

    struct Case {
        const char* what;
        std::string contents;
        bool opens;
    };
    std::string twice = bytes.substr(0, codeEnd);
    {
        // Two tabs of one name.
        ArchiveWriter tabs;
        tabs.I32(2);
        for (int i = 0; i < 2; ++i) {
            tabs.String("Up");
            // The first call writes the class name and the second only a reference back to it, so
            // both tabs have to go through one writer.
            tabs.Object("CReportView", 1);
            tabs.I32(1);
            tabs.String(std::string("\xD0") + "Symbol");
            tabs.I32(0);
            tabs.I32(80);
            tabs.U8(0);
            tabs.I32(0);
            tabs.U8(0);
            tabs.U8(127);
        }
        twice += tabs.Data();
    }
    // Cut code, a repeated tab name or a null object stops the opening, while a file that merely
    // ends after its code, or inside a report, opens with what was read. The third case stops
    // after the second letter of "AAA", in the middle of a row. The last one holds a count of 1,
    // the title "Up" with its length, and the two zero bytes of a null object.
    const Case cases[] = {
        {"the code cut", bytes.substr(0, codeEnd - 3), false},
        {"only the code", bytes.substr(0, codeEnd), true},
        {"a report cut in its rows", bytes.substr(0, bytes.find("AAA") + 2), true},
        {"two tabs of one name", twice, false},
        {"a null class", bytes.substr(0, codeEnd) + std::string("\x01\x00\x00\x00\x02Up\x00\x00", 9), false},
    };
    for (const Case& c : cases) {
        tickvane::test::WriteFile(path, c.contents);
        std::string error;
        const std::optional<RuleDocument> opened = RuleDocument::Open(path, error);
        EXPECT_EQ(opened.has_value(), c.opens) << c.what;
        if (!c.opens) {
            EXPECT_FALSE(error.empty()) << c.what;
        } else {
            EXPECT_EQ(opened->Code(), document.Code()) << c.what;
            // The settings come after the tabs, beyond where these files end, so this is the
            // default.
            EXPECT_EQ(opened->Settings().tickerTypes, kStockTickers) << c.what;
        }
    }
}

TEST_F(RuleDocumentTest, TestsBelongToTheDocumentWhereItWasLastSaved) {
    RuleDocument document = RunDocument("Up if [Close] > 10.", {"Up"});
    BackTestDefinition test = document.NewTestFor("Up", kLastDay);
    // The fixture's market has stocks only, so the test names no index.
    test.index.clear();
    document.AddTest(test);
    const platform::Path path = home_ / "doc.rws";
    ASSERT_TRUE(document.Save(path, rules_, tickers_, {}));
    // The rule is found whatever the case of its name.
    const BackTestDefinition* found = document.FindTestByRule("UP");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->testName, "Untitled Up");
    EXPECT_TRUE(TestExists(found->testName, path));
    // Takes effect at once: TestExists no longer finds the test, though the document is not saved
    // again.
    EXPECT_TRUE(document.DeleteTest("Untitled Up"));
    EXPECT_FALSE(TestExists("Untitled Up", path));
    EXPECT_EQ(document.FindTestByRule("Up"), nullptr);
}

TEST_F(RuleDocumentTest, TheBrowserShowsARulesDayOrFailedAndValuesByTheirFormat) {
    // One rule of each kind: a condition, a text, and a value five bars back, which a history of
    // three bars cannot supply.
    ASSERT_TRUE(rules_.RVMCompile("Up if [Close] > 10.\r\nNote is \"up\".\r\nNone is Ago([Close], 5).", {}));
    // A rule that passes shows the day, one that fails shows "Failed", and a number has four
    // decimals. A text rule gives an empty string here, and a value that cannot be had gives "No
    // value".
    EXPECT_EQ(BrowserText(rules_, "Up", "AAA", kLastDay, false), marketdb::bdate2str(kLastDay));
    EXPECT_EQ(BrowserText(rules_, "Up", "BBB", kLastDay, false), "Failed");
    EXPECT_EQ(BrowserText(rules_, "[Close]", "AAA", kLastDay, false), "11.0000");
    EXPECT_EQ(BrowserText(rules_, "Note", "AAA", kLastDay, false), "");
    EXPECT_EQ(BrowserText(rules_, "None", "AAA", kLastDay, false), "No value");
    // BrowserText must not leave its ticker active in the shared engine.
    EXPECT_EQ(rules_.RVMGetActiveTicker(), nullptr);
}

}  // namespace
}  // namespace tickvane::rules
