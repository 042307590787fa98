/*
 * Each dialog is put together in its constructor: the base sets the caption and an empty vertical
 * layout, AddPoint and AddRow fill it, and Finish adds the buttons below, so Finish has to be
 * called last. The fields are filled from the drawing once, while the dialog is built. Nothing
 * flows back until accept(), which checks the dates, writes the points and then calls the
 * subclass's Apply() for the rest. PlainFormOf and PointFormOf stand outside the class, since the
 * realtime dialogs lay out their points with them too.
 */
#include "chart/app/drawing/drawing_property_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::chart {
namespace {

constexpr std::string_view kProgram = "plotwise";
constexpr auto kPriceFormat = marketdb::PriceFormat::FourDecimals;
const char* const kEmptyDate = "Enter a date: a drawing cannot do without one.";

}  // namespace

DrawingPropertyDialog::DrawingPropertyDialog(drawings::Attribute& drawing, const QString& caption, QWidget* parent)
    : QDialog(parent), drawing_(drawing) {
    setWindowTitle(caption);
    // The layout installs itself on the dialog given as its parent, which is what makes layout()
    // usable in the methods below.
    new QVBoxLayout(this);
}

// Points must be added in the order 0, 1 and so on: accept() takes a field pair's position in
// points_ as the drawing's point number and does not see `i` again.
PointFields DrawingPropertyDialog::AddPoint(int i, const QString& group, const QString& dateLabel,
                                            const QString& priceLabel) {
    PointFields fields{new shared::CFmtDateEdit(this), new shared::CFmtNumberEdit(this)};
    fields.date->setObjectName(QStringLiteral("date%1").arg(i));
    fields.price->setObjectName(QStringLiteral("price%1").arg(i));
    fields.date->SetDate(drawing_.Date(i));
    fields.price->SetFormat(kPriceFormat);
    fields.price->SetValue(drawing_.Price(i));
    QFormLayout& form = PointFormOf(*this, plainForm_, group);
    form.addRow(dateLabel, fields.date);
    form.addRow(priceLabel, fields.price);
    points_.push_back(fields);
    return fields;
}

// `form` is the caller's own pointer, passed by reference: the first call stores the new form
// there and later calls return the same one. A dialog whose points all have groups never makes it.
QFormLayout& PlainFormOf(QWidget& dialog, QFormLayout*& form) {
    if (form == nullptr) {
        auto* plain = new QWidget(&dialog);
        form = new QFormLayout(plain);
        // The inner widget would otherwise add margins of its own to those of the dialog's layout.
        form->setContentsMargins(0, 0, 0, 0);
        dialog.layout()->addWidget(plain);
    }
    return *form;
}

QFormLayout& PointFormOf(QWidget& dialog, QFormLayout*& plain, const QString& group) {
    if (group.isEmpty()) return PlainFormOf(dialog, plain);
    auto* box = new QGroupBox(group, &dialog);
    dialog.layout()->addWidget(box);
    return *new QFormLayout(box);
}

QFormLayout& DrawingPropertyDialog::PlainForm() {
    return PlainFormOf(*this, plainForm_);
}

void DrawingPropertyDialog::AddRow(const QString& label, QWidget* field) {
    PlainForm().addRow(label, field);
}

void DrawingPropertyDialog::Finish(QWidget* extra, bool help) {
    if (extra != nullptr) layout()->addWidget(extra);
    auto* box = shared::OkCancelButtons(*this, help ? QDialogButtonBox::Help : QDialogButtonBox::NoButton);
    connect(box, &QDialogButtonBox::helpRequested, this, [this] { shared::ShowHelpPage(this, kProgram); });
    // Room for the caption, which the window's title bar would otherwise cut.
    box->setMinimumWidth(shared::CaptionWidth(*this));
    layout()->addWidget(box);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void DrawingPropertyDialog::accept() {
    // Every date is checked before anything is written, so an empty End date leaves the Start
    // point of the drawing unchanged as well. The return skips QDialog::accept(), which keeps the
    // dialog open.
    for (const PointFields& fields : points_) {
        if (fields.date->GetDate() != marketdb::kNoDate) continue;
        QMessageBox::warning(this, windowTitle(), shared::ToQString(kEmptyDate));
        fields.date->setFocus();
        return;
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const int point = static_cast<int>(i);
        drawing_.SetDate(point, points_[i].date->GetDate());
        drawing_.SetPrice(point, points_[i].price->GetValue());
    }
    Apply();
    QDialog::accept();
}

CTrendEditDlg::CTrendEditDlg(QWidget* parent, drawings::Attribute& line)
    : DrawingPropertyDialog(line, QStringLiteral("Trendline Properties"), parent) {
    AddPoint(0, QStringLiteral("&Start"), QStringLiteral("Date:"), QStringLiteral("Price:"));
    AddPoint(1, QStringLiteral("&End"), QStringLiteral("Date:"), QStringLiteral("Price:"));
    extend_ = new QCheckBox(QStringLiteral("&Auto Extend"), this);
    extend_->setChecked(line.GetAutoExtend());
    Finish(extend_, true);
}

void CTrendEditDlg::Apply() {
    Drawing().SetAutoExtend(extend_->isChecked());
}

CTextEditDlg::CTextEditDlg(QWidget* parent, drawings::Attribute& text)
    : DrawingPropertyDialog(text, QStringLiteral("Text Properties"), parent) {
    const PointFields fields = AddPoint(0, {}, QStringLiteral("&Date"), QStringLiteral("&Price"));
    text_ = new QLineEdit(shared::ToQString(text.GetText()), this);
    // Text already longer than the limit is cut in the field here, so OK would store the shortened
    // text.
    text_->setMaxLength(static_cast<int>(drawings::kMaxTextLength));
    text_->setMinimumWidth(fields.price->sizeHint().width() * 2);
    AddRow(QStringLiteral("&Text"), text_);
    Finish(nullptr, false);
}

void CTextEditDlg::Apply() {
    Drawing().SetText(shared::ToStdString(text_->text()));
}

CBitmapEditDlg::CBitmapEditDlg(QWidget* parent, drawings::Attribute& arrow)
    : DrawingPropertyDialog(arrow, QStringLiteral("Graphic properties"), parent) {
    AddPoint(0, {}, QStringLiteral("&Date"), QStringLiteral("&Price"));
    // An arrow has nothing to edit beyond its point, so the base's empty Apply() serves.
    Finish(nullptr, true);
}

}  // namespace tickvane::chart
