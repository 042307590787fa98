/*
 * Runs a progress box for work on the same thread: Create shows it, the setters update it,
 * Canceled pumps events and reports the flag, and Destroy removes it. The cancel flag belongs to
 * ModelessDlgUtil and the box holds a reference to it, so a cancel can still be read once the box
 * is gone. Without a box the setters do nothing, while Ask and Message still work.
 */
#include "shared/controls/modeless_dlg_util.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "shared/controls/box_placement.h"
#include "shared/controls/cqor_gauge.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

constexpr int kLineCount = 4;
constexpr int kMinimumWidthInCharacters = 46;

}  // namespace

class ModelessDlgUtil::Window : public QDialog {
public:
    Window(QWidget* owner, bool& canceled) : QDialog(owner), canceled_(canceled) {
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        // Blocks the owner's window, so that events pumped during the work cannot start another
        // command there.
        setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(this);
        for (QLabel*& line : lines_) {
            line = new QLabel(this);
            line->setAlignment(Qt::AlignCenter);
            line->setMinimumWidth(fontMetrics().averageCharWidth() * kMinimumWidthInCharacters);
            layout->addWidget(line);
        }
        gauge_ = new CQORGauge(this);
        gauge_->hide();
        layout->addWidget(gauge_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        buttons->setCenterButtons(true);
        connect(buttons, &QDialogButtonBox::rejected, this, &Window::reject);
        layout->addWidget(buttons);
        // A quit request is sent to the application object, not to this box, so it is watched for
        // there. Qt drops the filter when the box is destroyed.
        qApp->installEventFilter(this);
    }

    // Leaves out QDialog::reject, so Cancel and Escape keep the box visible until the work calls
    // Destroy.
    void reject() override { canceled_ = true; }

    // Lines count from 1, and `line` must lie within 1 to kLineCount; SetLine checks this before
    // calling.
    QLabel& Line(int line) { return *lines_[static_cast<std::size_t>(line - 1)]; }
    CQORGauge& Gauge() { return *gauge_; }

protected:
    // Closing the box asks the work to stop; the work then ends the box. When the program is asked to quit, the
    // box lets itself be closed so that the quit goes on once the work has stopped.
    void closeEvent(QCloseEvent* event) override {
        canceled_ = true;
        // True for a close that comes from the window system, false for one the program sends
        // itself.
        if (event->spontaneous()) {
            event->ignore();
        } else {
            event->accept();
        }
    }

    // A request to quit ends the work too, and still ends the program afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) canceled_ = true;
        return QDialog::eventFilter(watched, event);
    }

private:
    bool& canceled_;
    std::array<QLabel*, kLineCount> lines_{};
    CQORGauge* gauge_ = nullptr;
};

ModelessDlgUtil::ModelessDlgUtil() = default;

ModelessDlgUtil::~ModelessDlgUtil() {
    Destroy();
}

void ModelessDlgUtil::Create(QWidget* owner) {
    // Removes an earlier box first. It also clears owner_, so the new owner must be stored after
    // it.
    Destroy();
    canceled_ = false;
    owner_ = owner;
    box_ = new Window(owner ? owner->window() : nullptr, canceled_);
    CentreOnOwner(*box_, owner);
    box_->show();
    pumped_ = std::chrono::steady_clock::now();
    // Lets the box paint but holds back clicks and keys, which stay queued until Canceled pumps
    // events in full.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ModelessDlgUtil::Destroy() {
    // Deleting null does nothing, so a call without a box is harmless; clearing box_ keeps a
    // second call from deleting it twice.
    delete box_.data();
    box_.clear();
    // Hands the focus back to the window the work was started from.
    if (owner_) owner_->window()->activateWindow();
    owner_.clear();
}

ModelessDlgUtil::Window* ModelessDlgUtil::Shown() const {
    // Create stores nothing but a Window in box_, so the cast holds. The result is null without a
    // box, and callers test for that first.
    return static_cast<Window*>(box_.data());
}

void ModelessDlgUtil::SetTitle(std::string_view title) {
    if (box_) box_->setWindowTitle(ToQString(title));
}

void ModelessDlgUtil::SetLine(int line, std::string_view text) {
    if (box_ && line >= 1 && line <= kLineCount) Shown()->Line(line).setText(ToQString(text));
}

void ModelessDlgUtil::SetPosition(std::int64_t done, std::int64_t total) {
    if (!box_) return;
    CQORGauge& gauge = Shown()->Gauge();
    // A total of 0 or less means the amount is unknown, and the gauge is hidden.
    gauge.setVisible(total > 0);
    if (total <= 0) return;
    // The gauge counts in 32 bits: scale large totals down to per mille.
    constexpr std::int64_t kScale = 1000;
    const bool large = total > INT32_MAX;
    gauge.SetRange(static_cast<std::int32_t>(large ? kScale : total));
    // Dividing the total first avoids the overflow that done * 1000 could cause: 2,500,000,000 of
    // 5,000,000,000 is divided by 5,000,000 and gives 500 of 1000. A large total keeps the divisor
    // well above zero.
    gauge.SetPos(static_cast<std::int32_t>(large ? done / (total / kScale) : done));
}

bool ModelessDlgUtil::Canceled() {
    // No events are pumped without a box; the flag alone answers.
    if (!box_) return canceled_;
    const auto now = std::chrono::steady_clock::now();
    if (now - pumped_ >= kPumpInterval) {
        // Set before the pump, so a nested poll from an event handler does not pump again straight
        // away.
        pumped_ = now;
        QApplication::processEvents();
    }
    return canceled_;
}

bool ModelessDlgUtil::Ask(std::string_view question, bool) {
    const QString caption = box_ ? box_->windowTitle() : QApplication::applicationDisplayName();
    // Without a box the question has no parent and carries the application's name. An answer other
    // than Yes counts as no.
    return QMessageBox::question(box_.data(), caption, ToQString(question)) == QMessageBox::Yes;
}

void ModelessDlgUtil::Message(std::string_view text) {
    const QString caption = box_ ? box_->windowTitle() : QApplication::applicationDisplayName();
    QMessageBox::information(box_.data(), caption, ToQString(text));
}

QWidget* ModelessDlgUtil::Box() const {
    return box_.data();
}

}  // namespace tickvane::shared
