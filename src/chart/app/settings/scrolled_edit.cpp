/*
 * Keeps a right-aligned line edit to whole numbers by filtering keystrokes before QLineEdit gets
 * them. No number is stored beside the text: each reading parses what is shown.
 */
#include "chart/app/settings/scrolled_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <charconv>

#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr int kMaxText = 31;
constexpr char32_t kFirstPrintable = 32;

}  // namespace

CScrolledEdit::CScrolledEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    SetValue(1);
}

void CScrolledEdit::SetRange(int low, int high) {
    low_ = low;
    high_ = high;
}

void CScrolledEdit::SetValue(int value) {
    // SetRange leaves the text alone, so a new range reaches it only with the next SetValue or
    // step.
    if (value < low_ || value > high_) value = low_;
    setText(QString::number(value));
}

std::optional<int> CScrolledEdit::Value() const {
    const std::string shown = shared::ToStdString(text().left(kMaxText).trimmed());
    int value = 0;
    // Parsing stops at the first non-digit, so "12ab" reads as 12, while a number too big for int
    // gives nothing.
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc{} || end == shown.data()) return std::nullopt;
    return value;
}

void CScrolledEdit::StepUp() {
    // Text that is no number counts as the low bound: an empty edit with range 1 to 10 steps to 2.
    setText(QString::number(std::min(Value().value_or(low_) + 1, high_)));
}

void CScrolledEdit::StepDown() {
    setText(QString::number(std::max(Value().value_or(low_) - 1, low_)));
}

void CScrolledEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        emit stepRequested(event->key() == Qt::Key_Up ? +1 : -1);
        return;
    }
    const QString typed = event->text();
    // Control characters and Ctrl or Alt combinations pass, which keeps Backspace and shortcuts
    // working.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = typed.front();
        if (c.unicode() >= kFirstPrintable && !c.isDigit()) {
            QApplication::beep();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace tickvane::chart
