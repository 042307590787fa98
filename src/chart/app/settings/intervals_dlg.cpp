#include "chart/app/settings/intervals_dlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace tickvane::chart {

CIntervals::CIntervals(QWidget* parent, ChartSettings& settings)
    : QDialog(parent),
      settings_(settings),
      tabs_(new IntervalTabs(settings.intervals, settings.currentInterval, this)) {
    setWindowTitle(tr("Default Intraday Intervals"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void CIntervals::accept() {
    if (!tabs_->Store()) return;
    settings_.intervals = tabs_->Buttons();
    QDialog::accept();
}

}  // namespace tickvane::chart
