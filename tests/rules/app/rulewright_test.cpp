/*
 * Checks the rule application from its command line to its drawn and printed output. The run and
 * window tests share a fixture that builds two tickers and saves a document to disk; a run
 * rewrites that file, and the tests reopen it to read the rows. The current time comes from the
 * TICKVANE_NOW variable, so a test sets it before it calls RunUnattended. Dialog tests queue a
 * zero-delay timer before they open a modal dialog, because the opening call returns only once the
 * dialog is closed. The remaining tests call the builder text, sort mark, page and font functions
 * directly.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "marketdb/tickers/get_ticker.h"
#include "marketdb/tickers/ticker.h"
#include "rules/app/builder_text.h"
#include "rules/app/code_font.h"
#include "rules/app/command_line.h"
#include "rules/app/main_frame.h"
#include "rules/app/report_model.h"
#include "rules/app/report_pages.h"
#include "rules/app/rule_dialogs.h"
#include "rules/lang/market_tickers.h"
#include "rules/model/rule_document.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"
#include "support/widgets/mnemonics.h"

namespace tickvane::rules::app {
namespace {

using marketdb::BusinessDay;

TEST(CommandLine, OnlyTheRunFlagsAreFlags) {
    struct Case {
        platform::Arguments arguments;
        RunMode mode;
        std::string document;
    };
    const Case cases[] = {
        {{"doc.rws"}, RunMode::None, "doc.rws"},
        {{"/r", "/abs/doc.rws"}, RunMode::Run, "/abs/doc.rws"},
        {{"-rp", "doc.rws"}, RunMode::RunAndPrint, "doc.rws"},
        {{"/e", "/tmp/x/doc.rws"}, RunMode::Execute, "/tmp/x/doc.rws"},
        // Upper case is no run flag, and short unknown flags are dropped.
        {{"/E", "/x", "doc.rws"}, RunMode::None, "doc.rws"},
        {{"/r"}, RunMode::Run, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        // The first argument labels a failure, so a case needs at least one argument.
        EXPECT_EQ(line.mode, c.mode) << c.arguments.front();
        EXPECT_EQ(line.document, c.document) << c.arguments.front();
    }
    // Printing is reported in a field of its own, so it is tested apart from the table of run
    // modes.
    EXPECT_TRUE(ParseCommandLine({"/p"}).print);
}

// Monday 1 March 1999; the runs below happen on the evening of Wednesday 3 March, then of Thursday.
constexpr BusinessDay kFirstDay{5000};

// Members are built in the order of their declaration: home_ has to come first, since path_ asks
// it for a folder, and the constructor body fills market_ last.
class UnattendedRun : public ::testing::Test {
protected:
    // The closes run from Monday to Wednesday. On Wednesday AAA stands at 11 and BBB at 9, so a
    // rule of "[Close] > 10" passes AAA alone.
    UnattendedRun() { market_.Stock("AAA", kFirstDay, {10, 10, 11}).Stock("BBB", kFirstDay, {9, 9, 9}); }

    // A document with a report of `rule` showing the close, saved at `path_`.
    void SaveDocument(const std::string& code, const std::string& rule) {
        MarketTickers tickers;
        RuleEngine rules(tickers);
        RuleDocument document;
        document.SetCode(code);
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only because the helper returns void.
        ASSERT_TRUE(document.InsertReport(rule, 0));
        // The symbol is column 0 of the report, which makes this Close column number 1.
        document.Tabs()[0].report.AddColumn({.code = kFieldCode | kShowDecimals, .name = "Close", .alignment = 1});
        ASSERT_TRUE(document.Save(path_, rules, tickers, {}));
    }

    // Reads the file afresh, so a test sees what was really saved and not what is in memory. It
    // returns a string, so it can't use ASSERT; a document that fails to open is reported and
    // gives an empty string, which matches no expected rows.
    std::string SavedRows() {
        std::string error;
        const std::optional<RuleDocument> document = RuleDocument::Open(path_, error);
        EXPECT_TRUE(document) << error;
        return document ? ExportText(document->Tabs()[0].report, ExportFormat::Comma) : std::string();
    }

    tickvane::test::TestHome home_;
    tickvane::test::MarketBuilder market_;
    platform::Path path_ = home_.Outside() / "doc.rws";
};

TEST_F(UnattendedRun, RunsAndSavesTheNewDaysRows) {
    SaveDocument("Up if [Close] > 10.", "Up");
    {
        // The inner block ends this setting before the second one for Thursday is made.
        const tickvane::test::ScopedEnvironment now("TICKVANE_NOW", "1999-03-03T20:00");
        EXPECT_EQ(RunUnattended({"/r", path_.string()}), 0);
        EXPECT_EQ(SavedRows(), "Symbol,Close\r\nAAA,11.00\r\n");
    }
    // Thursday's prices arrive: AAA falls, BBB rises.
    for (const auto& [symbol, close] : {std::pair{"AAA", 10.0F}, std::pair{"BBB", 12.5F}}) {
        auto ticker = marketdb::GetTicker(symbol, marketdb::OpenMode::ReadWrite);
        ASSERT_TRUE(ticker);
        // Day 5000 is Monday, so 5003 is Thursday, the day after the last bar from the fixture.
        const BusinessDay thursday = kFirstDay + 3;
        ticker->Prices()[thursday] = tickvane::test::BarsFromCloses(thursday, {close}).front();
        ASSERT_TRUE(ticker->SetLastDate(thursday));
        ASSERT_TRUE(ticker->SetLastInterdayDate(thursday));
        // The ticker is closed before the run below reads the market, and a failure to close ends
        // the test here.
        ASSERT_TRUE(ticker->Close());
    }
    const tickvane::test::ScopedEnvironment now("TICKVANE_NOW", "1999-03-04T20:00");
    EXPECT_EQ(RunUnattended({"/r", path_.string()}), 0);
    // Thursday's rows replace Wednesday's and are not added to them: AAA at 10 is not above 10 and
    // drops out, while BBB at 12.50 comes in.
    EXPECT_EQ(SavedRows(), "Symbol,Close\r\nBBB,12.50\r\n");
}

// The window over the same market and document.
class RuleWindow : public UnattendedRun {};

TEST_F(RuleWindow, AClickOnAColumnsTitleSortsTheReportByIt) {
    SaveDocument("Up if [Close] > 0.", "Up");
    CMainFrame frame(path_, false);
    frame.show();
    QTreeView* list = nullptr;
    // The window may hold other tree views, so the report's list is picked by its model: it must
    // be a ReportModel with a report and exactly two columns, Symbol and Close.
    for (QTreeView* view : frame.findChildren<QTreeView*>()) {
        const auto* model = dynamic_cast<const ReportModel*>(view->model());
        if (model != nullptr && model->GetReport() != nullptr && model->columnCount() == 2) list = view;
    }
    ASSERT_NE(list, nullptr);
    QTabWidget* tabs = frame.findChild<QTabWidget*>();
    // The list's tab is brought to the front first, so that the header is on view when its
    // positions are measured and clicked.
    tabs->setCurrentWidget(list);
    QHeaderView* header = list->header();
    // Five pixels right of the left edge of section 1 and halfway down the header, which falls on
    // the Close title.
    const QPoint onClose(header->sectionViewportPosition(1) + 5, header->height() / 2);
    // The click goes to the viewport, because a header is a scroll area and takes its mouse events
    // there.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onClose);
    // The loop above has already proved the model's type, so a static_cast is enough here.
    const Report& report = *static_cast<const ReportModel*>(list->model())->GetReport();
    // A number column sorts descending first.
    EXPECT_EQ(report.Primary(), (SortKey{1, true}));
}

TEST_F(RuleWindow, AnEmptyReportNamesTheDayTheDataEndsOnWhenItsDateLiesAfterIt) {
    // AAA and BBB end on Wednesday 3 March.
    EXPECT_EQ(EmptyReportHint("Up", kFirstDay + 2),
              "No ticker in this report. Run All lists the tickers that pass Up on the report date; New Column "
              "adds a column of a field or a function.");
    // One day past the last bar is enough to change the hint: 5002 is 03/03/99 and still has data,
    // 5003 is 03/04/99 and has none.
    EXPECT_EQ(EmptyReportHint("Up", kFirstDay + 3),
              "No ticker has data for 03/04/99: the data ends on 03/03/99. Choose a day up to then in the date box "
              "on the toolbar, and Run All lists the tickers that pass Up on it.");
}

// Uses a home without a market builder, so no ticker exists; the fixture above would add two.
TEST(RuleWindowWithoutPrices, AnEmptyReportSaysThatThereAreNoPricesYet) {
    const tickvane::test::TestHome home;
    EXPECT_NE(EmptyReportHint("Up", kFirstDay).find("no prices in the market database yet"), std::string::npos);
}

TEST_F(UnattendedRun, FailsWithoutTouchingTheFile) {
    const tickvane::test::ScopedEnvironment now("TICKVANE_NOW", "1999-03-03T20:00");
    EXPECT_NE(RunUnattended({"/r", (home_.Outside() / "missing.rws").string()}), 0);
    tickvane::test::WriteFile(path_, "not a rule document");
    EXPECT_NE(RunUnattended({"/r", path_.string()}), 0);
    // A failed run must leave the bytes as they were, even when they are no document at all.
    EXPECT_EQ(tickvane::test::ReadFile(path_), "not a rule document");
    // Code that no longer compiles: written by hand, since a save refuses it.
    SaveDocument("Up if [Close] > 10.", "Up");
    std::string bytes = tickvane::test::ReadFile(path_);
    // Five characters replace five, so the rest of the file keeps its length and position and only
    // the rule's code is broken.
    bytes.replace(bytes.find("> 10."), 5, ">  ..");
    tickvane::test::WriteFile(path_, bytes);
    EXPECT_NE(RunUnattended({"/r", path_.string()}), 0);
    EXPECT_EQ(tickvane::test::ReadFile(path_), bytes);
    // The exit code alone doesn't say what failed, so the log has to name the line of the code at
    // fault.
    EXPECT_NE(home_.Log().find("line 1"), std::string::npos);
    // Without a document and without a last one there is nothing to do; printing needs a document.
    EXPECT_EQ(RunUnattended({"/r"}), 0);
    EXPECT_NE(RunUnattended({"/p"}), 0);
}

// Each page of the new-test wizard, with the wizard's own buttons, gives Alt one control per letter.
TEST(BackTestWizard, EachPageHasLettersOfItsOwn) {
    test::TestHome home;
    MarketTickers tickers;
    const RuleEngine rules(tickers);
    BackTestDefinition definition;
    definition.testName = "New test";
    definition.entryRule = "Up";
    int pages = 0;
    // The timer fires inside the wizard's own event loop. EditBackTest is still running then, so
    // the captured page counter is alive.
    QTimer::singleShot(0, [&pages] {
        auto* wizard = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        QAbstractButton* next = nullptr;
        for (auto* button : wizard->findChildren<QAbstractButton*>()) {
            if (button->text() == "&Next >") next = button;
        }
        ASSERT_NE(next, nullptr);
        // A page is counted before Next is tested, so the last page, where Next is disabled,
        // counts too: four pages take three clicks.
        for (;;) {
            EXPECT_EQ(test::SharedMnemonics(*wizard), std::vector<std::string>{}) << "page " << pages;
            ++pages;
            if (!next->isEnabled()) break;
            next->click();
        }
        // Rejecting the wizard ends its event loop and makes EditBackTest return false.
        wizard->reject();
    });
    EXPECT_FALSE(EditBackTest(nullptr, definition, true, rules, BusinessDay(9000)));
    EXPECT_EQ(pages, 4);
}

// The document's properties, the list to chart and the password each give Alt one control per letter.
TEST(RuleDialogs, EachDialogHasLettersOfItsOwn) {
    test::TestHome home;
    int checked = 0;
    // Has to be called before the dialog it checks is opened. The name is captured by value,
    // because this lambda has returned by the time the timer fires; the counter outlives all the
    // dialogs and is captured by reference.
    const auto checkAndClose = [&checked](const char* name) {
        QTimer::singleShot(0, [&checked, name] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << name;
            EXPECT_EQ(test::SharedMnemonics(*dialog), std::vector<std::string>{}) << name;
            ++checked;
            dialog->reject();
        });
    };
    checkAndClose("Document Properties");
    EXPECT_FALSE(EditUniverse(nullptr, TickerUniverse{.listName = {}, .tickerTypes = 0x2, .weekly = false}));
    checkAndClose("Chart List");
    EXPECT_FALSE(AskChartList(nullptr, true));
    checkAndClose("Password");
    EXPECT_FALSE(AskPassword(nullptr, true));
    // Shows that the check really ran in every dialog; a timer that found no dialog would leave
    // the count short.
    EXPECT_EQ(checked, 3);
}

TEST(BuilderText, PlaceholdersKeepTheTextFromTheEditorUntilReplaced) {
    MarketTickers tickers;
    const RuleEngine rules(tickers);
    const platform::IniText routines;
    QString text = PasteOfItem(rules, routines, BuilderCategory::KeyWords, QStringLiteral("if")).text;
    EXPECT_EQ(text, QStringLiteral("\u00ABrule\u00BB if \u00ABboolean\u00BB.\r\n"));
    EXPECT_FALSE(IsBuiltTextComplete(text));
    text.replace(QStringLiteral("\u00ABrule\u00BB"), QStringLiteral("Up"));
    // One of the two placeholders is still there, so the text stays incomplete until both are
    // replaced.
    EXPECT_FALSE(IsBuiltTextComplete(text));
    text.replace(QStringLiteral("\u00ABboolean\u00BB"), QStringLiteral("[Close] > 10"));
    EXPECT_TRUE(IsBuiltTextComplete(text));
    // Empty text holds no placeholder and yet doesn't count as complete.
    EXPECT_FALSE(IsBuiltTextComplete(QString()));
}

TEST(BuilderText, AnItemPastesItsTextAndNamesWhatItReturns) {
    MarketTickers tickers;
    RuleEngine rules(tickers);
    // The compile gives the engine one rule, Up, and one function, Half, which the user categories
    // below list.
    ASSERT_TRUE(rules.RVMCompile("Up if [Close] > 10.\r\nHalf is [Close] / 2.", {}));
    // The section name is the item shown in the list, and the section's lines are the text it
    // pastes.
    const platform::IniText routines(
        "[Two Days Up]\r\nUp1 if [Close] > Ago([Close], 1).\r\nUp2 if Up1 and Ago(Up1, 1).\r\n");
    struct Case {
        BuilderCategory category;
        const char* item;
        const char* pasted;
        const char* returns;
    };
    const Case cases[] = {
        {BuilderCategory::KeyWords, ".", ".", ""},
        {BuilderCategory::KeyWords, ">", "\u00ABnumber\u00BB > \u00ABnumber\u00BB", "\u00ABboolean\u00BB"},
        {BuilderCategory::IndicatorFields, "[Close]", "[Close]", "\u00ABnumber\u00BB"},
        {BuilderCategory::BuiltinFunctions, "Ago", "Ago(\u00ABvalue\u00BB, \u00ABbars\u00BB)", "\u00ABnumber\u00BB"},
        {BuilderCategory::PrebuiltRoutines, "Two Days Up",
         "Up1 if [Close] > Ago([Close], 1).\r\nUp2 if Up1 and Ago(Up1, 1).\r\n", ""},
        {BuilderCategory::UserRules, "Up", "Up", ""},
    };
    for (const Case& c : cases) {
        const BuilderPaste paste = PasteOfItem(rules, routines, c.category, QString::fromUtf8(c.item));
        EXPECT_EQ(paste.text, QString::fromUtf8(c.pasted)) << c.item;
        EXPECT_EQ(paste.returns, QString::fromUtf8(c.returns)) << c.item;
    }
    EXPECT_EQ(BuilderItems(rules, routines, BuilderCategory::PrebuiltRoutines), QStringList{"Two Days Up"});
    EXPECT_EQ(BuilderItems(rules, routines, BuilderCategory::UserDefFunctions), QStringList{"Half"});
    EXPECT_TRUE(BuilderItems(rules, routines, BuilderCategory::BuiltinFunctions).contains(QStringLiteral("Ago")));
}

TEST(BuilderText, AClickSelectsThePartUnderIt) {
    const QString text = QStringLiteral("\u00ABnumber\u00BB > Average([Close], 20) and x");
    using Range = std::optional<std::pair<int, int>>;
    // Ranges run from the first character to one past the last: the placeholder fills 0 to 7,
    // hence {0, 8}.
    EXPECT_EQ(SelectionAround(text, 2), (Range{{0, 8}}));        // inside the placeholder
    EXPECT_EQ(SelectionAround(text, 8), Range{});                // on the blank after it
    EXPECT_EQ(SelectionAround(text, 20), (Range{{19, 26}}));     // inside [Close]
    // "Average" starts at 11 and its closing bracket is at 30, so the call is {11, 31}. A click on
    // [Close] inside the same call selects only the field, as the innermost part.
    EXPECT_EQ(SelectionAround(text, 13), (Range{{11, 31}}));     // in "Average": the whole call
    EXPECT_EQ(SelectionAround(text, text.size() - 1), Range{});  // the end is reached
}

TEST(SortMarks, PrimaryTrianglesPointTheSortsWayAndTheSecondaryStandsOnABar) {
    Report report;
    report.AddColumn({.code = kFieldCode | kShowDecimals, .name = "Close", .alignment = 1});
    report.AddColumn({.code = kFieldCode | kShowDecimals, .name = "Open", .alignment = 1});
    // The flag is true for descending. Column 1 is Close and column 2 is Open, as 0 is the symbol.
    report.SetSort(SortKey{1, true}, SortKey{2, false});
    EXPECT_EQ(SortMarkOf(report, 0), SortMark::None);
    EXPECT_EQ(SortMarkOf(report, 1), SortMark::PrimaryDescending);
    EXPECT_EQ(SortMarkOf(report, 2), SortMark::SecondaryAscending);

    // Inked pixels of a row of the 10 by 10 image.
    const auto ink = [](const QImage& image, int y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
        return count;
    };
    // The primary's triangle spans rows 1 to 9 with its apex at x 5: the row below the apex holds 2 pixels more
    // than half inked, the row above the base 8 (its edge pixels three quarters covered).
    const QImage up = SortMarkImage(SortMark::PrimaryAscending, Qt::black, 1);
    EXPECT_EQ(ink(up, 2), 2);
    EXPECT_EQ(ink(up, 8), 8);
    const QImage down = SortMarkImage(SortMark::PrimaryDescending, Qt::black, 1);
    // Turning the triangle over swaps row r with row 9 - r, so rows 8 and 2 of the upward one
    // become rows 1 and 7.
    EXPECT_EQ(ink(down, 1), 8);
    EXPECT_EQ(ink(down, 7), 2);  // the mirror of the row below the apex above
    // The secondary's triangle (rows 0 to 6, 6 wide) stands on a bar of rows 8 and 9 across the whole image.
    const QImage secondary = SortMarkImage(SortMark::SecondaryDescending, Qt::black, 1);
    // Row 7 is the gap that keeps the triangle apart from its bar.
    EXPECT_EQ(ink(secondary, 7), 0);
    EXPECT_EQ(ink(secondary, 8), 10);
    EXPECT_EQ(ink(secondary, 9), 10);
    EXPECT_EQ(ink(SortMarkImage(SortMark::None, Qt::black, 1), 5), 0);
    // The last argument scales the image: 10 pixels at a scale of 2 make 20.
    EXPECT_EQ(SortMarkImage(SortMark::PrimaryAscending, Qt::black, 2).width(), 20);
}

TEST(ReportPages, AWideReportPrintsEachRowBlockOncePerColumnGroup) {
    const tickvane::test::TestHome home;
    RuleDocument document;
    document.SetCode("Up if [Close] > 10.");
    ASSERT_TRUE(document.InsertReport("Up", 0));
    Report& report = document.Tabs()[0].report;
    for (int c = 0; c < 12; ++c) {
        report.AddColumn(
            {.code = kFieldCode | kShowDecimals, .name = "C" + std::to_string(c), .alignment = 1, .width = 100});
    }
    // Rows are added by hand, so no run and no prices are needed; three of them fit the height of
    // one page.
    for (int r = 0; r < 3; ++r) report.AddRow({.symbol = "T" + std::to_string(r)});
    // At 96 dots an inch with small fonts, a page 500 wide holds the Symbol column (80) and four of 100 beside it.
    QImage image(500, 700, QImage::Format_RGB32);
    QPainter painter(&image);
    // An index picks one report, -1 picks the code, and no value prints everything.
    const auto count = [&](std::optional<int> only) {
        ReportPages pages(document, "03/03/99", {.highlightRows = false, .largeFonts = false}, only);
        // The width is scaled by the image's own resolution, so the page stays 500 wide in units
        // of 96 dots an inch on any platform.
        pages.Begin(painter, QRectF(0, 0, image.logicalDpiX() * 500.0 / 96, 700));
        return pages.PageCount();
    };
    // 80 + 4 * 100 = 480 fits in 500 and a fifth column would need 580, so twelve columns take
    // three pages.
    EXPECT_EQ(count(0), 3);   // columns 1-4, 5-8, 9-12
    EXPECT_EQ(count(-1), 1);  // the code alone
    EXPECT_EQ(count(std::nullopt), 4);
    document.HideCode("x");
    EXPECT_EQ(count(std::nullopt), 3);  // no Rule Library to print
}

TEST(CodeFont, FourteenFieldsOrNone) {
    const std::optional<QFont> font = FontOfSetting("-16,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Sans Mono'x");
    ASSERT_TRUE(font);
    // The family ends at the apostrophe, and what follows it is dropped.
    EXPECT_EQ(font->family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_TRUE(font->bold());
    EXPECT_TRUE(font->italic());
    // The leading -16 comes out as 12 points, as 16 * 72 / 96 = 12.
    EXPECT_DOUBLE_EQ(font->pointSizeF(), 12.0);
    // Writing the font out and reading it back must give the same font, so a saved setting doesn't
    // drift.
    EXPECT_EQ(FontOfSetting(SettingOfFont(*font))->toString(), font->toString());
    // This text has one number fewer, thirteen fields in all, and is refused as a whole.
    EXPECT_FALSE(FontOfSetting("-16,0,0,0,700,1,0,0,0,0,0,0,DejaVu Sans Mono"));
}

}  // namespace
}  // namespace tickvane::rules::app
