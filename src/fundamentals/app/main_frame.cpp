/*
 * Runs the main window around one list, shown_, which LoadReport fills from the strategy's report
 * and from which the list box draws its cells. ReadStrategy loads the strategy's name and field
 * flags from the settings, LoadReport then rebuilds the list, and UpdateCommands derives from this
 * state which commands are enabled. Messages from other programs, key presses and the context menu
 * arrive through handlers that work on the same list. While task_ points to a progress dialog,
 * reloading and most commands are held back, and closing the window first has to cancel the task.
 */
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
#include "shared/controls/command_text.h"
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

constexpr QChar kFigureSpace(0x2007);  // as wide as a digit
constexpr std::string_view kNoStrategy = "(No Strategy Selected)";

// The report list's font from [Collist]: a face the desktop lacks, or none, keeps the desktop's own.
QFont ListFont(const platform::IniFile& settings, QFont font) {
    const std::string face = settings.GetString("Collist", "fontface");
    if (!face.empty() && QFontDatabase::hasFamily(ToQString(face))) font.setFamily(ToQString(face));
    const int size = settings.GetInt("Collist", "fontsize", 0);
    // A missing size reads as 0 and leaves the font's own size; setPointSize accepts only values
    // above zero.
    if (size > 0) font.setPointSize(size);
    // Unlike face and size, the weight is set in every case: without the key, a bold font passed
    // in comes back not bold.
    font.setBold(settings.GetInt("Collist", "fontbold", 0) != 0);
    return font;
}

}  // namespace

// The order matters: the strategy is read first because the later steps use it, and LoadReport
// comes last because it needs the list, both pages, the strategy line and the actions to exist.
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
    // Measured after setFont, so that the default width fits the chosen font: with an average
    // character of 7 pixels, the ticker column gets 84. A width saved by closeEvent takes
    // precedence.
    const int average = list_->fontMetrics().averageCharWidth();
    const std::array columns{
        shared::tagColumnInfo{width > 0 ? width : average * 12, 0, shared::ColumnAlignment::Left},
        shared::tagColumnInfo{shared::tagColumnInfo::kItemWidth, 0, shared::ColumnAlignment::Left}};
    list_->SetColumns(columns);
    list_->SetCellSource([this](int row, int column) -> shared::ColumnCell {
        // Cells are looked up in shown_ on demand, so the list's row count must match its size; a
        // row beyond the end makes at() throw.
        const ReportLine& line = shown_.at(static_cast<std::size_t>(row));
        // Figure spaces pad the rating to three digits' width, so that the ratings line up in any font.
        return {column == 0 ? ToQString(line.ticker) : QStringLiteral("%1").arg(line.rating, 3, 10, kFigureSpace)};
    });
    // Lets eventFilter see the list's key presses before the list handles them itself.
    list_->installEventFilter(this);
    connect(list_, &shared::CColumnListBox::RowDoubleClicked, this,
            [this](int row) { ShowTicker(shown_.at(static_cast<std::size_t>(row)).ticker); });
    // Nothing may change the selection between this line and CreateActions(), because
    // UpdateCommands dereferences action pointers that are null until they are created.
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
        // A dialog is its own window(), so focus that moves into one is left alone. The zero timer
        // waits until Qt has finished the current focus change.
        if (now != list_ && (now == nullptr || now->window() == this)) {
            QTimer::singleShot(0, this, &CMainFrame::ReturnFocusToList);
        }
    });
    WriteStrategyLine();
    LoadReport();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::ReturnFocusToList() {
    // This runs later from the event loop, when the window may have become inactive or switched to
    // the empty page, so the conditions are tested at this point and not when the timer was
    // started.
    if (!isActiveWindow() || pages_->currentWidget() != list_ || list_->hasFocus()) return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() == this) list_->setFocus(Qt::OtherFocusReason);
}

// Must be called after any change to task_, the strategy members or shown_; only selection changes
// trigger it by themselves. For example, a named strategy without selected fields can be viewed
// but not reranked. The exit action is not touched, so it stays usable during a task.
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

// Replaces the strategy members from the settings file but refreshes nothing on screen; LoadReport
// has to follow for the list, the strategy line and the commands to agree with them.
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
        // The date comes from the loaded report, so LoadReport calls this function again after
        // reading it.
        if (report_) line += " (" + marketdb::bdate2str(report_->date) + ")";
    }
    strategyLine_->setText(ToQString(line));
}

void CMainFrame::LoadReport() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    report_.reset();
    shown_.clear();
    const platform::IniFile settings(SettingsPath());
    // With no strategy, or with report creation turned off in the preferences, report_ stays empty
    // and the text page is shown instead of the list.
    if (!strategy_.empty() && ReadPreferences(settings).createReport) report_ = ReadReport(strategy_);
    if (report_) {
        for (const ReportLine& line : report_->lines) {
            // Removed lines stay in report_, so list rows are indexes into shown_ and not into
            // report_->lines: if the second of three lines is removed, row 1 is the third line.
            if (!line.removed) shown_.push_back(line);
        }
    }
    // The row count is set only after shown_ is complete, and before a current row is chosen,
    // since the cells and the row both refer to it.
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
    // Called outright because the commands also depend on the strategy and on whether shown_ is
    // empty, which can change without a selection signal.
    UpdateCommands();
    QApplication::restoreOverrideCursor();
}

