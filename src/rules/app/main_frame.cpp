/*
 * Builds the main window, ties its views to the open document, keeps its settings between
 * sessions, and converts rule code between its file form and its editor form. The constructor goes
 * in a fixed order: panes, actions, menus and toolbars, then settings, then signal connections,
 * then the document. From there, edits and tab moves reach document_ through the connected
 * handlers, which end by refreshing the commands. busy_ keeps a running job from being disturbed,
 * and cancel_ decides whether a finished run is saved.
 */
#include "rules/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

#include <fmt/format.h>

#include "marketdb/calendar/date_text.h"
#include "marketdb/lists/list_writer.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "reports/db/report_day.h"
#include "reports/viewer/engine/report_tickers.h"
#include "rules/app/code_font.h"
#include "rules/app/command_line.h"
#include "rules/app/main_frame_parts.h"
#include "rules/app/report_model.h"
#include "rules/app/report_pages.h"
#include "rules/app/rule_tools.h"
#include "rules/model/backtest_engine.h"
#include "rules/model/backtest_summary.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/print_job.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/print_dialogs.h"
#include "shared/shell/program_requests.h"

namespace tickvane::rules::app {

using shared::ToQString;
using shared::ToStdString;

std::string CodeOfEditorText(const QString& text) {
    QString code = text;
    // CR LF is folded to LF first, so that the next replacement cannot double a CR: "a\r\nb" and
    // "a\nb" both end as "a\r\nb".
    code.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    code.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A character that one byte cannot hold is no part of the language; it becomes '?'.
    const QByteArray bytes = code.toLatin1();
    // The length is passed along, so a zero byte within the text does not cut it short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Each byte becomes the character of the same number, which toLatin1 in CodeOfEditorText turns
// back into that byte. The editor gets bare line feeds.
QString EditorTextOfCode(std::string_view code) {
    QString text = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Members are built in the order the class declares them, so tickers_ and fundamentals_ exist
// before rules_ is given them. Keep them declared ahead of it.
CMainFrame::CMainFrame(std::optional<platform::Path> document, bool runAtStart)
    : rules_(tickers_, &fundamentals_), actions_(std::make_unique<Actions>()) {
    // Both tab widgets must exist before BuildTestViews, which puts them into the central layout.
    reportTabs_ = new QTabWidget;
    reportTabs_->setDocumentMode(true);
    testTabs_ = new QTabWidget;
    BuildCodePane();
    BuildTestViews();
    BuildActions();
    BuildMenus();
    BuildToolBars();
    linePane_ = new QLabel;
    statusBar()->addPermanentWidget(linePane_);
    // Comes after the menus and toolbars are built: restoreState can only place bars that exist,
    // and the recent files go into a menu. It comes before ConnectViews, so restoring the settings
    // sets off none of its handlers.
    ReadSettings();
    ConnectViews();
    if (document) {
        OpenDocument(*document);
    } else {
        NewDocument();
    }
    // The path is empty for a new document, and also when the named one could not be opened and a
    // new one took its place; then there is nothing to run. The run uses the default report date,
    // not the date stored in the document.
    if (runAtStart && !document_.GetPath().empty()) {
        dateBox_->SetDate(reports::db::DefaultReportDate());
        RunReports(std::nullopt);
        // With cancel_ set, the file on disk stays as it was before the run.
        if (!cancel_) (void)Save();
    }
    resize(1100, 700);
    // The shell titles the window once it is made; the title names the document as soon as it shows.
    QTimer::singleShot(0, this, [this] { UpdateCommands(); });
}

// The rules' text in a fixed face; its context menu adds the rule commands to the editor's own.
void CMainFrame::BuildCodePane() {
    code_ = new QPlainTextEdit;
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    code_->setFont(mono);
    code_->setPlaceholderText(QStringLiteral(
        "Write your rules here, one to a line, such as\n\n    Up if [Close] > 10.\n\nthen Insert a report for a "
        "rule, add its columns with New Column, and Run All."));
    code_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(code_, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        // Without a selection the cursor moves to the place clicked. A selection is left alone,
        // since setting the cursor would drop it and Cut and Copy in the standard menu need it.
        if (!code_->textCursor().hasSelection()) code_->setTextCursor(code_->cursorForPosition(at));
        QMenu* menu = code_->createStandardContextMenu();
        menu->addSeparator();
        menu->addActions({actions_->insertReport, actions_->builder, actions_->font});
        menu->exec(code_->mapToGlobal(at));
        // createStandardContextMenu leaves the menu to its caller, and exec returns only once it
        // is closed. The added actions are not owned by the menu and outlive it.
        delete menu;
    });
}

// The test tabs under the reports: the summary and the positions, hidden until a test shows.
void CMainFrame::BuildTestViews() {
    // Five columns, for the five texts ShowTest writes from each summary line. ShowTest does not
    // change the number of rows.
    testSummary_ = new QTableWidget(21, 5);
    testSummary_->horizontalHeader()->hide();
    testSummary_->verticalHeader()->hide();
    testSummary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    testSummary_->setShowGrid(false);
    testSummary_->verticalHeader()->setDefaultSectionSize(testSummary_->fontMetrics().height() + 4);
    positions_ = new QTreeView;
    positions_->setRootIsDecorated(false);
    positions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view must not sort by itself: the header handler in ConnectViews sorts positionsReport_
    // instead, so that row n of the view stays row n of the report, which ChartTicker relies on.
    positions_->setSortingEnabled(false);
    positions_->header()->setStretchLastSection(false);
    positions_->header()->setSectionsClickable(true);
    positionsModel_ = new ReportModel(positions_);
    positions_->setModel(positionsModel_);
    testTabs_->addTab(testSummary_, QStringLiteral("Summary"));
    testTabs_->addTab(positions_, QStringLiteral("Positions"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reportTabs_);
    layout->addWidget(testTabs_);
    testTabs_->hide();
    // The layout has made both tab widgets children of central, and the window takes central over
    // here, so Qt frees them together with the window.
    setCentralWidget(central);
}

// The font, the toolbars, the recent files and the print choices of the settings file.
void CMainFrame::ReadSettings() {
    const platform::IniFile settings(SettingsFile());
    // A setting that gives no font leaves the fixed face chosen in BuildCodePane.
    if (const std::optional<QFont> font = FontOfSetting(settings.GetString(kSettings, "Font"))) code_->setFont(*font);
    // The layout is stored as hex text, as closeEvent writes it. restoreState leaves the bars as
    // they are when the bytes are no state it knows.
    restoreState(QByteArray::fromHex(QByteArray::fromStdString(settings.GetString(kSettings, "toolbars"))));
    // The restored state also covers which bars are visible, and the window starts in report view,
    // so the test bar is hidden after it.
    testBar_->hide();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const std::string file = settings.GetString(kRecentSection, fmt::format("File{}", i));
        // Blank entries are skipped and the list closes up: with only File1 and File3 filled, the
        // menu shows them as 1 and 2.
        if (!file.empty()) recent_.push_back(file);
    }
    ShowRecentFiles();
    printChoices_ = {.highlight = settings.GetInt(kSettings, "PrnHilites", 1) != 0,
                     .largeFonts = settings.GetInt(kSettings, "PrnLgFonts", 1) != 0,
                     .selectedOnly = settings.GetInt(kSettings, "PrnSelRpts", 0) != 0};
}

// The commands follow the code, the tabs and the positions as they change.
void CMainFrame::ConnectViews() {
    connect(code_, &QPlainTextEdit::textChanged, this, [this] {
        // While the code is hidden OpenDocument leaves the editor empty, so its text must not be
        // taken for the document's code.
        if (!document_.IsCodeHidden()) SyncCode();
        UpdateCommands();
    });
    connect(code_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!busy_) ShowLinePane();
    });
    connect(code_, &QPlainTextEdit::selectionChanged, this, [this] { UpdateCommands(); });
    connect(code_, &QPlainTextEdit::undoAvailable, this, [this] { UpdateCommands(); });
    connect(reportTabs_, &QTabWidget::currentChanged, this, [this] { UpdateCommands(); });
    connect(testTabs_, &QTabWidget::currentChanged, this, [this] { UpdateCommands(); });
    // Report tabs move by dragging; the Rule Library stays first.
    reportTabs_->setMovable(true);
    connect(reportTabs_->tabBar(), &QTabBar::tabMoved, this, [this](int from, int to) {
        // With the code shown, tab 0 is the Rule Library and tab 3 is report 2 of the document;
        // with the code hidden the two numbers are the same.
        const int offset = document_.IsCodeHidden() ? 0 : 1;
        if (from < offset || to < offset || busy_) {
            reportTabs_->tabBar()->blockSignals(true);
            reportTabs_->tabBar()->moveTab(to, from);
            reportTabs_->tabBar()->blockSignals(false);
            return;
        }
        document_.MoveTab(static_cast<std::size_t>(from - offset), static_cast<std::size_t>(to - offset));
        // Each view moved with its tab, and each report with it in the document: the views find their reports again.
        for (int i = offset; i < reportTabs_->count(); ++i) {
            // A model keeps the address of a report inside Tabs(), and after the move that address
            // can hold another tab's report. A page that is no list is passed over.
            auto* list = qobject_cast<QTreeView*>(reportTabs_->widget(i));
            if (list != nullptr) {
                static_cast<ReportModel*>(list->model())
                    ->SetReport(&document_.Tabs()[static_cast<std::size_t>(i - offset)].report);
            }
        }
        UpdateCommands();
    });
    connect(positions_, &QTreeView::doubleClicked, this, [this] { ChartTicker(); });
    connect(positions_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        const std::optional<SortKey>& key = positionsReport_.Primary();
        // A click on the column already sorted by turns its direction round. A newly chosen column
        // starts descending, except column 0, which starts ascending: clicking 3, 3, 0 gives
        // descending, ascending, ascending.
        const bool descending = key && key->column == static_cast<std::size_t>(column) ? !key->descending : column != 0;
        positionsReport_.SetSort(SortKey{static_cast<std::size_t>(column), descending});
        positionsReport_.SortRows();
        positionsModel_->Refresh();
    });
}

