/*
 * Lays out a chart window with the plot above its bar, the plot taking all spare height and the
 * keyboard focus.
 */
#include "chart/app/chart_window.h"

#include <QVBoxLayout>

#include "shared/printing/qt_text.h"

namespace tickvane::chart {

void ChartWindow::PlacePlot(QWidget& plot, QWidget& bar, const std::string& symbol) {
    // Closing deletes the window, so it must live on the heap and have no other owner by then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&plot, 1);
    layout->addWidget(&bar);
    setFocusProxy(&plot);
    setWindowTitle(shared::ToQString(symbol));
}

}  // namespace tickvane::chart
