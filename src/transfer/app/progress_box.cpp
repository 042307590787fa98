/*
 * Keeps a modal box responsive while long work runs on the same thread. The work reports through
 * SetLine and SetPosition, and its calls to Canceled let Qt repaint and deliver clicks. Cancel,
 * Escape and the close button only set a flag, which Canceled returns until ResetCancel clears it,
 * so the work must keep asking in order to stop.
 */
#include "transfer/app/progress_box.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/controls/cqor_gauge.h"
#include "transfer/app/qt_text.h"

namespace tickvane::transfer {

namespace {
// Canceled pumps at most once in this interval, so the work can ask after every record at little
// cost.
constexpr std::chrono::milliseconds kPumpInterval{50};
constexpr std::int64_t kGaugeSteps = 1000;

}  // namespace

ProgressBox::ProgressBox(QWidget* owner) : QDialog(owner) {
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    gauge_ = new shared::CQORGauge(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressBox::reject);
    layout->addWidget(text_);
    layout->addWidget(gauge_);
    layout->addWidget(buttons);
    // The work pumps events itself; the owner takes no input meanwhile.
    setWindowModality(Qt::ApplicationModal);
    show();
    // Draws the box before the work starts and sets the time from which Canceled counts.
    Pump();
}

ProgressBox::~ProgressBox() = default;

void ProgressBox::SetTitle(std::string_view title) {
    setWindowTitle(ToQString(title));
}

void ProgressBox::SetLine(int line, std::string_view text) {
    // There is one label, so text for other lines is dropped.
    if (line == 1) text_->setText(ToQString(text));
}

void ProgressBox::SetPosition(std::int64_t done, std::int64_t total) {
    // Scales 64-bit counts to thousandths that fit the gauge's 32 bits: 250 of 2000 gives 125. A
    // total of 0 or less empties the gauge and avoids the division.
    gauge_->SetRange(total > 0 ? static_cast<std::int32_t>(kGaugeSteps) : 0);
    gauge_->SetPos(total > 0 ? static_cast<std::int32_t>(done * kGaugeSteps / total) : 0);
}

bool ProgressBox::Canceled() {
    if (std::chrono::steady_clock::now() - pumped_ >= kPumpInterval) Pump();
    return canceled_;
}

void ProgressBox::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    pumped_ = std::chrono::steady_clock::now();
}

bool ProgressBox::Ask(std::string_view question, bool) {
    return QMessageBox::question(this, "Cancel", ToQString(question), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void ProgressBox::Message(std::string_view text) {
    QMessageBox::information(this, windowTitle(), ToQString(text));
}

// Closing the box or pressing Escape asks the work to stop, as Cancel does; the work closes the box.
void ProgressBox::closeEvent(QCloseEvent* event) {
    canceled_ = true;
    event->ignore();
}

void ProgressBox::reject() {
    // QDialog::reject is not called, since it would hide the box while the work still runs.
    canceled_ = true;
}

}  // namespace tickvane::transfer
