/*
 * Builds the About box in one pass: product texts, the application's display name and the user's
 * full name become centred labels in the second column of a grid, beside the icon. Rows 3 and 6
 * stay empty as gaps, and the last row holds only a spacer for the caption. All widgets are
 * children of the dialog, which deletes them.
 */
#include "shared/controls/cver_about.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include "platform/system.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/product_info.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

// Counted in halves, since the icon size is multiplied by this and divided by 2: with 2 a 32-pixel
// icon stays 32, with 3 it would be 48.
constexpr int kIconScale = 2;

// Makes a label whose text can be selected with the mouse, so the version, for one, can be copied.
QLabel* CentredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

CVerAbout::CVerAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const ProductInfo& info = GetProductInfo();
    // Qt returns the application name here when no display name has been set.
    const QString program = QApplication::applicationDisplayName();

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize) * kIconScale / 2;
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(CentredLabel(ToQString(info.suite) + QLatin1Char(' ') + program, this), 0, 1);
    layout->addWidget(CentredLabel(QStringLiteral("Version %1").arg(ToQString(info.version)), this), 1, 1);
    layout->addWidget(CentredLabel(ToQString(info.copyright), this), 2, 1);
    layout->setRowMinimumHeight(3, fontMetrics().height() / 2);
    layout->addWidget(CentredLabel(QStringLiteral("Product Registered To:"), this), 4, 1);
    layout->addWidget(CentredLabel(shared::ToQString(platform::UserFullName()), this), 5, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->setRowMinimumHeight(6, fontMetrics().height());
    layout->addWidget(buttons, 7, 0, 1, 2);
    // A box of a fixed size is as wide as its lines; this keeps it wide enough for its caption as well.
    layout->addItem(new QSpacerItem(CaptionWidth(*this), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 8, 0, 1, 2);
    // Ties the box's size to its contents, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CentreOnOwner(*this, parent);
}

}  // namespace tickvane::shared
