#include "fundamentals/app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/clear_dlgs.h"
#include "fundamentals/app/print_dlg.h"
#include "fundamentals/app/scan_file_dlgs.h"
#include "fundamentals/app/settings_dlgs.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/app/specify_strategy_dlg.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/compute_rank.h"
#include "fundamentals/engine/report_list.h"
#include "fundamentals/engine/scan_file_run.h"
#include "fundamentals/engine/strategy_checks.h"
#include "fundamentals/viewer/view_fundamentals_dlg.h"
#include "marketdb/calendar/date_text.h"
#include "platform/text.h"
#include "platform/token_list.h"
#include "shared/controls/column_list_box.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_icons.h"
#include "shared/shell/program_requests.h"

namespace tickvane::fundamentals {
namespace {

using shared::ToQString;
using shared::ToStdString;

constexpr int kChartLimit = 12;
constexpr int kTickerTextLimit = 100;
constexpr QChar kFigureSpace(0x2007);  // as wide as a digit
constexpr int kTickerLength = 8;
constexpr std::string_view kNoStrategy = "(No Strategy Selected)";

QAction* Command(QObject* parent, const QString& text, const QString& prompt, const char* icon = nullptr) {
    auto* action = new QAction(text, parent);
    const QStringList parts = prompt.split(QLatin1Char('\n'));
    action->setStatusTip(parts.front());
    action->setToolTip(parts.size() > 1 ? parts.back() : parts.front());
    if (icon != nullptr) action->setIcon(shared::ProgramIcon(icon));
    return action;
}

// The report list's font from [Collist]: a face the desktop lacks, or none, keeps the desktop's own.
QFont ListFont(const platform::IniFile& settings, QFont font) {
    const std::string face = settings.GetString("Collist", "fontface");
    if (!face.empty() && QFontDatabase::hasFamily(ToQString(face))) font.setFamily(ToQString(face));
    const int size = settings.GetInt("Collist", "fontsize", 0);
    if (size > 0) font.setPointSize(size);
    font.setBold(settings.GetInt("Collist", "fontbold", 0) != 0);
    return font;
}

}  // namespace

CMainFrame::CMainFrame(shared::MessageReceiver& messages, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(ToQString(kProgramTitle));
    setWindowIcon(shared::ProgramIcon("balsheet"));
    ReadStrategy();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    strategyLine_ = new QLabel(central);
    strategyLine_->setFrameShape(QFrame::StyledPanel);
    strategyLine_->setFrameShadow(QFrame::Sunken);
    strategyLine_->setMargin(3);
    layout->addWidget(strategyLine_);

    list_ = new shared::CColumnListBox(central);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->SetHeaderText(QStringLiteral("TICKER\tOVERALL FUNDAMENTAL RATING"));
    const platform::IniFile settings(SettingsPath());
    list_->setFont(ListFont(settings, list_->font()));
    const int width = settings.GetInt("Collist", "width", 0);
    const int average = list_->fontMetrics().averageCharWidth();
    const std::array columns{
        shared::tagColumnInfo{width > 0 ? width : average * 12, 0, shared::ColumnAlignment::Left},
        shared::tagColumnInfo{shared::tagColumnInfo::kItemWidth, 0, shared::ColumnAlignment::Left}};
    list_->SetColumns(columns);
    list_->SetCellSource([this](int row, int column) -> shared::ColumnCell {
        const ReportLine& line = shown_.at(static_cast<std::size_t>(row));
        // Figure spaces pad the rating to three digits' width, so that the ratings line up in any font.
        return {column == 0 ? ToQString(line.ticker) : QStringLiteral("%1").arg(line.rating, 3, 10, kFigureSpace)};
    });
    list_->installEventFilter(this);
    connect(list_, &shared::CColumnListBox::RowDoubleClicked, this,
            [this](int row) { ShowTicker(shown_.at(static_cast<std::size_t>(row)).ticker); });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CMainFrame::UpdateCommands);

