#pragma once

#include <QAbstractTableModel>
#include <QImage>

#include "rules/model/report.h"

namespace tickvane::rules::app {

// The mark a column's header shows for the report's sort.
enum class SortMark { None, PrimaryAscending, PrimaryDescending, SecondaryAscending, SecondaryDescending };
[[nodiscard]] SortMark SortMarkOf(const Report& report, std::size_t column);

// The image of a mark, 10 by 10 pixels at `scale`: a triangle pointing up for ascending and down for descending, a
// small one over a bar for the secondary sort; transparent around it.
[[nodiscard]] QImage SortMarkImage(SortMark mark, const QColor& ink, qreal scale);

// Shows a report's cells as the report writes them: numbers right-aligned, no value empty. The report is the
// document's; the view that owns the model resets it whenever the report changes.
class ReportModel : public QAbstractTableModel {
public:
    explicit ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

    void SetReport(Report* report);
    [[nodiscard]] Report* GetReport() const { return report_; }
    void Refresh();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Report* report_ = nullptr;
};

}  // namespace tickvane::rules::app
