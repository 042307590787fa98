/*
 * Shows what is being printed and records the user's wish to stop. The buttons only set flags; the
 * print job learns of them by polling Canceled, which also lets the events run that deliver the
 * clicks. abort_ lasts until ResetCancel, while cancelAll_ stays set for the life of the box, so
 * one chart can be cancelled and the next still print.
 */
#include "chart/app/print/printing_status_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

constexpr std::chrono::milliseconds kPumpInterval{50};
constexpr int kPageLine = 2;

}  // namespace

CQORPrintingDialog::CQORPrintingDialog(QWidget* parent, bool loop)
    : QDialog(parent), document_(new QLabel(this)), printer_(new QLabel(this)), port_(new QLabel(this)) {
    setWindowTitle(QApplication::applicationDisplayName());
    shared::FitCaption(*this);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Printing"), this), 0, Qt::AlignHCenter);
    layout->addWidget(document_, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("on the"), this), 0, Qt::AlignHCenter);
    layout->addWidget(printer_, 0, Qt::AlignHCenter);
    layout->addWidget(port_, 0, Qt::AlignHCenter);
    // In a loop page_ stays null, and SetLine then drops the page text.
    if (!loop) {
        page_ = new QLabel(this);
        layout->addWidget(page_, 0, Qt::AlignHCenter);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (loop) {
        QPushButton* all = buttons->addButton(QStringLiteral("Cancel &All Remaining"), QDialogButtonBox::ActionRole);
        connect(all, &QPushButton::clicked, this, [this] {
            cancelAll_ = true;
            reject();
        });
    }
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('X')) * 36);
}

void CQORPrintingDialog::SetDocument(std::string_view title, std::string_view printer, std::string_view port) {
    document_->setText(ToQString(title));
    printer_->setText(ToQString(printer));
    port_->setText(ToQString(port));
}

void CQORPrintingDialog::SetLine(int line, std::string_view text) {
    if (line == kPageLine && page_ != nullptr) page_->setText(ToQString(text));
}

bool CQORPrintingDialog::Canceled() {
    const auto now = std::chrono::steady_clock::now();
    // Frequent polling stays cheap: of calls 20 and 60 ms after the last pump, only the second
    // runs events. Once cancelled, no more are run.
    if (!abort_ && !cancelAll_ && now - pumped_ >= kPumpInterval) {
        // The time is noted before the events run, so a handler that polls Canceled again within
        // the interval does not pump a second time.
        pumped_ = now;
        QApplication::processEvents();
    }
    return abort_ || cancelAll_;
}

// Escape and the window's close button end here too. The box is hidden without calling
// QDialog::reject, so no rejected signal goes out and the job notices through Canceled.
void CQORPrintingDialog::reject() {
    abort_ = true;
    hide();
}

}  // namespace tickvane::chart