    emptyText_ = new QLabel(central);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyText_->setMargin(24);
    pages_ = new QStackedWidget(central);
    pages_->addWidget(list_);
    pages_->addWidget(emptyText_);
    layout->addWidget(pages_, 1);
    setCentralWidget(central);

    CreateActions();
    CreateMenus();
    connect(&messages, &shared::MessageReceiver::QORMessageReceived, this, &CMainFrame::OnQORMessage);
    // Once a command is done the keys go back to the report list, so that typing a ticker finds it there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != list_ && (now == nullptr || now->window() == this)) {
            QTimer::singleShot(0, this, &CMainFrame::ReturnFocusToList);
        }
    });
    WriteStrategyLine();
    LoadReport();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::ReturnFocusToList() {
    if (!isActiveWindow() || pages_->currentWidget() != list_ || list_->hasFocus()) return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() == this) list_->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::CreateActions() {
    Actions& a = actions_;
    a.specifyStrategy =
        Command(this, QStringLiteral("&Specify Strategy..."),
                QStringLiteral("Specify or create a Fundamental strategy.\nSpecify Strategy"), "balsheet");
    a.viewFundamentals = Command(
        this, QStringLiteral("&View Fundamentals..."),
        QStringLiteral("View Fundamental information for individual tickers\nView Fundamentals"), "chart-fundamentals");
    a.printFundamentals = Command(this, QStringLiteral("Print &Fundamentals..."),
                                  QStringLiteral("Print fundamental information"), "print");
    a.rerank = Command(this, QStringLiteral("&Rerank Fundamental Fields..."),
                       QStringLiteral("Rerank Fundamental Fields to create Field Ranks and overall Fundamental "
                                      "Ratings\nRerank Fundamentals"),
                       "refresh");
    a.clear = Command(this, QStringLiteral("&Clear Fundamentals..."),
                      QStringLiteral("Clear Fundamentals and User Report Codes\nClear Fundamentals"), "erase");
    a.processScanFile =
        Command(this, QStringLiteral("Process Scan &File..."),
                QStringLiteral("Import Fundamental data from a ProSearch Scan File\nScan File"), "gazette-folder");
    a.preferences = Command(this, QStringLiteral("&Preferences..."),
                            QStringLiteral("Set Preferences for processing fundamental data"));
    a.chartTickers =
        Command(this, QStringLiteral("Chart &Ticker(s)"),
                QStringLiteral("Chart the selected ticker(s) in the Fundamental Report.\nChart Ticker(s)"), "plotwise");
    a.communications = Command(this, QStringLiteral("C&ommunications"),
                               QStringLiteral("Start QOR Communications\nStart Communications"), "fetchline");
    a.quickLaunch = Command(this, QStringLiteral("&Quick Launch Menu"),
                            QStringLiteral("Start or show the QOR Quick Launch Menu\nQuick Launch Menu"), "winruv32");
    a.exit = Command(this, QStringLiteral("E&xit"), QStringLiteral("Exit Fundamentals for Tickvane Program"));
    a.locate = Command(this, QStringLiteral("&Locate Ticker..."),
                       QStringLiteral("Locate a ticker in Report.\nLocate Ticker"), "chart-ticker");
    a.remove = Command(this, QStringLiteral("&Remove Ticker..."),
                       QStringLiteral("Remove selected Ticker from Report\nRemove Ticker"), "chart-untag");
    a.remove->setShortcut(QKeySequence::Delete);
    a.remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a.buildList = Command(this, QStringLiteral("&Build  List..."),
                          QStringLiteral("Build a Report List from selected tickers in Fundamental Report\nBuild List"),
                          "chart-tag");
    a.chartList = Command(this, QStringLiteral("&Chart List..."),
                          QStringLiteral("View List in Charts\nChart List(s)..."), "lectern");
    addAction(a.remove);

    connect(a.specifyStrategy, &QAction::triggered, this, &CMainFrame::SpecifyStrategy);
    connect(a.viewFundamentals, &QAction::triggered, this, &CMainFrame::ViewFundamentals);
    connect(a.printFundamentals, &QAction::triggered, this, &CMainFrame::PrintFundamentals);
    connect(a.rerank, &QAction::triggered, this, &CMainFrame::Rerank);
    connect(a.clear, &QAction::triggered, this, &CMainFrame::ClearFundamentals);
    connect(a.processScanFile, &QAction::triggered, this, &CMainFrame::ProcessScanFile);
    connect(a.preferences, &QAction::triggered, this, &CMainFrame::Preferences);
    connect(a.chartTickers, &QAction::triggered, this, &CMainFrame::ChartTickers);
    connect(a.communications, &QAction::triggered, this, [this] { (void)StartOrShow(this, "fetchline", {"/f"}); });
    connect(a.quickLaunch, &QAction::triggered, this, [this] { (void)StartOrShow(this, "winruv32"); });
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
    connect(a.locate, &QAction::triggered, this, &CMainFrame::LocateTicker);
    connect(a.remove, &QAction::triggered, this, &CMainFrame::RemoveTickers);
    connect(a.buildList, &QAction::triggered, this, &CMainFrame::BuildList);
    connect(a.chartList, &QAction::triggered, this, &CMainFrame::ChartList);
}