CMainFrame::~CMainFrame() {
    // The views outlive the document and the positions they show: they let go of them first.
    DetachViews();
    positionsModel_->SetReport(nullptr);
}

void CMainFrame::TakeCommandLine(const platform::Path& document, bool run) {
    // MaySetAside may ask about unsaved changes; if the user cancels or the save fails, the new
    // document is not opened.
    if (busy_ || !MaySetAside()) return;
    OpenDocument(document);
    // OpenDocument returns no result, and when it fails the former document stays open. Comparing
    // the paths keeps the run from starting on a different document than the one asked for.
    if (!run || document_.GetPath() != document) return;
    dateBox_->SetDate(reports::db::DefaultReportDate());
    RunReports(std::nullopt);
    if (!cancel_) (void)Save();
}

std::string EmptyReportHint(std::string_view rule, marketdb::BusinessDay reportDate) {
    const std::optional<marketdb::BusinessDay> newest = reports::db::NewestDataDate();
    // This case must return first, since the code below reads *newest.
    if (!newest) {
        return "There are no prices in the market database yet: import them with ferrex or download them with "
               "fetchline, then Run All.";
    }
    // With data up to a Friday, a report date on the Monday after gets this text, while the Friday
    // itself falls through to the last one.
    if (reportDate > *newest) {
        return fmt::format(
            "No ticker has data for {}: the data ends on {}. Choose a day up to then in the date box on the "
            "toolbar, and Run All lists the tickers that pass {} on it.",
            marketdb::bdate2str(reportDate), marketdb::bdate2str(*newest), rule);
    }
    return fmt::format(
        "No ticker in this report. Run All lists the tickers that pass {} on the report date; New Column adds a "
        "column of a field or a function.",
        rule);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // An ignored event keeps the window open, so neither a running job nor unsaved changes are
    // lost by closing.
    if (busy_ || !MaySetAside()) {
        event->ignore();
        return;
    }
    // Report view is brought back before saveState is taken below, or the code and report bars
    // would be stored as hidden.
    SetTestMode(false);
    // The result of the edit is dropped, so settings that cannot be written do not stop the window
    // from closing.
    platform::IniFile settings(SettingsFile());
    (void)settings.Edit([&](platform::IniText& text) {
        // A document that was never saved has an empty path, and that replaces the former entry.
        text.Set(kSettings, "LastDoc", document_.GetPath().string());
        text.Set(kSettings, "PrnHilites", printChoices_.highlight ? "1" : "0");
        text.Set(kSettings, "PrnLgFonts", printChoices_.largeFonts ? "1" : "0");
        text.Set(kSettings, "PrnSelRpts", printChoices_.selectedOnly ? "1" : "0");
        text.Set(kSettings, "Font", SettingOfFont(code_->font()));
        text.Set(kSettings, "toolbars", saveState().toHex().toStdString());
        // Every slot is written, the unused ones blank, so that a shorter list leaves no old names
        // behind. ReadSettings skips the blanks.
        for (int i = 1; i <= kRecentFiles; ++i) {
            const auto index = static_cast<std::size_t>(i - 1);
            text.Set(kRecentSection, fmt::format("File{}", i), index < recent_.size() ? recent_[index] : std::string());
        }
    });
    event->accept();
}

}  // namespace tickvane::rules::app
