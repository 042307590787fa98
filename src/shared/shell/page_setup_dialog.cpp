#include "shared/shell/page_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

// The dialog's margin boxes, in the order they show.
struct MarginBox {
    MarginSide side;
    const char* label;
};
constexpr std::array kMarginBoxes{
    MarginBox{MarginSide::Left, "&Left:"},
    MarginBox{MarginSide::Right, "&Right:"},
    MarginBox{MarginSide::Top, "&Top:"},
    MarginBox{MarginSide::Bottom, "&Bottom:"},
};

constexpr int kInchDecimals = 2;
constexpr double kInchStep = 0.05;
constexpr int kMillimetreDecimals = 1;
constexpr double kMillimetreStep = 1.0;
constexpr int kOtherPaper = -1;

QString OtherPaperName(const QPageSize& paper) {
    const QSizeF size = paper.size(QPageSize::Millimeter);
    return QStringLiteral("Other (%1 x %2 mm)").arg(size.width(), 0, 'f', 1).arg(size.height(), 0, 'f', 1);
}

}  // namespace

PageSetupDialog::PageSetupDialog(PageSetup& setup, MarginUnit unit, QWidget* parent, PageSetupScope scope)
    : QDialog(parent), setup_(setup), unit_(unit) {
    const bool withMargins = scope == PageSetupScope::PaperAndMargins;
    setWindowTitle(withMargins ? QStringLiteral("Page Setup") : QStringLiteral("Print Setup"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildPaperGroup());
    if (withMargins) layout->addWidget(BuildMarginsGroup());
    auto* buttons = shared::OkCancelButtons(*this);
    layout->addWidget(buttons);
    ShowMargins();
    FitCaption(*this);
}

QWidget* PageSetupDialog::BuildPaperGroup() {
    auto* group = new QGroupBox(QStringLiteral("Paper"), this);
    auto* form = new QFormLayout(group);
    paper_ = new QComboBox(group);
    // A paper stored that the list does not hold stays what it is until another is chosen.
    if (!setup_.IsOfferedPaper()) paper_->addItem(OtherPaperName(setup_.Paper()), kOtherPaper);
    for (const QPageSize::PageSizeId id : OfferedPapers()) paper_->addItem(QPageSize::name(id), static_cast<int>(id));
    paper_->setCurrentIndex(setup_.IsOfferedPaper() ? paper_->findData(static_cast<int>(setup_.Paper().id())) : 0);
    connect(paper_, &QComboBox::currentIndexChanged, this, &PageSetupDialog::PaperChosen);
    form->addRow(QStringLiteral("&Size:"), paper_);

    portrait_ = new QRadioButton(QStringLiteral("&Portrait"), group);
    landscape_ = new QRadioButton(QStringLiteral("L&andscape"), group);
    (setup_.Orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
    connect(landscape_, &QRadioButton::toggled, this, [this](bool landscape) {
        setup_.SetOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        ShowMargins();
    });
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    orientation->addStretch();
    form->addRow(QStringLiteral("Orientation:"), orientation);
    return group;
}

QWidget* PageSetupDialog::BuildMarginsGroup() {
    auto* group = new QGroupBox(QStringLiteral("Margins (%1)").arg(shared::ToQString(UnitName(unit_))), this);
    auto* form = new QFormLayout(group);
    const bool inches = unit_ == MarginUnit::Inch;
    for (std::size_t i = 0; i < kMarginBoxes.size(); ++i) {
        auto* box = new QDoubleSpinBox(group);
        box->setDecimals(inches ? kInchDecimals : kMillimetreDecimals);
        box->setSingleStep(inches ? kInchStep : kMillimetreStep);
        box->setAlignment(Qt::AlignRight);
        const MarginSide side = kMarginBoxes[i].side;
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, side](double value) { setup_.SetMargin(side, value, unit_); });
        form->addRow(QString::fromLatin1(kMarginBoxes[i].label), box);
        margins_[i] = box;
    }
    return group;
}

void PageSetupDialog::PaperChosen(int index) {
    const int id = paper_->itemData(index).toInt();
    if (id == kOtherPaper) return;
    setup_.SetPaper(QPageSize(static_cast<QPageSize::PageSizeId>(id)));
    ShowMargins();
}

void PageSetupDialog::ShowMargins() {
    for (std::size_t i = 0; i < kMarginBoxes.size(); ++i) {
        if (margins_[i] == nullptr) continue;
        const QSignalBlocker quiet(margins_[i]);
        margins_[i]->setRange(0, setup_.MaximumMargin(kMarginBoxes[i].side, unit_));
        margins_[i]->setValue(setup_.Margin(kMarginBoxes[i].side, unit_));
    }
}

}  // namespace tickvane::shared