void CMainFrame::CreateMenus() {
    Actions& a = actions_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fundamentals"));
    file->addActions({a.specifyStrategy, a.viewFundamentals, a.printFundamentals});
    file->addSeparator();
    file->addActions({a.rerank, a.clear, a.processScanFile});
    file->addSeparator();
    file->addAction(a.preferences);
    file->addSeparator();
    file->addActions({a.chartTickers, a.communications, a.quickLaunch});
    file->addSeparator();
    file->addAction(a.exit);
    QMenu* report = menuBar()->addMenu(QStringLiteral("&Report"));
    report->addActions({a.locate, a.remove, a.buildList, a.chartList});

    toolbar_ = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar_->addActions({a.specifyStrategy, a.viewFundamentals, a.clear, a.rerank});
    toolbar_->addSeparator();
    toolbar_->addActions({a.locate, a.remove, a.buildList, a.chartList});
    toolbar_->addSeparator();
    toolbar_->addActions({a.chartTickers, a.communications, a.quickLaunch});
    addToolBar(toolbar_);

    contextMenu_ = new QMenu(this);
    contextMenu_->addActions({a.specifyStrategy, a.viewFundamentals, a.rerank});
    contextMenu_->addSeparator();
    contextMenu_->addAction(a.chartTickers);
    contextMenu_->addSeparator();
    contextMenu_->addActions({a.locate, a.remove, a.buildList, a.chartList});
    // Shift+F10 opens it from the keyboard, as the menu key does.
    auto* keyboardMenu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(keyboardMenu, &QShortcut::activated, this,
            [this] { ShowContextMenu(centralWidget()->mapToGlobal(QPoint(5, 5))); });
}

void CMainFrame::UpdateCommands() {
    const bool idle = task_.isNull();
    const bool named = !strategy_.empty();
    const bool items = !shown_.empty();
    const bool selected = !list_->SelectedRows().empty();
    const Actions& a = actions_;
    for (QAction* action : {a.specifyStrategy, a.printFundamentals, a.clear, a.preferences, a.communications,
                            a.quickLaunch, a.chartList}) {
        action->setEnabled(idle);
    }
    a.viewFundamentals->setEnabled(idle && named);
    a.rerank->setEnabled(idle && fieldsSelected_ && named);
    a.processScanFile->setEnabled(idle && scanFileFields_ && fieldsSelected_ && named);
    a.chartTickers->setEnabled(idle && selected);
    a.remove->setEnabled(idle && selected);
    a.locate->setEnabled(idle && items);
    a.buildList->setEnabled(idle && items);
}

void CMainFrame::ReadStrategy() {
    const platform::IniFile settings(SettingsPath());
    const StrategyName loaded = LoadStrategyNameAndDesc(settings);
    strategy_ = loaded.name;
    description_ = loaded.description;
    const SelectedFields selected = ReadSelectedFields(settings);
    fieldsSelected_ = !selected.fields.empty();
    scanFileFields_ = selected.fieldsType == "PROSEARCH";
}

