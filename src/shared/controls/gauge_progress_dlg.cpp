/*
 * Shows the progress of work that runs on the same thread as the dialog. The work reports through
 * SetLine and SetPosition and polls Canceled, which also lets events run so that the dialog can
 * repaint and Cancel can be clicked. Cancelling sets a flag and leaves the dialog on screen until
 * its user closes it.
 */
#include "shared/controls/gauge_progress_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "shared/controls/box_placement.h"
#include "shared/controls/cqor_gauge.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr int kLineWidthInChars = 50;

}  // namespace

CGaugeProgressDlg::CGaugeProgressDlg(QWidget* owner, const QString& caption, const QString& label)
    : QDialog(owner), item_(new QLabel(this)), gauge_(new CQORGauge(this)) {
    setWindowTitle(caption);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    if (!label.isEmpty()) layout->addWidget(new QLabel(label, this));
    item_->setTextFormat(Qt::PlainText);
    // A fixed minimum keeps short item texts from making the dialog narrow.
    item_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('X')) * kLineWidthInChars);
    layout->addWidget(item_);
    layout->addWidget(gauge_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGaugeProgressDlg::reject);
    layout->addWidget(buttons);
}

CGaugeProgressDlg::~CGaugeProgressDlg() = default;

void CGaugeProgressDlg::Open() {
    opened_ = true;
    canceled_ = false;
    adjustSize();
    CentreOnOwner(*this, parentWidget());
    show();
    raise();
    // Lets the dialog appear before the work goes on; the first interval is counted from here.
    QApplication::processEvents();
    pumped_ = std::chrono::steady_clock::now();
}

void CGaugeProgressDlg::SetTitle(std::string_view title) {
    setWindowTitle(ToQString(title));
}

void CGaugeProgressDlg::SetLine(int line, std::string_view text) {
    if (line == 1) item_->setText(ToQString(text));
}

void CGaugeProgressDlg::SetPosition(std::int64_t done, std::int64_t total) {
    // The gauge counts in 32 bits; a larger total is scaled down.
    while (total > INT32_MAX) {
        // Halving both keeps their ratio: 3,000,000,000 of 6,000,000,000 becomes 750,000,000 of
        // 1,500,000,000 after two rounds.
        total /= 2;
        done /= 2;
    }
    if (gauge_->Range() != total) gauge_->SetRange(static_cast<std::int32_t>(total));
    gauge_->SetPos(static_cast<std::int32_t>(done));
    // Comes after the gauge is set, so the dialog first appears with the right position.
    if (!opened_) Open();
}

bool CGaugeProgressDlg::Canceled() {
    const auto now = std::chrono::steady_clock::now();
    if (now - pumped_ >= kPumpInterval) {
        // Set before the events run, so a handler that polls Canceled in turn does not at once
        // pump again.
        pumped_ = now;
        QApplication::processEvents();
    }
    return canceled_;
}

bool CGaugeProgressDlg::Ask(std::string_view question, bool) {
    return QMessageBox::question(this, windowTitle(), ToQString(question)) == QMessageBox::Yes;
}

void CGaugeProgressDlg::Message(std::string_view text) {
    QMessageBox::information(this, windowTitle(), ToQString(text));
}

QString CGaugeProgressDlg::ItemText() const {
    return item_->text();
}

void CGaugeProgressDlg::reject() {
    // QDialog::reject is not called, as it would hide the dialog while the work still runs. Escape
    // ends here too.
    canceled_ = true;
}

void CGaugeProgressDlg::closeEvent(QCloseEvent* event) {
    canceled_ = true;
    event->ignore();
}

}  // namespace tickvane::shared
