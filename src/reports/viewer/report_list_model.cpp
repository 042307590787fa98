/*
 * Keeps one report's headings and cells for a Qt view and decides, at the moment the data is set,
 * which columns stand right. SetReport swaps everything inside a model reset and works out one
 * flag for each column. data and headerData then just look that flag up, so a heading stands on
 * the same side as its cells. Texts are read through Cell, which checks its bounds because a row
 * may be shorter than the column list.
 */
#include "reports/viewer/report_list_model.h"

#include <algorithm>

#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

// Cell returns a reference, so its empty answer needs an object that outlives the call.
const std::string kEmpty;

Qt::Alignment AlignmentOf(bool right) {
    return Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft);
}

// A price as the generator writes it into a text column: "12.50", "(3.25)", "12 5/8". A date has two slashes.
bool IsNumberText(std::string_view text) {
    constexpr std::string_view kNumberLetters = "0123456789.,-+()/ ";
    // A digit is required because the permitted characters alone also make up "--" or "()", which
    // are text.
    const auto digits = std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; });
    return digits > 0 && text.find_first_not_of(kNumberLetters) == std::string_view::npos &&
           std::ranges::count(text, '/') <= 1;
}

// Numbers stand right; a text column stands right too when every cell in it is a number.
bool AlignsRight(const db::ListColumn& column, std::size_t index, const std::vector<std::vector<std::string>>& rows) {
    // The sign of the format settles most of it: above 0 right, below 0 left. At 0 the cells
    // decide: "12.50", "" and "(3.25)" put the column right, and a single "n/a" puts it left.
    if (column.format > 0) return true;
    if (column.format < 0) return false;
    bool any = false;
    for (const auto& cells : rows) {
        if (index >= cells.size() || cells[index].empty()) continue;
        if (!IsNumberText(cells[index])) return false;
        any = true;
    }
    // A column without a filled cell stays left.
    return any;
}

}  // namespace

void ReportListModel::SetReport(std::vector<db::ListColumn> columns, std::vector<std::vector<std::string>> rows) {
    beginResetModel();
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    alignsRight_.clear();
    // Reads rows_, so it must follow the move above, and it must finish before the reset ends,
    // when views ask for alignments again.
    for (std::size_t i = 0; i < columns_.size(); ++i) alignsRight_.push_back(AlignsRight(columns_[i], i, rows_));
    endResetModel();
}

void ReportListModel::Clear() {
    SetReport({}, {});
}

// The reference holds until the next SetReport or Clear.
const std::string& ReportListModel::Cell(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return kEmpty;
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    return column >= 0 && static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                                          : kEmpty;
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children. Without the 0 a tree view would find
    // the whole table again under each row.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return shared::ToQString(Cell(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(AlignmentOf(alignsRight_[static_cast<std::size_t>(index.column())]));
    }
    return {};
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size()) {
        return {};
    }
    const db::ListColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return shared::ToQString(column.heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(alignsRight_[static_cast<std::size_t>(section)]));
    return {};
}

}  // namespace tickvane::reports::viewer
