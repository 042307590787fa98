/*
 * Wraps the message boxes so that callers pass plain text and get the program's title on each box.
 */
#include "correlation/app/boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "shared/printing/qt_text.h"
#include "shared/shell/program_requests.h"

namespace tickvane::correlation {
namespace {

constexpr std::string_view kTitle = "QOR Pairloom";

}  // namespace

void ErrorBox(QWidget* parent, std::string_view text) {
    QApplication::beep();
    QMessageBox::critical(parent, shared::ToQString(kTitle), shared::ToQString(text));
}

void InformationBox(QWidget* parent, std::string_view text) {
    QMessageBox::information(parent, shared::ToQString(kTitle), shared::ToQString(text));
}

// Closing the box without an answer counts as No.
bool QuestionBox(QWidget* parent, std::string_view text) {
    QApplication::beep();
    return QMessageBox::question(parent, shared::ToQString(kTitle), shared::ToQString(text)) == QMessageBox::Yes;
}

// Without a parent window a failed start passes silently, as there is nothing to attach the report
// to.
void StartOrShow(QWidget* parent, std::string_view program) {
    if (!shared::StartOrActivate(program) && parent != nullptr) shared::ReportNotStarted(*parent, program);
}

}  // namespace tickvane::correlation
