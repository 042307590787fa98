#include "chart/app/print/chart_printing.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "chart/app/dialogs/chart_small_dialogs.h"
#include "chart/app/dialogs/er_scan_limits.h"
#include "chart/app/print/list_print_walk.h"
#include "chart/app/print/print_dialog.h"
#include "chart/app/print/print_settings.h"
#include "chart/app/print/printing_status_box.h"
#include "chart/app/print/rules_printout.h"
#include "platform/programs.h"
#include "shared/printing/print_job.h"
#include "support/chart/day.h"
#include "support/child_process.h"
#include "support/market/market_builder.h"
#include "support/test_home.h"

namespace tickvane::chart {
namespace {

using marketdb::BusinessDay;

using tickvane::test::Day;

TEST(PrintSettingsTest, SavedChoicesAreWhatQuickPrintReads) {
    test::TestHome home;
    platform::IniFile file(home / "plotwise.ini");
    ChartSettings chosen;
    chosen.printSource = 2;
    chosen.indPrintSource = 1;
    chosen.printListDaily = false;
    chosen.printList = "SECTORS";
    // The values go through the file into a second, fresh settings object, so the checks below
    // can't pass on what is still in memory.
    ASSERT_TRUE(SavePrintSettings(chosen, file));
    ChartSettings read;
    ReadPrintSettings(file, read);
    EXPECT_EQ(read.printSource, 2);
    EXPECT_EQ(read.indPrintSource, 1);
    EXPECT_FALSE(read.printListDaily);
    EXPECT_EQ(read.printList, "SECTORS");

    // A list name is cut to eight characters on reading, so the ten of LONGERNAME come back as
    // LONGERNA. A source of 7 is not accepted and leaves the 2 that `read` already held.
    ASSERT_TRUE(file.Set(kSection, "PRINTLIST", "LONGERNAME"));
    ASSERT_TRUE(file.Set(kSection, "PRINTSOURCE", "7"));
    ReadPrintSettings(file, read);
    EXPECT_EQ(read.printList, "LONGERNA");
    EXPECT_EQ(read.printSource, 2);
}

TEST(PrintSettingsTest, AListWithoutANameIsRefusedAlsoInListOnlyMode) {
    // The last argument is the list-only mode. With it set a list prints whatever source is
    // chosen, so the empty name is refused even for the active chart; without it the name matters
    // only when the source is the list.
    EXPECT_EQ(PrintRefusal(PrintSource::List, "", false), kNoListsFound);
    EXPECT_EQ(PrintRefusal(PrintSource::ActiveChart, "", true), kNoListsFound);
    EXPECT_FALSE(PrintRefusal(PrintSource::ActiveChart, "", false));
    EXPECT_FALSE(PrintRefusal(PrintSource::AllCharts, "", false));
    EXPECT_FALSE(PrintRefusal(PrintSource::List, "SECTORS", true));
}

TEST(ErScanTest, ThresholdsLieBetweenOneAndAHundred) {
    // Both ends of the range are accepted and their outer neighbours 0 and 101 are not. Blanks
    // around a number are ignored, but trailing letters make the whole text invalid: "5x" is not
    // read as 5.
    const std::vector<std::pair<std::string_view, std::optional<int>>> cases{
        {"1", 1},           {"100", 100},         {" 50 ", 50},        {"0", std::nullopt}, {"101", std::nullopt},
        {"", std::nullopt}, {"5x", std::nullopt}, {"-3", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseErScanThreshold(text), expected) << text;
    EXPECT_EQ(ErScanRangeMessage(), "ER Scan settings must be between 1 and 100");
}

TEST(ErScanTest, AValidUpIsStoredWhenDownIsRefused) {
    ChartSettings settings;
    settings.erScanUp = 95;
    settings.erScanDown = 95;
    CERScanDlg dialog(nullptr, settings);
    // The up threshold is the first spin box and the down threshold the second; the checks below
    // depend on this order.
    auto edits = dialog.findChildren<QSpinBox*>();
    ASSERT_EQ(edits.size(), 2);
    edits[0]->setValue(50);
    // Clearing the inner line edit leaves the field without text, a state that setValue can't
    // produce since a spin box always has a number.
    edits[1]->findChild<QLineEdit*>()->clear();
    // The range message is a box of its own; close it as the user would.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    dialog.accept();
    // Up is stored before down is checked, so a refusal of down leaves the new 50 in place beside
    // the old 95.
    EXPECT_EQ(settings.erScanUp, 50);
    EXPECT_EQ(settings.erScanDown, 95);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open
}

TEST(ExpertsTextTest, EachFiredRuleGivesItsSectionOnOneLine) {
    const std::string rules = "[1]\r\nPrice rose\r\nabove the average.\r\n[2]\r\nVolume grew.\r\n[10]\r\nFell.\r\n";
    // Each line of a section ends in a blank instead of a line break, the last one too, hence the
    // blank after "average.".
    EXPECT_EQ(CopyRuleSection(rules, 1), "Price rose above the average. ");
    EXPECT_EQ(CopyRuleSection(rules, 3), "");
    const indicators::ExpertRating rating{.up = 75, .down = 50, .rules = {1, 3, 10}};
    // Every rule adds its section and two line breaks, even a rule without a section. Rule 3 has
    // none here, so four line breaks stand between the texts of rules 1 and 10.
    EXPECT_EQ(ExpertsText(rules, rating), "Price rose above the average. \r\n\r\n\r\n\r\nFell. \r\n\r\n");
}

// Closes each box or dialog that opens over the others as the user would, and keeps a message box's text or a
// dialog's caption.
class ModalWindows {
public:
    ModalWindows() {
        // The handler runs only while an event loop does, which is what a modal window starts when
        // it opens. A window still open at the next tick would be recorded a second time.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            const auto* box = qobject_cast<QMessageBox*>(modal);
            texts.push_back((box ? box->text() : modal->windowTitle()).toStdString());
            modal->close();
        });
        timer_.start(5);
    }

