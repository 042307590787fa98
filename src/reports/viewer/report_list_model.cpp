#include "reports/viewer/report_list_model.h"

#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

const std::string kEmpty;

Qt::Alignment AlignmentOf(int format) {
    return Qt::AlignVCenter | (format > 0 ? Qt::AlignRight : Qt::AlignLeft);
}

}  // namespace

void ReportListModel::SetReport(std::vector<db::ListColumn> columns, std::vector<std::vector<std::string>> rows) {
    beginResetModel();
    columns_ = std::move(columns);
    rows_ = std::move(rows);
    endResetModel();
}

void ReportListModel::Clear() {
    SetReport({}, {});
}

const std::string& ReportListModel::Cell(int row, int column) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return kEmpty;
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    return column >= 0 && static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                                          : kEmpty;
}

int ReportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return shared::ToQString(Cell(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(AlignmentOf(columns_[static_cast<std::size_t>(index.column())].format));
    }
    return {};
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size()) {
        return {};
    }
    const db::ListColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return shared::ToQString(column.heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column.format));
    return {};
}

}  // namespace tickvane::reports::viewer