std::vector<std::string> CMainFrame::ReportTickers() const {
    std::vector<std::string> tickers;
    for (const ReportLine& line : shown_) tickers.push_back(line.ticker);
    return tickers;
}

// Returns the first match, ignoring case, as an index into shown_, which is also its row in the
// list; -1 means not found.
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
    // Tickers arrive in the order of the text, so sorting makes rows.back() the lowest match in
    // the list: rows found as 4, 0 become 0, 4, and row 4 becomes current.
    std::ranges::sort(rows);
    list_->SelectRows(rows);
    if (!rows.empty()) {
        const QModelIndex last = list_->model()->index(rows.back(), 0);
        // NoUpdate moves the current row without disturbing the selection just made.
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
        // With a limit of 2 and AAA, BBB and CCC selected, the loop stops with "AAA;BBB", and the
        // message below names BBB as the last symbol included.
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

// Opens the input box with the typed character already in it, in upper case, and the caret behind
// it, so that typing simply continues.
void CMainFrame::TypeTicker(QChar first) {
    QWidget* focus = QApplication::focusWidget();
    CInputDlg input(QStringLiteral("View Ticker Fundamentals"), QStringLiteral("Enter ticker:"), first.toUpper(),
                    kTickerLength, this);
    input.SetCaretAtEnd();
    if (input.exec() == QDialog::Accepted && !input.Text().empty()) {
        const std::string ticker = platform::ToUpper(input.Text());
        (void)SelectTickers(ticker);
        // Shown whether or not the report holds the ticker; the selection above is only a
        // convenience when it does.
        ShowTicker(ticker);
    }
    if (focus != nullptr) focus->setFocus();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Shift is the one modifier allowed, so Ctrl and Alt combinations go on to the list.
        // Returning true consumes the key even without a strategy, which keeps the list's own
        // keyboard search from reacting to it.
        if (text.size() == 1 && text.front().isLetterOrNumber() && (key->modifiers() & ~Qt::ShiftModifier) == 0) {
            if (!strategy_.empty()) TypeTicker(text.front());
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The current row is negative when there is none, as in an empty list; Enter is then
            // consumed without effect.
            const int row = list_->CurrentRow();
            if (row >= 0) ShowTicker(shown_.at(static_cast<std::size_t>(row)).ticker);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard has no meaningful mouse position, so it appears near the top
    // left corner of the central widget.
    ShowContextMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                : centralWidget()->mapToGlobal(QPoint(5, 5)));
}

void CMainFrame::ShowContextMenu(QPoint place) {
    if (task_.isNull()) contextMenu_->exec(place);
}

void CMainFrame::OnQORMessage(const platform::QORMessage& message) {
    // Messages this program sent itself are dropped, so its own broadcasts do not trigger a reload
    // here.
    if (platform::IsMessageMine(message)) return;
    const std::string text = message.text.substr(0, std::min<std::size_t>(message.text.size(), 128));
    switch (message.kind) {
        case platform::QORMSG_DATACHANGED:
            // Only a change message without text reloads the report, and not during a task; such a
            // message is not remembered for later.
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
            // The text may carry a folder, but its last part must equal the strategy name exactly
            // and have no extension: for strategy Growth, "lists/Growth" reloads and
            // "lists/Growth.txt" does not.
            if (!text.empty() && !named.has_extension() && named.filename().string() == strategy_ && task_.isNull()) {
                LoadReport();
            }
            break;
        }
        default:
            break;
    }
}

// Pass the progress dialog when a task starts and nullptr when it ends. The QPointer clears itself
// if the dialog is destroyed, but the list, the toolbar and the commands are enabled again only by
// the call with nullptr.
void CMainFrame::SetTaskRunning(shared::CGaugeProgressDlg* progress) {
    task_ = progress;
    list_->setEnabled(progress == nullptr);
    toolbar_->setEnabled(progress == nullptr);
    UpdateCommands();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!task_.isNull()) {
        // The window cannot close under a running task, so this close is refused in either case. A
        // yes only records the wish to quit and cancels the progress dialog; the window needs
        // another close once the task has ended.
        event->ignore();
        if (QuestionBox(this, "The Fundamental Program is running a task.\nAre you sure you want to quit?")) {
            // Set before reject(), so that code running in response to the cancel already sees it.
            quitPending_ = true;
            task_->reject();
        }
        return;
    }
    platform::IniFile settings(SettingsPath());
    // Reached only when no task runs. The first column's width is saved under the key that the
    // constructor reads at the next start.
    const std::vector<int> widths = list_->GetColumnWidths();
    if (!widths.empty()) (void)settings.SetInt("Collist", "width", widths.front());
    QMainWindow::closeEvent(event);
}

}  // namespace tickvane::fundamentals