    std::vector<std::string> texts;

private:
    // Declared after `texts`, so it is destroyed first and can't fire into a vector that is gone.
    // The handler holds `this`, so the object must stay where it was made.
    QTimer timer_;
};

// The child of `window` of type T with this text.
template <typename T>
T* Labelled(QWidget& window, const QString& text) {
    // The text is compared with its "&" mnemonic mark included, so callers must write the label
    // exactly as the dialog does. The first match wins.
    for (T* widget : window.findChildren<T*>())
        if (widget->text() == text) return widget;
    return nullptr;
}

// Finds the spin box through the label's buddy, the widget that the label's shortcut key moves to.
// The result is null when there is no such label or its buddy is not a spin box.
QSpinBox* EditOf(QWidget& window, const QString& label) {
    const QLabel* found = Labelled<QLabel>(window, label);
    return found ? qobject_cast<QSpinBox*>(found->buddy()) : nullptr;
}

TEST(PrintDialogTest, EachIndicatorSourceKeepsItsOwnPageRange) {
    ChartSettings settings;
    CQORPrintDlg dialog(nullptr, settings, false, {.chart = 2, .library = 3}, {});
    QRadioButton* chart = Labelled<QRadioButton>(dialog, "C&hart");
    QRadioButton* library = Labelled<QRadioButton>(dialog, "&Indicator Library");
    QSpinBox* from = EditOf(dialog, "&From:");
    QSpinBox* to = EditOf(dialog, "&To:");
    ASSERT_TRUE(chart && library && from && to);
    const auto shown = [&] { return std::array{from->value(), to->value(), to->maximum()}; };
    // The range starts as the whole source: pages 1 to 2 of the chart's two, with 2 as the upper
    // limit.
    EXPECT_EQ(shown(), (std::array{1, 2, 2}));
    from->setValue(2);

    library->click();
    // The chart's "from" of 2 does not carry over: the library starts with its own 1 to 3.
    EXPECT_EQ(shown(), (std::array{1, 3, 3}));
    EXPECT_EQ(settings.indPrintSource, 1);
    to->setValue(2);
    chart->click();
    // The chart's range comes back as it was left, 2 to 2, and the library's "to" of 2 is kept for
    // the next switch.
    EXPECT_EQ(shown(), (std::array{2, 2, 2}));
    EXPECT_EQ(settings.indPrintSource, 0);
    chart->click();  // already chosen: nothing changes
    EXPECT_EQ(shown(), (std::array{2, 2, 2}));
    library->click();
    EXPECT_EQ(shown(), (std::array{1, 2, 3}));
    // The range handed to the print job is that of the source chosen last, here the library's 1 to
    // 2.
    const shared::PageSpan range = dialog.Range();
    EXPECT_EQ(std::pair(range.first, range.last), std::pair(1, 2));
}

TEST(PrintDialogTest, WithNoChartOpenOnlyAListPrints) {
    for (const bool hasLists : {false, true}) {
        ChartSettings settings;
        // The third argument puts the dialog in list-only mode, as when no chart is open.
        CQORPrintDlg dialog(nullptr, settings, true, {},
                            {.lists = hasLists ? std::vector<std::string>{"SECTORS"} : std::vector<std::string>{}});
        for (const char* other : {"Acti&ve Chart", "All Charts"})
            EXPECT_FALSE(Labelled<QRadioButton>(dialog, other)->isEnabled()) << other;
        const QRadioButton* list = Labelled<QRadioButton>(dialog, "&List (Historical only)");
        EXPECT_TRUE(list->isEnabled() && list->isChecked());
        // The dialog itself is never run modally, so the only windows the timer can find are those
        // that accept() opens. With a list on offer there must be none.
        const ModalWindows told;
        dialog.accept();
        EXPECT_EQ(told.texts, hasLists ? std::vector<std::string>{} : std::vector{std::string(kNoListsFound)});
        EXPECT_EQ(dialog.result() == QDialog::Accepted, hasLists);
        // The first list on offer is taken when the settings name none; after a refusal the name
        // stays empty.
        EXPECT_EQ(settings.printList, hasLists ? "SECTORS" : "");
        EXPECT_EQ(settings.printSource, 0);  // what prints when a chart is open stays as it was
    }
}

TEST(PrintDialogTest, HelpShowsTheProgramsHelpPage) {
    ChartSettings settings;
    CQORPrintDlg dialog(nullptr, settings, false, {}, {});
    QPushButton* help = Labelled<QPushButton>(dialog, "&Help");
    ASSERT_NE(help, nullptr);
    const ModalWindows shown;
    help->click();
    // Nothing here runs an event loop after the click, so the page was already shown and closed
    // within it.
    ASSERT_EQ(shown.texts.size(), 1U);
    EXPECT_EQ(shown.texts[0], "Help");
}

// SECTORS: TECH (a heading) holds IBM and the inactive MSFT; ENERGY holds XOM and IBM again; BANKS, inactive,
// holds JPM.
class ListPrintTest : public testing::Test {
protected:
    void SetUp() override {
        const BusinessDay first = Day(4, 1, 2010);
        // Bars fall on weekdays, so the 41st is 40 weekdays, or eight weeks, after Monday 4
        // January: Monday 1 March. Because that is not a Friday, the daily and weekly charts end
        // on different dates and their file names can be told apart.
        const std::vector<double> closes(41, 20.0);  // the last bar falls on a Monday
        market.Stock("IBM", first, closes)
            .Stock("MSFT", first, closes)
            .Stock("XOM", first, closes)
            .Stock("JPM", first, closes)
            .List("SECTORS", {{"SECTORS", "TECH", false},
                              {"TECH", "IBM"},
                              {"TECH", "MSFT", false},
                              {"SECTORS", "ENERGY"},
                              {"ENERGY", "XOM"},
                              {"ENERGY", "IBM"},
                              {"SECTORS", "BANKS", false},
                              {"BANKS", "JPM"}});
    }