void CMainFrame::WriteStrategyLine() {
    std::string line = "Strategy: ";
    if (strategy_.empty()) {
        line += kNoStrategy;
    } else {
        line += strategy_;
        if (!description_.empty()) line += " - " + description_;
        if (report_) line += " (" + marketdb::bdate2str(report_->date) + ")";
    }
    strategyLine_->setText(ToQString(line));
}

void CMainFrame::LoadReport() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    report_.reset();
    shown_.clear();
    const platform::IniFile settings(SettingsPath());
    if (!strategy_.empty() && ReadPreferences(settings).createReport) report_ = ReadReport(strategy_);
    if (report_) {
        for (const ReportLine& line : report_->lines) {
            if (!line.removed) shown_.push_back(line);
        }
    }
    list_->SetRowCount(static_cast<int>(shown_.size()));
    if (!shown_.empty()) list_->SetCurrentRow(0);
    if (strategy_.empty()) {
        emptyText_->setText(
            QStringLiteral("No strategy is selected.\n\nSpecify Strategy chooses the fundamental fields "
                           "to follow and how they are ranked."));
    } else {
        emptyText_->setText(
            ToQString(fmt::format("Strategy {} has no fundamental report yet.\n\nProcess Scan File imports and ranks "
                                  "fundamental data; Rerank Fundamental Fields ranks the data you have.",
                                  strategy_)));
    }
    pages_->setCurrentWidget(shown_.empty() ? static_cast<QWidget*>(emptyText_) : list_);
    QTimer::singleShot(0, this, &CMainFrame::ReturnFocusToList);
    WriteStrategyLine();
    UpdateCommands();
    QApplication::restoreOverrideCursor();
}

std::vector<std::string> CMainFrame::ReportTickers() const {
    std::vector<std::string> tickers;
    for (const ReportLine& line : shown_) tickers.push_back(line.ticker);
    return tickers;
}

int CMainFrame::FindReportItem(std::string_view ticker) const {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        if (platform::EqualsIgnoringCase(shown_[i].ticker, ticker)) return static_cast<int>(i);
    }
    return -1;
}

bool CMainFrame::SelectTickers(std::string_view text) {
    std::vector<int> rows;
    for (const std::string& ticker : platform::qortok(text)) {
        if (const int row = FindReportItem(ticker); row >= 0) rows.push_back(row);
    }
    std::ranges::sort(rows);
    list_->SelectRows(rows);
    if (!rows.empty()) {
        const QModelIndex last = list_->model()->index(rows.back(), 0);
        list_->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        list_->scrollTo(last, QAbstractItemView::PositionAtTop);
    }
    return !rows.empty();
}

std::string CMainFrame::GetSelectedTickers(int limit) {
    const std::vector<int> rows = list_->SelectedRows();
    std::string text;
    std::string last;
    int taken = 0;
    for (const int row : rows) {
        if (taken == limit) break;
        last = shown_.at(static_cast<std::size_t>(row)).ticker;
        if (!text.empty()) text += ';';
        text += last;
        ++taken;
    }
    if (static_cast<int>(rows.size()) > limit) {
        InformationBox(this, fmt::format("For this function you are limited to a maximum of {} highlighted tickers.  "
                                         "The tickers after symbol {} will not be included.",
                                         limit, last));
    }
    return text;
}

void CMainFrame::ShowTicker(const std::string& ticker) {
    ShowFundamentals(this, ticker);
}

