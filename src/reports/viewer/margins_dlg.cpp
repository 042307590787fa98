/*
 * Shows the four stored page margins in inches and saves them on OK. They are stored as whole
 * hundredths of an inch, so they are divided by 100 for display and multiplied back afterwards.
 * Saving waits until all four fields have passed, so a refused entry leaves the stored margins as
 * they were.
 */
#include "reports/viewer/margins_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>

#include "reports/db/report_settings.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/range_error.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

constexpr int kWidthInLetters = 44;

constexpr double kHundredths = 100;
constexpr double kWidest = 3.0;
constexpr double kWidestSide = 2.0;

// The g format drops trailing zeros, so 125 shows as 1.25 and 50 as 0.5.
QLineEdit* MarginEdit(QWidget* parent, int hundredths) {
    auto* edit = new QLineEdit(QString::number(hundredths / kHundredths, 'g', 4), parent);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Reads the whole trimmed text or nothing: 1.5 is taken, an empty field or 1.5x is not. from_chars
// ignores the locale, so the decimal sign is a point, as MarginEdit writes it.
std::optional<double> ReadInches(const QLineEdit& edit) {
    const std::string text = shared::ToStdString(edit.text().trimmed());
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

CMarginsDlg::CMarginsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Page Setup"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('X')) * kWidthInLetters);
    const db::Margins margins = db::GetProfileMargins();
    top_ = MarginEdit(this, margins.top);
    bottom_ = MarginEdit(this, margins.bottom);
    left_ = MarginEdit(this, margins.left);
    right_ = MarginEdit(this, margins.right);
    auto* group = new QGroupBox(QStringLiteral("Margins (inches)"), this);
    auto* fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("&Top:"), top_);
    fields->addRow(QStringLiteral("&Bottom:"), bottom_);
    fields->addRow(QStringLiteral("&Left:"), left_);
    fields->addRow(QStringLiteral("&Right:"), right_);
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CMarginsDlg::accept() {
    struct Field {
        QLineEdit* edit;
        const char* name;
        double widest;
        int db::Margins::*member;
    };
    // Fields are checked in this order, so the first bad one here is the one reported. Each row
    // ties a field to its limit and the member it fills.
    const std::array<Field, 4> fields{{{left_, "Left", kWidestSide, &db::Margins::left},
                                       {bottom_, "Bottom", kWidest, &db::Margins::bottom},
                                       {right_, "Right", kWidestSide, &db::Margins::right},
                                       {top_, "Top", kWidest, &db::Margins::top}}};
    db::Margins margins;
    for (const Field& field : fields) {
        const std::optional<double> inches = ReadInches(*field.edit);
        // Both limits are allowed: 3.0 passes for the top and becomes 300, while 2.5 passes there
        // but not for the left.
        if (!inches || *inches < 0 || *inches > field.widest) {
            shared::ShowRangeError(*field.edit, field.name, 0, field.widest);
            return;
        }
        // Hundredths to the nearest, so that 0.53 stays 53.
        margins.*field.member = static_cast<int>(std::lround(*inches * kHundredths));
    }
    (void)db::SaveProfileMargins(margins);
    QDialog::accept();
}

}  // namespace tickvane::reports::viewer