    test::TestHome home;
    test::MarketBuilder market;
};

TEST_F(ListPrintTest, EveryActiveEntryOfEveryGroupPrintsOnce) {
    marketdb::UserList list("SECTORS", platform::OpenMode::Read);
    // An inactive entry is left out but its members are still visited: TECH is missing while its
    // IBM is there, and JPM comes from the inactive BANKS. Active headings are listed themselves,
    // and the second IBM, under ENERGY, is dropped.
    EXPECT_EQ(ListPrintSymbols(list), (std::vector<std::string>{"SECTORS", "IBM", "ENERGY", "XOM", "JPM"}));
}

TEST(PrintingStatusBoxTest, CancelAllRemainingStopsTheJobAndTheLoop) {
    CQORPrintingDialog loop(nullptr, true);
    QPushButton* all = nullptr;
    for (QPushButton* button : loop.findChildren<QPushButton*>())
        if (button->text().contains(QStringLiteral("All Remaining"))) all = button;
    ASSERT_NE(all, nullptr);
    EXPECT_FALSE(loop.Canceled());
    // One click on the button for all remaining jobs sets both answers: the current job is
    // cancelled and the loop over the list must end.
    all->click();
    EXPECT_TRUE(loop.Canceled());
    EXPECT_TRUE(loop.CancelAllRemaining());

    // A single job has nothing after it, so the button is absent, and rejecting the box cancels
    // that job alone.
    CQORPrintingDialog single(nullptr, false);
    for (QPushButton* button : single.findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().contains(QStringLiteral("All Remaining")));
    single.reject();
    EXPECT_TRUE(single.Canceled());
    EXPECT_FALSE(single.CancelAllRemaining());
}

// Stands in for the main window. It owns no documents: a test fills `open` with pointers to its
// own and must keep them alive while printing runs. The first entry counts as the active chart,
// and `changed` counts the notices that a chart was altered.
class FakeHost : public ChartPrintHost {
public:
    std::vector<ChartDocument*> OpenCharts() override { return open; }
    ChartDocument* ActiveChart() override { return open.empty() ? nullptr : open.front(); }
    ChartDocument* FindOpenChart(std::string_view symbol) override {
        for (ChartDocument* document : open)
            if (document->Symbol() == symbol) return document;
        return nullptr;
    }
    void ChartChanged(ChartDocument&) override { ++changed; }
    std::vector<IndId> NewChartIndicators(const ChartDocument&) override { return {}; }
    bool CanChooseLibrary() const override { return false; }
    void ChooseLibraryPrinting() override {}
    std::vector<std::string> ListNames() override { return {"SECTORS"}; }
    void HideToolbox() override {}
    void ShowToolbox() override {}