void CMainFrame::TypeTicker(QChar first) {
    QWidget* focus = QApplication::focusWidget();
    CInputDlg input(QStringLiteral("View Ticker Fundamentals"), QStringLiteral("Enter ticker:"), first.toUpper(),
                    kTickerLength, this);
    input.SetCaretAtEnd();
    if (input.exec() == QDialog::Accepted && !input.Text().empty()) {
        const std::string ticker = platform::ToUpper(input.Text());
        (void)SelectTickers(ticker);
        ShowTicker(ticker);
    }
    if (focus != nullptr) focus->setFocus();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text.front().isLetterOrNumber() && (key->modifiers() & ~Qt::ShiftModifier) == 0) {
            if (!strategy_.empty()) TypeTicker(text.front());
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int row = list_->CurrentRow();
            if (row >= 0) ShowTicker(shown_.at(static_cast<std::size_t>(row)).ticker);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    ShowContextMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : centralWidget()->mapToGlobal(QPoint(5, 5)));
}

void CMainFrame::ShowContextMenu(QPoint place) {
    if (task_.isNull()) contextMenu_->exec(place);
}

void CMainFrame::OnQORMessage(const platform::QORMessage& message) {
    if (platform::IsMessageMine(message)) return;
    const std::string text = message.text.substr(0, std::min<std::size_t>(message.text.size(), 128));
    switch (message.kind) {
        case platform::QORMSG_DATACHANGED:
            if (text.empty() && task_.isNull()) LoadReport();
            break;
        case platform::QORMSG_SHOWTICKER:
            if (!text.empty() && !shown_.empty()) {
                (void)SelectTickers(text);
                raise();
                activateWindow();
            }
            break;
        case platform::QORMSG_LISTCHANGED: {
            const std::filesystem::path named(text);
            if (!text.empty() && !named.has_extension() && named.filename().string() == strategy_ && task_.isNull()) {
                LoadReport();
            }
            break;
        }
        default:
            break;
    }
}

void CMainFrame::SetTaskRunning(shared::CGaugeProgressDlg* progress) {
    task_ = progress;
    list_->setEnabled(progress == nullptr);
    toolbar_->setEnabled(progress == nullptr);
    UpdateCommands();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!task_.isNull()) {
        event->ignore();
        if (QuestionBox(this, "The Fundamental Program is running a task.\nAre you sure you want to quit?")) {
            quitPending_ = true;
            task_->reject();
        }
        return;
    }
    platform::IniFile settings(SettingsPath());
    const std::vector<int> widths = list_->GetColumnWidths();
    if (!widths.empty()) (void)settings.SetInt("Collist", "width", widths.front());
    QMainWindow::closeEvent(event);
}

void CMainFrame::SpecifyStrategy() {
    CSpecifyStrategyDlg dialog(this);
    if (!dialog.CanOpen()) return;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        scanFileFields_ = dialog.ScanFileFields();
        fieldsSelected_ = dialog.FieldsSelected();
    }
    const bool renamed = dialog.StrategyName() != strategy_;
    const bool described = dialog.Description() != description_;
    strategy_ = dialog.StrategyName();
    description_ = dialog.Description();
    if (renamed) {
        LoadReport();
    } else if (described) {
        WriteStrategyLine();
    }
    UpdateCommands();
}

