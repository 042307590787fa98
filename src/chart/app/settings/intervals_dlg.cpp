/*
 * Shows the settings' interval buttons in an IntervalTabs, which edits its own copy, and copies
 * them back on OK.
 */
#include "chart/app/settings/intervals_dlg.h"

#include <QVBoxLayout>

#include "shared/controls/dialog_buttons.h"

namespace tickvane::chart {

CIntervals::CIntervals(QWidget* parent, ChartSettings& settings)
    : QDialog(parent),
      settings_(settings),
      tabs_(new IntervalTabs(settings.intervals, settings.currentInterval, this)) {
    setWindowTitle(QStringLiteral("Default Intraday Intervals"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(shared::OkCancelButtons(*this));
}

void CIntervals::accept() {
    // Takes in the tab still open; a refused length keeps the dialog open and the settings
    // untouched.
    if (!tabs_->Store()) return;
    settings_.intervals = tabs_->Buttons();
    QDialog::accept();
}

}  // namespace tickvane::chart