    std::vector<ChartDocument*> open;
    int changed = 0;
};

TEST_F(ListPrintTest, TheHeaderRatesTheMainTickerWhileTheOverlaysPanesAreShown) {
    std::vector<double> rising;
    std::vector<double> falling;
    // The two series mirror each other so that their ratings differ. The i % 3 term makes the
    // rising one go up 1.4 twice and then down 1.6, a net 1.2 every three bars, so neither runs in
    // a straight line. Over 120 bars the falling one ends near 30 and stays above zero.
    for (int i = 0; i < 120; ++i) {
        rising.push_back(20.0 + 0.4 * i + (i % 3));
        falling.push_back(80.0 - 0.4 * i - (i % 3));
    }
    market.Stock("UP", Day(4, 1, 2010), rising).Stock("DOWN", Day(4, 1, 2010), falling);
    ChartDocument document("UP");
    ASSERT_TRUE(document.LoadTicker("UP", ChartPeriod::Daily));
    ASSERT_TRUE(document.SetOverlay("DOWN").shown);
    document.Chart().SetSeparateScales(true);
    document.Chart().ToggleShownPanes();
    ASSERT_TRUE(document.Chart().OverlayPanesUp());
    const BusinessDay day = document.Chart().CurrentBar();
    // The rating shown belongs to the cursor's bar, so the two ratings can be compared only when
    // the cursor stands on the day used below.
    ASSERT_EQ(document.Chart().CursorBar(), day);
    const auto main = document.Library().Expert_Rating(day);
    const auto shown = document.Rating();  // the overlay's, as the chart shows it
    ASSERT_TRUE(shown.has_value());
    // If both tickers had the same rating, the last check would pass whichever of them the header
    // used.
    ASSERT_NE(std::pair(main.up, main.down), std::pair(shown->up, shown->down));

    // The header's rating comes as a function of the day, which is why it is called with the same
    // day as the direct lookup.
    const auto printed = HeaderRatingOf(document)(day);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(std::pair(printed->up, printed->down), std::pair(main.up, main.down));
}

// IBM open daily, then XOM open weekly.
class OpenChartsTest : public ListPrintTest {
protected:
    void SetUp() override {
        // The base class must write the stocks first, because the charts load their bars from that
        // market.
        ListPrintTest::SetUp();
        ASSERT_TRUE(ibm.LoadTicker("IBM", ChartPeriod::Daily));
        ASSERT_TRUE(xom.LoadTicker("XOM", ChartPeriod::Weekly));
        host.open = {&ibm, &xom};
    }

