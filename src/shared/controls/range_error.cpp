#include "shared/controls/range_error.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <cmath>

#include <fmt/format.h>

#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

std::string Bound(double value) {
    if (std::trunc(value) == value && std::abs(value) < 1e15) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{}", value);
}

}  // namespace

std::string RangeErrorText(std::string_view field, double low, double high) {
    return fmt::format("{} must be between {} and {}", field, Bound(low), Bound(high));
}

void ShowRangeError(QWidget& field, std::string_view fieldName, double low, double high) {
    QApplication::beep();
    QMessageBox::warning(field.window(), QApplication::applicationDisplayName(),
                         shared::ToQString(RangeErrorText(fieldName, low, high)));
    field.setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
}

}  // namespace tickvane::shared
