/*
 * Puts the platform's modal boxes and program starts behind a few calls that all use the program's
 * title, so that a dialog can refuse input or start another program in one statement.
 */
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
    // Only a click on Yes gives true; dismissing the box counts as No, whichever button was the
    // default.
    return QMessageBox::question(parent, ToQString(kProgramTitle), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                                 noByDefault ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

void Refuse(QWidget* control, std::string_view text) {
    ErrorBox(control != nullptr ? control->window() : nullptr, text);
    // The box is modal, so the focus moves only after it has been closed.
    if (control != nullptr) control->setFocus();
}

bool StartOrShow(QWidget* parent, std::string_view program, const std::vector<std::string>& arguments) {
    if (shared::StartOrActivate(program, platform::Arguments(arguments.begin(), arguments.end()))) return true;
    // Without a parent nothing is reported, and the caller learns of the failure from the result
    // alone.
    if (parent != nullptr) shared::ReportNotStarted(*parent, program);
    return false;
}

}  // namespace tickvane::fundamentals
