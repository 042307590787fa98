#include "chart/app/settings/preferences_dlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"

namespace tickvane::chart {

CPreferences::CPreferences(QWidget* parent, ChartSettings& settings, bool newsAvailable)
    : QDialog(parent),
      settings_(settings),
      form_(new SettingsForm(DisplaySettings::Of(settings), newsAvailable, this)) {
    setWindowTitle(tr("Chart Settings"));
    shared::FitCaption(*this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferences::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addWidget(buttons);
}

void CPreferences::accept() {
    const auto values = form_->Read();
    if (!values) return;
    values->WriteTo(settings_);
    QDialog::accept();
}

}  // namespace tickvane::chart
