#include "fundamentals/app/boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "shared/printing/qt_text.h"
#include "shared/shell/program_requests.h"

namespace tickvane::fundamentals {

using shared::ToQString;

void ErrorBox(QWidget* parent, std::string_view text) {
    QApplication::beep();
    QMessageBox::critical(parent, ToQString(kProgramTitle), ToQString(text));
}

void InformationBox(QWidget* parent, std::string_view text) {
    QApplication::beep();
    QMessageBox::information(parent, ToQString(kProgramTitle), ToQString(text));
}

bool QuestionBox(QWidget* parent, std::string_view text, bool noByDefault) {
    QApplication::beep();
    return QMessageBox::question(parent, ToQString(kProgramTitle), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                                 noByDefault ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

void Refuse(QWidget* control, std::string_view text) {
    ErrorBox(control != nullptr ? control->window() : nullptr, text);
    if (control != nullptr) control->setFocus();
}

void FitTitle(QWidget& dialog) {
    const QString shown = dialog.windowTitle() + QStringLiteral(" \u2014 ") + ToQString(kProgramTitle);
    // Room for the title bar's icon and buttons.
    const int buttons = dialog.fontMetrics().height() * 8;
    // Title bars often use a bold face.
    const int title = dialog.fontMetrics().horizontalAdvance(shown) * 6 / 5;
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), title + buttons));
}

bool StartOrShow(QWidget* parent, std::string_view program, const std::vector<std::string>& arguments) {
    if (shared::StartOrActivate(program, platform::Arguments(arguments.begin(), arguments.end()))) return true;
    if (parent != nullptr) shared::ReportNotStarted(*parent, program);
    return false;
}

}  // namespace tickvane::fundamentals
