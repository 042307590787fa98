#include "shared/controls/ticker_list_box.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/text.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kTickerHeader = "Symbol\tDescription";
constexpr int kSymbolColumnChars = 10;

int CompareTexts(std::string_view a, std::string_view b) {
    if (platform::LessIgnoringCase(a, b)) return -1;
    if (platform::LessIgnoringCase(b, a)) return 1;
    return 0;
}

}  // namespace

int CompareTickers(const TickerItem& a, const TickerItem& b, CTickerListBox::Column column, bool ascending) {
    int order = column == CTickerListBox::Column::Description ? CompareTexts(a.description, b.description) : 0;
    if (order == 0) order = CompareTexts(a.symbol, b.symbol);
    return ascending ? order : -order;
}

CTickerSearchDlg::CTickerSearchDlg(QWidget* parent, int maxLength, const QString& first)
    : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Search"));
    edit_->setMaxLength(maxLength);
    edit_->setText(first.left(maxLength));
    edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Search for ticker:"), edit_);
    layout->addLayout(form);
    layout->addWidget(OkCancelButtons(*this));
    edit_->setFocus();
}

QString CTickerSearchDlg::Text() const {
    return edit_->text().trimmed();
}

CTickerListBox::CTickerListBox(QWidget* parent, int searchLength)
    : CColumnListBox(parent), searchLength_(searchLength) {
    SetHeaderText(ToQString(kTickerHeader));
    const int letter = fontMetrics().horizontalAdvance(QLatin1Char('X'));
    const std::array<tagColumnInfo, 2> columns{{{kSymbolColumnChars * letter, 0, ColumnAlignment::Left},
                                                {tagColumnInfo::kItemWidth, 0, ColumnAlignment::Left}}};
    SetColumns(columns);
    SetHeaderButtons(true);
    SetFocusFrame(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetCellSource([this](int row, int column) {
        const TickerItem& ticker = TickerAt(row);
        return ColumnCell{ToQString(column == 0 ? ticker.symbol : ticker.description), std::nullopt};
    });
    connect(this, &CColumnListBox::HeaderClicked, this,
            [this](int column) { SetSortColumn(column == 1 ? Column::Description : Column::Symbol); });
    const auto announce = [this] { emit CaretTickerChanged(ToQString(CaretTicker())); };
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, announce);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, announce);
}

void CTickerListBox::SetTickers(std::vector<TickerItem> tickers) {
    tickers_ = std::move(tickers);
    Sort();
    SetRowCount(TickerCount());
    if (!tickers_.empty()) SelectRow(0, true);
    emit CaretTickerChanged(ToQString(CaretTicker()));
}

void CTickerListBox::SetSortColumn(Column column) {
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    const std::vector<std::string> selected = SelectedTickers();
    Sort();
    SetRowCount(TickerCount());
    std::vector<int> rows;
    for (int row = 0; row < TickerCount(); ++row)
        if (std::ranges::find(selected, TickerAt(row).symbol) != selected.end()) rows.push_back(row);
    SelectRows(rows);
    if (!rows.empty()) SetCurrentRow(rows.front());
}

void CTickerListBox::Sort() {
    std::ranges::stable_sort(tickers_, [this](const TickerItem& a, const TickerItem& b) {
        return CompareTickers(a, b, sortColumn_, ascending_) < 0;
    });
}

void CTickerListBox::SelectRow(int row, bool deselectOthers) {
    const QModelIndex index = model()->index(row, 0);
    auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    if (deselectOthers) flags |= QItemSelectionModel::Clear;
    selectionModel()->setCurrentIndex(index, flags);
}

bool CTickerListBox::FindTicker(const QString& text, bool deselectOthers) {
    const std::string wanted = shared::ToStdString(text.trimmed());
    if (wanted.empty()) return false;
    int found = -1;
    for (int row = 0; row < TickerCount(); ++row) {
        const std::string& symbol = TickerAt(row).symbol;
        if (platform::EqualsIgnoringCase(symbol, wanted)) {
            found = row;
            break;
        }
        // The nearest after it, as an index search that stops at the next key.
        if (platform::LessIgnoringCase(wanted, symbol) &&
            (found < 0 || platform::LessIgnoringCase(symbol, TickerAt(found).symbol)))
            found = row;
    }
    if (found < 0) return false;
    setUpdatesEnabled(false);
    SelectRow(found, deselectOthers);
    scrollTo(model()->index(found, 0), QAbstractItemView::PositionAtTop);
    setUpdatesEnabled(true);
    return true;
}

std::vector<std::string> CTickerListBox::SelectedTickers() const {
    std::vector<std::string> symbols;
    for (const int row : SelectedRows())
        if (row < TickerCount()) symbols.push_back(TickerAt(row).symbol);
    return symbols;
}

std::string CTickerListBox::SelectedTicker() const {
    const std::vector<std::string> selected = SelectedTickers();
    return selected.size() == 1 ? selected.front() : std::string();
}

std::string CTickerListBox::CaretTicker() const {
    const int row = CurrentRow();
    if (row < 0 || row >= TickerCount() || !selectionModel()->isRowSelected(row, {})) return {};
    return TickerAt(row).symbol;
}

void CTickerListBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text().toUpper();
    const bool letter = typed.size() == 1 && typed[0] >= QLatin1Char('A') && typed[0] <= QLatin1Char('Z') &&
                        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (!letter) {
        CColumnListBox::keyPressEvent(event);
        return;
    }
    QPointer<CTickerSearchDlg> dialog = new CTickerSearchDlg(this, searchLength_, typed);
    search_ = dialog;
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QString text = dialog ? dialog->Text() : QString();
    search_ = nullptr;
    delete dialog;
    if (accepted && !text.isEmpty()) {
        (void)FindTicker(text, true);
        return;
    }
    CColumnListBox::keyPressEvent(event);
}

}  // namespace tickvane::shared
