/*
 * Builds small Qt dialogs that check or take over their input in overridden accept() methods, so
 * the base QDialog::accept() runs last and closes the box. The scan dialog writes straight into
 * the ChartSettings it was given, while the index and date dialogs keep their result for the
 * caller to read through an accessor afterwards. The rules dialog takes no input: it shows a text
 * and runs a print callback handed in by its creator. Child widgets are parented to their dialog
 * or to a frame in it, so Qt deletes them with it and the raw pointers need no delete.
 */
#include "chart/app/dialogs/chart_small_dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/app/dialogs/er_scan_limits.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

// Shown above the edit as guidance; accept() tests just for an empty text and does not count the
// indices.
constexpr std::string_view kIndicesHelp =
    "Enter the indices that you wish to chart when presenting Market Charts.\nSeparate multiple indices with a "
    "semicolon.\nExample: OEX;SPX; ... etc\nYou may enter up to 12 indices.";
// The least size of the rules box, in widths of 'x' and in line heights of its own font, so it
// follows the font in use.
constexpr int kRulesColumns = 60;
constexpr int kRulesLines = 14;

// Clamping shows a setting outside the range at its nearer end: 0 appears as 1 and 250 as 100. The
// setting itself changes only when Store() writes it.
QSpinBox* ThresholdEdit(QWidget* parent, int value) {
    auto* edit = new QSpinBox(parent);
    edit->setRange(kMinErScan, kMaxErScan);
    edit->setValue(std::clamp(value, kMinErScan, kMaxErScan));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

// `settings` is kept by reference and written on OK, so it must outlive the dialog.
CERScanDlg::CERScanDlg(QWidget* parent, ChartSettings& settings)
    : QDialog(parent),
      settings_(settings),
      up_(ThresholdEdit(this, settings.erScanUp)),
      down_(ThresholdEdit(this, settings.erScanDown)) {
    setWindowTitle(QStringLiteral("ER Scan"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Up >="), up_);
    form->addRow(QStringLiteral("&Down >="), down_);
    layout->addLayout(form);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
}

// Copies one edit into `threshold` and tells whether it could. On a refusal the threshold keeps
// its old value, and the focus returns to the edit at fault.
bool CERScanDlg::Store(QSpinBox& edit, int& threshold) {
    // Reads the text and not value(), so what stands in the edit goes through the parser that also
    // defines the range in the message. An empty edit is refused here.
    const auto value = ParseErScanThreshold(shared::ToStdString(edit.cleanText()));
    if (!value) {
        QApplication::beep();
        QMessageBox::warning(this, windowTitle(), ToQString(ErScanRangeMessage()));
        edit.setFocus();
        return false;
    }
    threshold = *value;
    return true;
}

void CERScanDlg::accept() {
    // The || stops at the first refusal: while Up is wrong, Down is neither read nor reported, and
    // the user sees one message at a time.
    if (!Store(*up_, settings_.erScanUp) || !Store(*down_, settings_.erScanDown)) return;
    QDialog::accept();
}

CMktIndicesDlg::CMktIndicesDlg(QWidget* parent, const QString& indices, int size)
    : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Market Chart Indices"));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(kIndicesHelp), this));
    // Room is left for the terminating character: a size of 81 allows 80 characters.
    edit_->setMaxLength(std::max(size - 1, 1));
    edit_->setText(indices.toUpper());
    // textEdited is emitted for the user's edits but not for setText(), so the call inside the
    // handler does not start it again. setText() moves the cursor to the end, hence the position
    // is saved first and put back; otherwise typing in the middle of the list would jump to its
    // end.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = edit_->cursorPosition();
        edit_->setText(text.toUpper());
        edit_->setCursorPosition(at);
    });
    layout->addWidget(edit_);
    layout->addWidget(shared::OkCancelButtons(*this));
}

void CMktIndicesDlg::accept() {
    // A text of blanks counts as empty. The trimmed copy serves this test alone, and Indices()
    // returns the text with its outer blanks.
    if (edit_->text().trimmed().isEmpty()) {
        edit_->setFocus();
        return;
    }
    QDialog::accept();
}

// `print` may be empty; the button then just closes the dialog.
CErDlg::CErDlg(QWidget* parent, std::string_view description, const std::string& text, std::function<void()> print)
    : QDialog(parent), rules_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("The Experts say that for %1...").arg(ToQString(description)));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    QString shown = ToQString(text);
    // ExpertsText() ends its lines with CR LF, while the edit works with a plain line feed, so
    // RulesText() gives back the latter.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    rules_->setPlainText(shown);
    rules_->setReadOnly(true);
    const QFontMetrics metrics(rules_->font());
    rules_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('x')) * kRulesColumns,
                           metrics.lineSpacing() * kRulesLines);
    // Lets eventFilter() below see the focus events of the edit.
    rules_->installEventFilter(this);
    layout->addWidget(rules_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* printButton = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The callback is moved into the handler and lives as long as the connection. It runs before
    // reject(), so the dialog is still open while it prints, and exec() then reports Rejected.
    connect(printButton, &QPushButton::clicked, this, [this, print = std::move(print)] {
        if (print) print();
        reject();
    });
    layout->addWidget(buttons);
    shared::FitCaption(*this);
}

// Whenever the rules box gains the focus, its cursor goes to the start, which also drops a
// selection and brings the first rule into view. The event is passed on, so the edit still handles
// its focus as usual.
bool CErDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rules_ && event->type() == QEvent::FocusIn) {
        QTextCursor cursor = rules_->textCursor();
        cursor.movePosition(QTextCursor::Start);
        rules_->setTextCursor(cursor);
    }
    return QDialog::eventFilter(watched, event);
}

// date_ starts as `day`, so Date() returns the starting date until the dialog is accepted, and
// also after Escape.
CDateDlg::CDateDlg(QWidget* parent, marketdb::BusinessDay day)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), edit_(new shared::CFmtDateEdit(this)), date_(day) {
    setWindowTitle(QStringLiteral("New Date"));
    shared::FitCaption(*this);
    // Without a title bar, a frame shows where the box ends.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QHBoxLayout(frame);
    auto* label = new QLabel(QStringLiteral("New Date:"), frame);
    label->setBuddy(edit_);
    layout->addWidget(label);
    // The edit was made in the initializer list, before the frame existed, and so had the dialog
    // as its parent; here it moves into the frame with its label.
    edit_->setParent(frame);
    edit_->SetDate(day);
    layout->addWidget(edit_);
    // accept() is virtual, so this pointer to the base method still reaches CDateDlg::accept(),
    // which takes the date over.
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void CDateDlg::accept() {
    date_ = edit_->GetDate();
    QDialog::accept();
}

}  // namespace tickvane::chart
