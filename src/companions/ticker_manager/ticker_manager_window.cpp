/*
 * Shows the master table as a sortable list, and changes it through the engine's roster and group
 * import functions. rows_ is the shared state: the list draws its cells straight from it, and a
 * row number in the list is an index into it, so code that reloads or sorts rows_ must tell the
 * list at once. Row numbers do not survive such a change, so the selection is carried across as
 * symbols, taken before it and looked up again after it. Commands that change tickers, and
 * messages about changes made elsewhere, lead back to Reload.
 */
#include "companions/ticker_manager/ticker_manager_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <algorithm>
#include <array>
#include <set>

#include "companions/ticker_manager/engine/group_import.h"
#include "shared/controls/column_list_box.h"
#include "shared/controls/ctool_bar_ex.h"
#include "shared/controls/modeless_dlg_util.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/message_receiver.h"
#include "shared/shell/program_icons.h"

namespace tickvane::companions {
namespace {

using shared::ColumnAlignment;
using shared::ToQString;

constexpr std::string_view kTitle = "QOR Data Manager";
// The headings must stand in the order of RosterColumn, because cells, widths and sorting turn a
// column number straight into that enum.
constexpr std::string_view kHeader = "Symbol\tDescription\tClass\tActive\tFirst Date\tLast Date";
// Texts as wide as each column's widest content; the last column takes the rest.
constexpr std::array<std::string_view, kRosterColumns - 1> kWidestCells = {
    "WWWWWWWW", "Made-up stock of a long description here", "Mutual Fund Group", "Active", "00/00/0000"};
// Pixels added to each measured column width, so that the widest text does not touch the next
// column.
constexpr int kCellPadding = 16;
// The first window size, counted in average character widths and text lines of the list's font.
// With characters 7 pixels wide on average, the window opens 7 * 112 = 784 pixels wide.
constexpr int kWindowChars = 112;
constexpr int kWindowRows = 30;
constexpr std::string_view kEmptyTable =
    "The master table has no tickers yet.\n\nImport prices with Data Transfer (ferrex); then make groups and sectors "
    "with File > Make Groups from File.";
constexpr std::string_view kUnreadableTable = "The master table cannot be read.\n\nThe system messages say why.";

// Puts each error on its own line and stops after twelve, to keep the message box on the screen.
// With 15 errors the text has 12 lines and then "... and 3 more."
QString ErrorList(const GroupImport& result) {
    QString text;
    constexpr std::size_t kMostShown = 12;
    for (std::size_t i = 0; i < result.errors.size() && i < kMostShown; ++i) {
        text += ToQString(Describe(result.errors[i])) + QLatin1Char('\n');
    }
    if (result.errors.size() > kMostShown) {
        text += QStringLiteral("... and %1 more.\n").arg(result.errors.size() - kMostShown);
    }
    return text;
}

}  // namespace

TickerManagerWindow::TickerManagerWindow(shared::MessageReceiver& messages, QWidget* parent)
    : QMainWindow(parent),
      list_(new shared::CColumnListBox(this)),
      empty_(new QLabel(this)),
      pages_(new QStackedWidget(this)),
      count_(new QLabel(this)) {
    setWindowTitle(ToQString(kTitle));
    list_->SetHeaderText(ToQString(kHeader));
    list_->SetHeaderButtons(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const int average = list_->fontMetrics().averageCharWidth();
    const QStringList headings = ToQString(kHeader).split(QLatin1Char('\t'));
    std::vector<shared::tagColumnInfo> columns;
    for (std::size_t i = 0; i < kWidestCells.size(); ++i) {
        const bool centred = i == static_cast<std::size_t>(RosterColumn::Active);
        // Cells and headings can have different fonts, so each text is measured in its own and the
        // wider one sets the column.
        const int width = std::max(list_->fontMetrics().horizontalAdvance(ToQString(kWidestCells[i])),
                                   list_->header()->fontMetrics().horizontalAdvance(headings[static_cast<int>(i)]));
        columns.push_back({width + kCellPadding, 0, centred ? ColumnAlignment::Centred : ColumnAlignment::Left});
    }
    // kWidestCells has no entry for the last column, so it starts as a copy of the one before it,
    // which also holds a date.
    columns.push_back(columns.back());
    list_->SetColumns(columns);
    // The list keeps no copy of the texts: it asks here for a cell by row and column. The row is
    // not checked, so the list's row count must never exceed the size of rows_.
    list_->SetCellSource([this](int row, int column) {
        const auto& record = rows_[static_cast<std::size_t>(row)];
        shared::ColumnCell cell{ToQString(RosterCell(record, static_cast<RosterColumn>(column))), {}};
        // Inactive tickers take the palette's disabled text colour, which follows the user's
        // colour scheme, but their rows can still be selected.
        if (!record.active) cell.colour = palette().color(QPalette::Disabled, QPalette::Text);
        return cell;
    });
    connect(list_, &shared::CColumnListBox::HeaderClicked, this, &TickerManagerWindow::SortBy);

    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setMargin(average * 4);
    pages_->addWidget(list_);
    pages_->addWidget(empty_);
    setCentralWidget(pages_);
    CreateActions();
    statusBar()->addPermanentWidget(count_);
    resize(average * kWindowChars, list_->fontMetrics().height() * kWindowRows);
    connect(&messages, &shared::MessageReceiver::QORMessageReceived, this, &TickerManagerWindow::OnMessage);
    // The first load comes last, since it needs the columns, the cell source, both pages and the
    // count label.
    Reload();
}

// Builds the menus first and then puts some of the same actions on the toolbar, so that a menu
// entry and its button share one text, icon, shortcut and handler.
void TickerManagerWindow::CreateActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* groups =
        file->addAction(shared::ProgramIcon("roster32-groups"), QStringLiteral("Make &Groups from File..."), this,
                        &TickerManagerWindow::MakeGroups);
    groups->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    groups->setToolTip(QStringLiteral("Make groups and sectors from a file"));
    groups->setStatusTip(
        QStringLiteral("Makes groups, sectors and a group list from a file of sector,group,symbol lines"));
    QAction* refresh =
        file->addAction(shared::ProgramIcon("refresh"), QStringLiteral("&Refresh"), this, &TickerManagerWindow::Reload);
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setStatusTip(QStringLiteral("Reads the master table again"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setShortcut(QKeySequence::Quit);
    exit->setStatusTip(QStringLiteral("Closes the data manager"));

    QMenu* tickers = menuBar()->addMenu(QStringLiteral("&Tickers"));
    QAction* active = tickers->addAction(shared::ProgramIcon("roster32-active"), QStringLiteral("Set &Active"), this,
                                         [this] { SetSelectedActive(true); });
    active->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    active->setToolTip(QStringLiteral("Set the selected tickers active"));
    active->setStatusTip(QStringLiteral("Marks the selected tickers active, so that reports and tasks take them"));
    QAction* inactive = tickers->addAction(shared::ProgramIcon("roster32-inactive"), QStringLiteral("Set &Inactive"),
                                           this, [this] { SetSelectedActive(false); });
    inactive->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    inactive->setToolTip(QStringLiteral("Set the selected tickers inactive"));
    inactive->setStatusTip(
        QStringLiteral("Marks the selected tickers inactive, so that reports and tasks pass them over"));

    auto* toolbar = new shared::CToolBarEx(QStringLiteral("Toolbar"), this);
    toolbar->addAction(groups);
    toolbar->addSeparator();
    toolbar->addAction(active);
    toolbar->addAction(inactive);
    toolbar->addSeparator();
    toolbar->addAction(refresh);
    addToolBar(toolbar);
}

// Handles requests to show tickers and notices that the data has changed; other kinds are ignored.
void TickerManagerWindow::OnMessage(const platform::QORMessage& message) {
    switch (message.kind) {
        case platform::QORMSG_MANAGETICKERS:
            // The table is read before the selection, so that a ticker the sender has just added
            // can be found.
            Reload();
            SelectTickers(message.text);
            raise();
            activateWindow();
            break;
        case platform::QORMSG_DATACHANGED:
        case platform::QORMSG_RELOADTICKERS:
            // A message posted by this program is skipped, because SetSelectedActive has already
            // reloaded before it posts.
            if (!platform::IsMessageMine(message)) Reload();
            break;
        default:
            break;
    }
}

// Valid only while the list and rows_ agree, so callers take the symbols before they replace or
// sort rows_.
std::vector<std::string> TickerManagerWindow::SelectedSymbols() const {
    std::vector<std::string> symbols;
    for (const int row : list_->SelectedRows()) symbols.push_back(rows_[static_cast<std::size_t>(row)].ticker);
    return symbols;
}

void TickerManagerWindow::Reload() {
    // This must come before LoadRoster, as the selected row numbers still refer to the old rows_.
    const std::vector<std::string> selected = SelectedSymbols();
    bool readable = true;
    rows_ = LoadRoster(&readable);
    SortRoster(rows_, sortColumn_, ascending_);
    // The count follows directly on the new rows, so that the list does not ask for rows that are
    // gone.
    list_->SetRowCount(static_cast<int>(rows_.size()));
    std::string names;
    // RowsNamed takes one text with ';' between symbols, so AB and CD become "AB;CD;". Symbols no
    // longer in the table have no row to select.
    for (const std::string& symbol : selected) names += symbol + ";";
    if (!names.empty()) list_->SelectRows(RowsNamed(rows_, names));
    empty_->setText(ToQString(readable ? kEmptyTable : kUnreadableTable));
    // An empty table and an unreadable one both show the text page, and readable picks which text
    // it has. The cast gives both branches of the conditional one type.
    pages_->setCurrentWidget(rows_.empty() ? static_cast<QWidget*>(empty_) : list_);
    ShowCount();
}

// One ticker has its own wording; 250 rows with 40 inactive give "250 tickers, 40 of them
// inactive".
void TickerManagerWindow::ShowCount() {
    const auto inactive = std::count_if(rows_.begin(), rows_.end(), [](const auto& row) { return !row.active; });
    count_->setText(rows_.size() == 1
                        ? QStringLiteral("1 ticker, %1 inactive").arg(inactive)
                        : QStringLiteral("%1 tickers, %2 of them inactive").arg(rows_.size()).arg(inactive));
}

void TickerManagerWindow::SelectTickers(const std::string& text) {
    list_->SelectRows(RowsNamed(rows_, text));
    list_->setFocus();
}

// A click on the current sort column turns the order round, and a click on another column starts
// ascending. From the initial Symbol ascending, clicking Symbol gives descending, and then
// clicking Class gives Class ascending.
void TickerManagerWindow::SortBy(int column) {
    // Numbers outside the table's columns are dropped before the cast to RosterColumn.
    if (column < 0 || column >= kRosterColumns) return;
    const auto chosen = static_cast<RosterColumn>(column);
    ascending_ = chosen == sortColumn_ ? !ascending_ : true;
    sortColumn_ = chosen;
    const std::vector<std::string> selected = SelectedSymbols();
    SortRoster(rows_, sortColumn_, ascending_);
    std::string names;
    for (const std::string& symbol : selected) names += symbol + ";";
    // Sorting keeps the number of rows, so the list only has to draw them again. The selection is
    // then set anew, because its old row numbers now point at other tickers.
    list_->RowsChanged(0, static_cast<int>(rows_.size()) - 1);
    list_->SelectRows(RowsNamed(rows_, names));
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setSortIndicator(column, ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Some tickers may change while others fail, so the reload, the message to other programs and the
// warning do not exclude each other.
void TickerManagerWindow::SetSelectedActive(bool active) {
    const std::vector<std::string> symbols = SelectedSymbols();
    if (symbols.empty()) {
        QMessageBox::information(this, ToQString(kTitle), QStringLiteral("Select the tickers to mark first."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ActiveChange change = SetTickersActive(symbols, active);
    // The normal cursor is back before a message box can open.
    QApplication::restoreOverrideCursor();
    Reload();
    // Other programs are told only when at least one ticker changed, which spares them a needless
    // reload.
    if (change.changed > 0) platform::PostQORMessage(platform::QORMSG_RELOADTICKERS);
    if (!change.failed.empty()) {
        std::string names;
        for (const std::string& symbol : change.failed) names += (names.empty() ? "" : ", ") + symbol;
        QMessageBox::warning(this, ToQString(kTitle),
                             QStringLiteral("These tickers could not be changed: %1.\nThe system messages say why.")
                                 .arg(ToQString(names)));
    }
}

void TickerManagerWindow::MakeGroups() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Make Groups from File"), QString(),
                                                      QStringLiteral("Group files (*.csv *.txt);;All files (*)"));
    // A cancelled file dialog returns an empty name, and then nothing is done.
    if (!file.isEmpty()) MakeGroupsFrom(platform::Path(shared::ToStdString(file)));
}

void TickerManagerWindow::MakeGroupsFrom(const platform::Path& file) {
    GroupImport result;
    {
        // The inner block destroys the progress box before the outcome is shown, so that it does
        // not stay open beside the message box.
        shared::ModelessDlgUtil box;
        box.Create(this);
        result = ImportGroupFile(file, box);
    }
    // The list is read again whatever the outcome, so it is up to date behind the message that
    // follows.
    Reload();
    const QString title = QStringLiteral("Make Groups from File");
    // Errors in the file come first, then a failure of the import itself, and only without either
    // is success reported.
    if (!result.errors.empty()) {
        QMessageBox::warning(this, title,
                             QStringLiteral("%1 was not used; nothing was changed.\n\n%2")
                                 .arg(ToQString(file.filename().string()), ErrorList(result)));
        return;
    }
    if (!result.failure.empty()) {
        QMessageBox::warning(this, title, ToQString(result.failure) + QStringLiteral("."));
        return;
    }
    QString text = QStringLiteral(
                       "The group list %1 is written, with %2 new group and sector tickers, and its "
                       "composites are computed.")
                       .arg(ToQString(result.listName))
                       .arg(result.createdComposites.size());
    if (result.choseGroupList) text += QStringLiteral("\n\nThe next reports use it for the group and sector reports.");
    QMessageBox::information(this, title, text);
}

}  // namespace tickvane::companions
