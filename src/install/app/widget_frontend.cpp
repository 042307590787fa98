#include "install/app/widget_frontend.h"

#include <QApplication>
#include <QMessageBox>

#include "install/app/cprop_sheet.h"
#include "shared/controls/gauge_progress_dlg.h"
#include "shared/printing/qt_text.h"

namespace tickvane::install {

namespace {

QMessageBox::Icon IconOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Stop:
            return QMessageBox::Critical;
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Exclamation:
            return QMessageBox::Warning;
    }
    return QMessageBox::Warning;
}

QWidget* ActiveWindow() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// A progress box that opens as soon as it is made, so that even work that finds nothing to do shows its caption.
std::unique_ptr<shared::CGaugeProgressDlg> OpenBox(const QString& caption) {
    auto box = std::make_unique<shared::CGaugeProgressDlg>(nullptr, caption);
    box->Open();
    return box;
}

}  // namespace

void WidgetFrontend::Message(std::string_view text, BoxIcon icon) {
    QMessageBox box(IconOf(icon), QApplication::applicationDisplayName(), shared::ToQString(text), QMessageBox::Ok,
                    ActiveWindow());
    box.exec();
}

bool WidgetFrontend::AskYesNo(std::string_view question) {
    return QMessageBox::question(ActiveWindow(), QApplication::applicationDisplayName(), shared::ToQString(question)) ==
           QMessageBox::Yes;
}

std::unique_ptr<platform::Progress> WidgetFrontend::OpenProgress(std::string_view caption) {
    return OpenBox(shared::ToQString(caption));
}

bool WidgetFrontend::RunWizard(ConverterState& state) {
    ConverterState choice = state;
    CPropSheet sheet(choice, *this);
    if (sheet.exec() != QDialog::Accepted) return false;
    state = choice;
    return true;
}

}  // namespace tickvane::install
