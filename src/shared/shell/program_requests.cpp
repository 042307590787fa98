#include "shared/shell/program_requests.h"

#include <QApplication>
#include <QMessageBox>

#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr std::string_view kChartProgram = "plotwise";

}  // namespace

platform::IdleHandler KeepWindowsAlive() {
    return [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}

bool StartOrActivate(std::string_view program, const platform::Arguments& arguments) {
    if (!platform::ExecApplication(program, arguments, KeepWindowsAlive())) return false;
    (void)platform::ActivateApplication(program);
    return true;
}

bool StartOrActivateThenPost(std::string_view program, platform::QORMessageKind kind, std::string_view text) {
    if (!StartOrActivate(program)) return false;
    platform::PostQORMessage(kind, text);
    return true;
}

bool ChartTickers(std::string_view tickers) {
    return StartOrActivateThenPost(kChartProgram, platform::QORMSG_SHOWTICKER, tickers);
}

QString NotStartedText(std::string_view program, std::string_view shown) {
    QString text = QStringLiteral("Unable to start %1.").arg(ToQString(shown.empty() ? program : shown));
    if (!platform::IsProgramInstalled(program)) {
        text += QStringLiteral("\nIt is not installed in %1.")
                    .arg(shared::ToQString(platform::GetProgramDirectory().string()));
    }
    return text;
}

void ReportNotStarted(QWidget& parent, std::string_view program, std::string_view shown) {
    QMessageBox::warning(&parent, QApplication::applicationDisplayName(), NotStartedText(program, shown));
}

}  // namespace tickvane::shared
