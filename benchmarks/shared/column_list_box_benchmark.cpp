/*
 * Times the painting of one screen of a long list. The box is given a row count and a function
 * that makes a cell's text and colour when asked, so the cost measured is that of making and
 * drawing cells, not of filling a list. Each pass renders the viewport into an image.
 */
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "shared/controls/column_list_box.h"

namespace tickvane::shared {
namespace {

// A full screen of a 100,000-row report list: six columns, every cell formatted when painted, one of them coloured.
void RepaintAScreenOfRows(benchmark::State& state) {
    CColumnListBox box;
    box.resize(1600, 1000);
    box.SetHeaderText("TICKER\tDESCRIPTION\tCLOSE\tCHANGE\tVOLUME\tRATING");
    const std::vector<tagColumnInfo> columns{{90, 2, ColumnAlignment::Left},   {300, 2, ColumnAlignment::Left},
                                             {100, 0, ColumnAlignment::Right}, {100, 0, ColumnAlignment::Right},
                                             {120, 0, ColumnAlignment::Right}, {80, 0, ColumnAlignment::Centred}};
    box.SetColumns(columns);
    box.SetCellSource([](int row, int column) {
        switch (column) {
            case 0:
                return ColumnCell{QString("T%1").arg(row), {}};
            case 1:
                return ColumnCell{QString("Company number %1 of the list").arg(row), {}};
            case 3:
                // Values run from -12.5 to 12.375 and odd rows are red: row 50,004 gives (4 - 100)
                // / 8 = -12.00 with no colour of its own.
                return ColumnCell{QString::number((row % 200 - 100) / 8.0, 'f', 2),
                                  row % 2 ? std::optional<QColor>(Qt::red) : std::nullopt};
            case 5:
                return ColumnCell{QString::number(row % 100), {}};
            default:
                return ColumnCell{QString::number(row * 3.25, 'f', 2), {}};
        }
    });
    box.SetRowCount(100'000);
    box.show();
    box.SetCurrentRow(50'000);
    QImage target(box.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int rowsShown = 0;
    for (auto _ : state) {
        QPainter painter(&target);
        box.viewport()->render(&painter);
        // Only the height of row 0 is used, wherever the list is scrolled; the floor of 1 prevents
        // a division by zero.
        rowsShown = box.viewport()->height() / std::max(box.visualRect(box.model()->index(0, 0)).height(), 1);
    }
    state.counters["rows"] = rowsShown;
}
BENCHMARK(RepaintAScreenOfRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickvane::shared
