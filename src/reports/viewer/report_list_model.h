#pragma once

#include <QAbstractTableModel>

#include "reports/db/report_loader.h"

namespace tickvane::reports::viewer {

// One loaded report as a table: its columns with their headings and alignment, and its rows. Numbers stand
// right, also prices kept as text.
class ReportListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Shows `columns` and `rows`; the model keeps them.
    void SetReport(std::vector<db::ListColumn> columns, std::vector<std::vector<std::string>> rows);
    void Clear();

    [[nodiscard]] const std::vector<db::ListColumn>& Columns() const { return columns_; }
    [[nodiscard]] const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
    // The cell, empty past the row's end.
    [[nodiscard]] const std::string& Cell(int row, int column) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<db::ListColumn> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> alignsRight_;  // for each column
};

}  // namespace tickvane::reports::viewer
