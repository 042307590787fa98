/*
 * Builds the support box in one pass: product details come from GetProductInfo, four link buttons
 * are made first, and everything is then placed in a three-column grid. The grid's row numbers are
 * fixed by hand, so the rows of the links, the captions and the OK button depend on one another.
 * Placing the box on its owner comes last, when its contents are complete.
 */
#include "shared/controls/ctech_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>

#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/product_info.h"
#include "shared/controls/url_button.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

QLabel* RightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

CTechSupport::CTechSupport(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Technical Support"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const ProductInfo& info = GetProductInfo();

    // The order is a contract: Links() publishes it, and the layout below puts entry 0 under the
    // e-mail caption and the others under the web caption. The dialog is the parent of each button
    // and deletes it, so the array only points.
    links_ = {
        new URLButton(ToQString(info.supportMail), QUrl(QStringLiteral("mailto:") + ToQString(info.supportMail)), this),
        new URLButton(QStringLiteral("QOR Home Page"), QUrl(ToQString(info.homePage)), this),
        new URLButton(QStringLiteral("Technical Support"), QUrl(ToQString(info.supportPage)), this),
        new URLButton(QStringLiteral("Product Updates"), QUrl(ToQString(info.updatesPage)), this),
    };

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize);
    icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(RightLabel(QStringLiteral("Phone:"), this), 0, 1);
    auto* phone = new QLabel(ToQString(info.phone), this);
    // Lets the user select the number with the mouse and copy it; a plain label does not allow
    // that.
    phone->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(phone, 0, 2);
    layout->addWidget(RightLabel(QStringLiteral("Fax:"), this), 1, 1);
    auto* fax = new QLabel(ToQString(info.fax), this);
    fax->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(fax, 1, 2);
    // Row 2 holds no widget; its minimum height of half a text line separates the numbers from the
    // links.
    layout->setRowMinimumHeight(2, fontMetrics().height() / 2);
    layout->addWidget(new QLabel(QStringLiteral("E-mail us at:"), this), 3, 0, 1, 3, Qt::AlignHCenter);
    layout->addWidget(links_[0], 4, 0, 1, 3, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Visit us on the WEB"), this), 5, 0, 1, 3, Qt::AlignHCenter);
    // Entries 1, 2 and 3 land on rows 6, 7 and 8, just below the caption on row 5. The button box
    // sits on row 9, so a fifth link would share its row unless the rows below move down.
    for (int i = 1; i < static_cast<int>(links_.size()); ++i) {
        layout->addWidget(links_[static_cast<std::size_t>(i)], 5 + i, 0, 1, 3, Qt::AlignHCenter);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 9, 0, 1, 3);
    // A box of a fixed size is as wide as its lines; this keeps it wide enough for its caption as well.
    layout->addItem(new QSpacerItem(CaptionWidth(*this), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), 10, 0, 1, 3);
    // The layout now sets the box's size from its contents, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CentreOnOwner(*this, parent);
}

}  // namespace tickvane::shared
