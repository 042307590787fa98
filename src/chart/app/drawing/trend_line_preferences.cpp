/*
 * Shows the two auto-extend choices as check boxes and stores nothing itself, so the caller has to
 * read them back through the accessors once the dialog is accepted.
 */
#include "chart/app/drawing/trend_line_preferences.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "chart/app/drawing/drawing_property_dialogs.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"

namespace tickvane::chart {

CPrefTLineDlg::CPrefTLineDlg(QWidget* parent, bool priceAutoExtend, bool indAutoExtend)
    : QDialog(parent),
      price_(new QCheckBox(QStringLiteral("&Price Plot"), this)),
      indicator_(new QCheckBox(QStringLiteral("&Indicator Plot"), this)) {
    setWindowTitle(QStringLiteral("Trendline Preferences"));
    price_->setChecked(priceAutoExtend);
    indicator_->setChecked(indAutoExtend);
    auto* group = new QGroupBox(QStringLiteral("Auto Extend"), this);
    auto* checks = new QVBoxLayout(group);
    // Adding the boxes to the group's layout makes them children of the group, though they were
    // created as children of the dialog.
    checks->addWidget(price_);
    checks->addWidget(indicator_);
    auto* buttons = shared::OkCancelButtons(*this);
    buttons->setMinimumWidth(shared::CaptionWidth(*this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tickvane::chart