    ChartDocument ibm{"IBM"};
    ChartDocument xom{"XOM"};
    FakeHost host;
    QWidget window;
    ChartStyle style;
};

TEST_F(OpenChartsTest, WithoutAPrinterQuickPrintSaysSoOnceAndTouchesNoChart) {
    if (shared::HasRealPrinter()) GTEST_SKIP() << "this machine has a printer";
    // Takes the variable away for the length of the test; if it were set, the pages would go to
    // files and no message would appear.
    const test::ScopedEnvironment noFiles("TICKVANE_PRINT_TO", std::nullopt);
    for (const PrintSource source : {PrintSource::ActiveChart, PrintSource::AllCharts, PrintSource::List}) {
        ChartSettings saved;
        saved.printSource = static_cast<int>(source);
        saved.printList = "SECTORS";
        platform::IniFile file(home / "plotwise.ini");
        // Quick Print reads its choices from the file, so each source is saved there while the
        // settings object passed in keeps its defaults.
        ASSERT_TRUE(SavePrintSettings(saved, file));
        ChartSettings settings;
        ChartPrinting printing(window, settings, style, host);
        const ModalWindows boxes;
        printing.QuickPrint();
        EXPECT_EQ(boxes.texts, std::vector<std::string>{std::string(kPrinterNotInstalled)}) << static_cast<int>(source);
    }
    // XOM is on the list as well as open weekly, so a list run that began before the printer check
    // could have left it in another period.
    EXPECT_EQ(xom.Period(), ChartPeriod::Weekly);
    EXPECT_EQ(host.changed, 0);
}

// Without a printer the print dialog's job becomes the PDF file that the user names, as in the other programs.
TEST_F(OpenChartsTest, WithoutAPrinterThePrintDialogWritesTheNamedPdf) {
    if (shared::HasRealPrinter()) GTEST_SKIP() << "this machine has a printer";
    const test::ScopedEnvironment noFiles("TICKVANE_PRINT_TO", std::nullopt);
    const std::filesystem::path pdf = home.Outside() / "ibm-chart.pdf";
    std::vector<std::string> titles;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        titles.push_back(dialog->windowTitle().toStdString());
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) files->selectFile(QString::fromStdString(pdf.string()));
        dialog->accept();
    });
    // Must run before Print(), which doesn't return until its dialogs have been answered.
    answer.start(5);
    ChartSettings settings;
    settings.printSource = static_cast<int>(PrintSource::ActiveChart);
    ChartPrinting printing(window, settings, style, host);
    printing.Print();
    answer.stop();
    // The first title is the print dialog's and the second the file dialog's. The size is asserted
    // because the next line indexes the vector.
    ASSERT_GE(titles.size(), 2U);
    EXPECT_EQ(titles[1], "No printer is set up: save as PDF") << ::testing::PrintToString(titles);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(test::ReadFile(pdf).substr(0, 5), "%PDF-");
}

