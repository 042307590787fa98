#include "rules/app/report_model.h"

#include "shared/printing/qt_text.h"

namespace tickvane::rules::app {

namespace {

Qt::Alignment AlignmentOf(const ReportColumn& column) {
    switch (column.alignment) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

void ReportModel::SetReport(Report* report) {
    beginResetModel();
    report_ = report;
    endResetModel();
}

void ReportModel::Refresh() {
    beginResetModel();
    endResetModel();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || report_ == nullptr ? 0 : static_cast<int>(report_->Rows().size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || report_ == nullptr ? 0 : static_cast<int>(report_->Columns().size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (report_ == nullptr || !index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    if (row >= report_->Rows().size() || column >= report_->Columns().size()) return {};
    if (role == Qt::DisplayRole) return shared::ToQString(report_->CellText(row, column));
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(report_->Columns()[column]));
    return {};
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (report_ == nullptr || orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= report_->Columns().size()) {
        return {};
    }
    const ReportColumn& column = report_->Columns()[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        QString text = shared::ToQString(column.name);
        const auto mark = [&](const std::optional<SortKey>& key, const char* up, const char* down) {
            if (key && key->column == static_cast<std::size_t>(section)) {
                text = QString::fromUtf8(key->descending ? down : up) + QStringLiteral(" ") + text;
            }
        };
        mark(report_->Primary(), "\u25B2", "\u25BC");
        mark(report_->Secondary(), "\u25B5", "\u25BF");
        return text;
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column));
    return {};
}

}  // namespace tickvane::rules::app
