/*
 * Presents a Report to Qt's views as a flat, read-only table and draws the sort marks for its
 * header. The model copies nothing: each request reads the report through report_, so whoever
 * changes the report must call Refresh, and SetReport with null empties the model.
 */
#include "rules/app/report_model.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>

#include "shared/printing/qt_text.h"

namespace tickvane::rules::app {

namespace {

// 1 is right and 2 is centred; any other value falls back to left.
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

constexpr int kMarkSize = 10;

}  // namespace

// The primary key is tested first, so a column that holds both keys shows the primary mark.
SortMark SortMarkOf(const Report& report, std::size_t column) {
    if (const auto& key = report.Primary(); key && key->column == column) {
        return key->descending ? SortMark::PrimaryDescending : SortMark::PrimaryAscending;
    }
    if (const auto& key = report.Secondary(); key && key->column == column) {
        return key->descending ? SortMark::SecondaryDescending : SortMark::SecondaryAscending;
    }
    return SortMark::None;
}

// At scale 2 the image has 20 by 20 pixels but is still drawn in coordinates from 0 to 10, because
// the device pixel ratio is set before painting.
QImage SortMarkImage(SortMark mark, const QColor& ink, qreal scale) {
    QImage image(QSize(kMarkSize, kMarkSize) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so it is cleared even when no mark is drawn.
    image.fill(Qt::transparent);
    if (mark == SortMark::None) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    const bool secondary = mark == SortMark::SecondaryAscending || mark == SortMark::SecondaryDescending;
    const bool up = mark == SortMark::PrimaryAscending || mark == SortMark::SecondaryAscending;
    // The primary's triangle fills the square; the secondary's is smaller and stands on a bar.
    const QRectF box = secondary ? QRectF(2, 0, 6, 6) : QRectF(1, 1, 8, 8);
    // For a primary ascending mark the tip is at 5, 1 and the base runs from 1, 9 to 9, 9.
    const QPolygonF triangle =
        up ? QPolygonF({QPointF(box.center().x(), box.top()), box.bottomLeft(), box.bottomRight()})
           : QPolygonF({box.topLeft(), box.topRight(), QPointF(box.center().x(), box.bottom())});
    painter.drawPolygon(triangle);
    if (secondary) painter.drawRect(QRectF(0, 8, kMarkSize, 2));
    return image;
}

// The pointer changes inside the reset, so views drop their old indexes along with the old report.
void ReportModel::SetReport(Report* report) {
    beginResetModel();
    report_ = report;
    endResetModel();
}

// For a report changed in place. The reset also clears the selection of attached views.
void ReportModel::Refresh() {
    beginResetModel();
    endResetModel();
}

// Cells have no children. Without the check on parent a tree view would find the whole table again
// under each row.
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
    // The report can shrink before the reset arrives, so an old index is answered with nothing.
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
    if (role == Qt::DisplayRole) return shared::ToQString(column.name);
    if (role == Qt::DecorationRole) {
        const SortMark mark = SortMarkOf(*report_, static_cast<std::size_t>(section));
        // No decoration at all, rather than a transparent one, leaves the title its full room.
        if (mark == SortMark::None) return {};
        const QColor ink = QApplication::palette().color(QPalette::ButtonText);
        return QPixmap::fromImage(SortMarkImage(mark, ink, qApp != nullptr ? qApp->devicePixelRatio() : 1.0));
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column));
    return {};
}

}  // namespace tickvane::rules::app