// The page of 4 x 3 inches at 300 dots an inch; true when any pixel has a colour other than a grey.
bool PrintsInColour(ChartPages& pages) {
    QImage image(1200, 900, QImage::Format_RGB32);
    // 300 dots an inch over 0.0254 metres an inch gives 11811 dots a metre.
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    QPainter painter(&image);
    (void)pages.PaintPage(painter, QRectF(0, 0, 1200, 900), 0);
    // Painting has to be finished before the pixels are read back.
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Red, green and blue are equal in every grey, black and white included, so one
            // unequal pair is enough.
            if (pixel.red() != pixel.green() || pixel.green() != pixel.blue()) return true;
        }
    return false;
}

TEST_F(ListPrintTest, APrinterWithoutColoursPrintsTheBlackAndWhiteSet) {
    ChartDocument ibm("IBM");
    ASSERT_TRUE(ibm.LoadTicker("IBM", ChartPeriod::Daily));
    FakeHost host;
    QWidget window;
    const ChartStyle style = ChartStyle::FromProfile(10);
    // Both printers write PDF, so the test needs no real device; they differ only in their colour
    // mode.
    QPrinter colour;
    colour.setOutputFormat(QPrinter::PdfFormat);
    QPrinter gray;
    gray.setOutputFormat(QPrinter::PdfFormat);
    gray.setColorMode(QPrinter::GrayScale);
    struct Case {
        bool colourSetting;
        const QPrinter* target;
        bool colours;
    };
    // Colours need both the setting and a target that can show them. No target at all counts as
    // one that can, and a grey printer overrides the setting.
    for (const Case& c : {Case{true, &colour, true}, Case{true, nullptr, true}, Case{true, &gray, false},
                          Case{false, &colour, false}}) {
        ChartSettings settings;
        settings.colorPrint = c.colourSetting;
        const ChartPrinting printing(window, settings, style, host);
        EXPECT_EQ(PrintsInColour(*printing.PagesOf(ibm, c.target)), c.colours)
            << c.colourSetting << (c.target == &gray ? " gray" : " colour");
    }
}

// The names of the files in `directory`, sorted.
std::vector<std::string> FilesIn(const platform::Path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // The directory iterator gives its entries in no fixed order, and the tests compare whole
    // lists.
    std::ranges::sort(names);
    return names;
}

// Chosen in the dialog and saved, then cancelled: Quick Print prints what was saved, as a later run would.
TEST_F(OpenChartsTest, QuickPrintPrintsWhatSaveSettingsKeptThoughTheDialogWasCancelled) {
    // XOM ends in 03_05 among all charts because its open chart is weekly, but in 03_01 from the
    // list, which prints daily by default. The headings SECTORS and ENERGY have no bars and give
    // no file.
    const std::vector<std::pair<QString, std::vector<std::string>>> cases{
        {"Acti&ve Chart", {"IBM_03_01_10.pdf"}},
        {"All Charts", {"IBM_03_01_10.pdf", "XOM_03_05_10.pdf"}},
        {"&List (Historical only)", {"IBM_03_01_10.pdf", "JPM_03_01_10.pdf", "XOM_03_01_10.pdf"}}};
    for (const auto& [source, expected] : cases) {
        platform::IniFile file(home / "plotwise.ini");
        ChartSettings settings;
        {
            CQORPrintDlg dialog(nullptr, settings, false, {}, {.lists = {"SECTORS"}, .saveSettings = [&] {
                                                                   return SavePrintSettings(settings, file);
                                                               }});
            Labelled<QRadioButton>(dialog, source)->click();
            Labelled<QPushButton>(dialog, "Save Settings")->click();
            // A change after saving goes with Cancel.
            Labelled<QRadioButton>(dialog, source == "All Charts" ? "Acti&ve Chart" : "All Charts")->click();
            dialog.reject();
        }
        // A directory for each source keeps the runs apart: the first three characters of the
        // labels are "Act", "All" and "&Li".
        const platform::Path directory = home.Outside() / source.toStdString().substr(0, 3);
        std::filesystem::create_directories(directory);
        const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", directory.string());
        // Fresh defaults, as at the start of a program, so the source that prints can only have
        // come from the saved file.
        ChartSettings later;
        ChartPrinting printing(window, later, style, host);
        printing.QuickPrint();
        EXPECT_EQ(FilesIn(directory), expected) << source.toStdString();
    }
}