void CMainFrame::ProcessScanFile() {
    ScanFileJob job;
    CProcessScanFileDlg dialog(job, this);
    if (dialog.exec() != QDialog::Accepted) return;
    job = dialog.Job();
    {
        shared::CGaugeProgressDlg progress(this, QStringLiteral("Processing Scan File"));
        progress.Open();
        SetTaskRunning(&progress);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        ScanFileDialogs questions(&progress);
        (void)RunScanFile(job, progress, questions);
        QApplication::restoreOverrideCursor();
        SetTaskRunning(nullptr);
    }
    LoadReport();
    if (quitPending_) QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::ViewFundamentals() {
    const std::string first = GetSelectedTickers(1);
    CInputDlg input(QStringLiteral("View Ticker Fundamentals"), QStringLiteral("Enter ticker:"), ToQString(first),
                    kTickerLength, this);
    if (input.exec() != QDialog::Accepted || input.Text().empty()) return;
    const std::string ticker = platform::ToUpper(input.Text());
    if (FindReportItem(ticker) >= 0) (void)SelectTickers(ticker);
    ShowTicker(ticker);
}

void CMainFrame::PrintFundamentals() {
    CPrintFundamentalsDlg dialog(GetSelectedTickers(kTickerTextLimit), strategy_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    RunFundamentalsPrintout(dialog.Choice(), this);
}

void CMainFrame::Rerank() {
    const platform::IniFile settings(SettingsPath());
    if (const auto refusal = CheckRerank(settings)) {
        ErrorBox(this, *refusal);
        return;
    }
    {
        shared::CGaugeProgressDlg progress(this, QStringLiteral("Ranking Fundamental Fields"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ComputeRank rank(RankMode::Interactive, progress);
        QApplication::restoreOverrideCursor();
        if (rank.Ready() && QuestionBox(this, "Rerank Fundamental fields?\nPress F1 for help.")) {
            progress.Open();
            SetTaskRunning(&progress);
            QApplication::setOverrideCursor(Qt::BusyCursor);
            (void)rank.ProceedWithRank(marketdb::GetDosDate());
            QApplication::restoreOverrideCursor();
            SetTaskRunning(nullptr);
        }
    }
    LoadReport();
    if (quitPending_) QTimer::singleShot(0, this, &QWidget::close);
}

void CMainFrame::ClearFundamentals() {
    RunClearFundamentals(GetSelectedTickers(kTickerTextLimit), this);
}

void CMainFrame::ChartTickers() {
    const std::string tickers = GetSelectedTickers(kChartLimit);
    if (tickers.empty()) return;
    if (StartOrShow(this, "plotwise")) platform::PostQORMessage(platform::QORMSG_SHOWTICKER, tickers);
}

void CMainFrame::BuildList() {
    CBuildListDlg dialog(strategy_, static_cast<int>(list_->SelectedRows().size()), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const BuildListSettings& settings = dialog.Settings();
    std::vector<std::string> tickers;
    if (settings.doAll) {
        tickers = ReportTickers();
    } else {
        for (const int row : list_->SelectedRows()) tickers.push_back(shown_.at(static_cast<std::size_t>(row)).ticker);
    }
    const BuiltReportList built = CreateReportList(settings, tickers);
    if (!built.made) {
        ErrorBox(this, fmt::format("Unable to create Report List {}!", settings.listName));
        return;
    }
    if (built.chart && StartOrShow(this, "plotwise")) {
        platform::PostQORMessage(platform::QORMSG_EXPLORELIST, settings.listName);
        if (!built.firstTicker.empty()) platform::PostQORMessage(platform::QORMSG_SHOWTICKER, built.firstTicker);
    }
}

void CMainFrame::RemoveTickers() {
    CRemoveTickersDlg dialog(GetSelectedTickers(kTickerTextLimit), this);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<std::string> tickers;
    for (std::string& ticker : platform::qortok(dialog.Tickers())) {
        if (FindReportItem(ticker) >= 0) tickers.push_back(platform::ToUpper(ticker));
    }
    if (tickers.empty()) return;
    if (!fundamentals::RemoveTickers(strategy_, tickers)) {
        ErrorBox(this, fmt::format("Unable to open Report {}!", strategy_));
    }
    LoadReport();
}

void CMainFrame::LocateTicker() {
    const std::string first = GetSelectedTickers(1);
    CInputDlg input(QStringLiteral("Locate Ticker In Report"), QStringLiteral("Locate ticker:"), ToQString(first),
                    kTickerLength, this);
    if (input.exec() != QDialog::Accepted) return;
    const std::string text = platform::ToUpper(input.Text());
    if (!SelectTickers(text)) ErrorBox(this, fmt::format("{} is not in the report!", text));
}

void CMainFrame::Preferences() {
    CPreferencesDlg dialog(this);
    if (dialog.exec() == QDialog::Accepted) LoadReport();
}

void CMainFrame::ChartList() {
    CChartListDlg dialog(strategy_, this);
    if (dialog.HasLists()) dialog.exec();
}

}  // namespace tickvane::fundamentals