TEST_F(ListPrintTest, PrintsEveryTickerOfTheListInItsPeriodAndLeavesNoWindow) {
    // A job is named for its ticker and the bar at its right edge: Monday 1 March daily, that week's Friday weekly.
    // XOM is open weekly.
    const std::vector<std::pair<bool, std::vector<std::string>>> cases{
        {true, {"IBM_03_01_10.pdf", "JPM_03_01_10.pdf", "XOM_03_01_10.pdf"}},
        {false, {"IBM_03_05_10.pdf", "JPM_03_05_10.pdf", "XOM_03_05_10.pdf"}}};
    const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
    for (const auto& [daily, expected] : cases) {
        const platform::Path directory = home.Outside() / (daily ? "daily" : "weekly");
        std::filesystem::create_directories(directory);
        const test::ScopedEnvironment printTo("TICKVANE_PRINT_TO", directory.string());
        ChartDocument xom("XOM");
        ASSERT_TRUE(xom.LoadTicker("XOM", ChartPeriod::Weekly));
        FakeHost host;
        host.open = {&xom};
        QWidget window;
        ChartSettings settings;
        settings.printList = "SECTORS";
        settings.printListDaily = daily;
        ChartStyle style;
        ChartPrinting printing(window, settings, style, host);

        printing.PrintList();

        EXPECT_EQ(FilesIn(directory), expected) << daily;
        // XOM is printed in the list's period but its open chart ends as it began, weekly and at
        // the bar of Friday 5 March. The host hears of it once in either period.
        EXPECT_EQ(xom.Period(), ChartPeriod::Weekly);
        EXPECT_EQ(xom.Chart().CurrentBar(), Day(5, 3, 2010));
        EXPECT_EQ(host.changed, 1);
    }
    // Lets pending events run before the windows are counted, so that work left for the event loop
    // gets done.
    QApplication::processEvents();
    EXPECT_LE(static_cast<int>(QApplication::topLevelWidgets().size()), windowsBefore);
}

// Without a printer the log viewer makes a PDF in the home, and the caller learns which, to tell the user.
TEST(RulesPrintout, SaysWhichPdfTheLogViewerMadeWithoutAPrinter) {
    if (shared::HasRealPrinter()) GTEST_SKIP() << "this machine has a printer";
    const test::TestHome home;
    const test::ScopedEnvironment noFiles("TICKVANE_PRINT_TO", std::nullopt);
    const platform::Path before = platform::GetProgramDirectory();
    // The log viewer is looked for in the program directory, so this points at the one that holds
    // it. The setting belongs to the whole process, so the old value is kept and put back at the
    // end; the checks in between use EXPECT, which does not leave the test early.
    platform::SetProgramDirectory(platform::Path(test::ProgramPath("evlog32")).parent_path());
    const platform::Path rules = home / "er.txt";
    test::WriteFile(rules, "Expert Rating Rules for 12/31/14\r\n\r\nIntl Business\r\n");
    // The title gives the file name, with the blank turned into an underscore. The second run
    // finds the first name taken and adds "-2" instead of overwriting it.
    for (const char* name : {"QOR_Charts.pdf", "QOR_Charts-2.pdf"}) {
        const RulesPrintout printout = PrintThroughLogViewer(rules, "QOR Charts");
        EXPECT_EQ(printout.result, RulesPrintResult::Printed) << home.Log();
        EXPECT_EQ(printout.pdf, home / "printed" / name);
        EXPECT_TRUE(std::filesystem::exists(home / "printed" / name));
    }
    // A viewer that starts but can't print gives a different result from one that isn't found,
    // which the next lines bring about with a directory that has no viewer.
    EXPECT_EQ(PrintThroughLogViewer(home / "missing.txt", "QOR Charts").result, RulesPrintResult::Failed);
    platform::SetProgramDirectory(home.Outside());
    EXPECT_EQ(PrintThroughLogViewer(rules, "QOR Charts").result, RulesPrintResult::NotStarted);
    platform::SetProgramDirectory(before);
}

}  // namespace
}  // namespace tickvane::chart
