/*
 * Turns what the user enters into values for the engine, and turns the engine's refusals back into
 * a message and a focused field. The edit dialogs override accept(), so OK first runs the engine's
 * check and store, and the dialog closes as accepted only after the store has taken the value. The
 * delete and rollover dialogs store nothing: they keep their controls, and the answers are read
 * from those. Constructors set the window title before adding the buttons, because OkCancel fits
 * the window to that caption.
 */
#include "options/app/option_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "marketdb/options/option_bases.h"
#include "options/engine/option_texts.h"
#include "platform/text.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::options {
namespace {

using shared::ToQString;

// The longest base of 3 characters plus a month code and a strike code makes 5, the same limit
// that CheckOptionEdit applies.
constexpr int kSymbolLength = 5;
constexpr int kBaseLength = 3;
constexpr int kMarketLength = 2;
constexpr int kYearLength = 4;
constexpr int kListColumns = 40;
constexpr int kListRows = 8;

// Wide enough for its caption, which the window frame would cut otherwise.
QDialogButtonBox* OkCancel(QDialog& dialog) {
    shared::FitCaption(dialog);
    return shared::OkCancelButtons(dialog);
}

// The box blocks until it is closed, so callers set the focus after this call and not before it.
void Refuse(QWidget* parent, const Refusal& refusal) {
    QMessageBox::warning(parent, parent->windowTitle(), ToQString(refusal.message));
}

// Text that is not a number gives 0, which lies below the lowest strike, so an empty or garbled
// field is refused by the ordinary range check.
double NumberOf(const QLineEdit& edit) {
    return platform::ParseNumber<double>(shared::ToStdString(edit.text())).value_or(0);
}

}  // namespace

EditOptionDlg::EditOptionDlg(QWidget* parent, const OptionDesc& option)
    : QDialog(parent),
      option_(option),
      symbol_(new QLineEdit(this)),
      month_(new QComboBox(this)),
      year_(new QLineEdit(this)),
      call_(new QRadioButton(QStringLiteral("&Call"), this)),
      put_(new QRadioButton(QStringLiteral("&Put"), this)),
      strike_(new QLineEdit(this)),
      active_(new QCheckBox(QStringLiteral("&Active"), this)) {
    setWindowTitle(QStringLiteral("Edit Option"));
    const OptionEdit edit = EditOf(option);
    symbol_->setMaxLength(kSymbolLength);
    symbol_->setText(ToQString(edit.symbol));
    for (const char* month : {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"})
        month_->addItem(QString::fromLatin1(month));
    // The index counts from 0 and the month from 1: March is month 3 and index 2, and Edit() adds
    // the 1 again.
    month_->setCurrentIndex(edit.month - 1);
    year_->setMaxLength(kYearLength);
    year_->setText(QString::number(edit.year));
    year_->setAlignment(Qt::AlignRight);
    (edit.call ? call_ : put_)->setChecked(true);
    strike_->setText(ToQString(StrikeEditText(edit.strike)));
    strike_->setAlignment(Qt::AlignRight);
    active_->setChecked(edit.active);

    auto* kind = new QHBoxLayout;
    kind->addWidget(call_);
    kind->addWidget(put_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Option &symbol:"), symbol_);
    form->addRow(QStringLiteral("Expiry &month:"), month_);
    form->addRow(QStringLiteral("Expiry &year:"), year_);
    form->addRow(QStringLiteral("Kind:"), kind);
    form->addRow(QStringLiteral("S&trike price:"), strike_);
    form->addRow(QString(), active_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(*this));

    // Connected only after the controls are filled, or filling them would already rewrite the
    // stored symbol. The two radio buttons exclude each other, so toggled of call_ alone reports
    // both directions. The year has no connection because the symbol does not contain it.
    connect(call_, &QRadioButton::toggled, this, &EditOptionDlg::RebuildSymbol);
    connect(month_, &QComboBox::currentIndexChanged, this, &EditOptionDlg::RebuildSymbol);
    connect(strike_, &QLineEdit::textEdited, this, &EditOptionDlg::RebuildSymbol);
}

OptionEdit EditOptionDlg::Edit() const {
    // Trimmed and in capitals, so that "xyz" typed by hand still matches a base XYZ. A year that
    // does not parse becomes 0 and fails the year range.
    return {.symbol = shared::ToStdString(symbol_->text().trimmed().toUpper()),
            .month = month_->currentIndex() + 1,
            .year = platform::ParseNumber<int>(shared::ToStdString(year_->text())).value_or(0),
            .call = call_->isChecked(),
            .strike = NumberOf(*strike_),
            .active = active_->isChecked()};
}

// The current symbol goes in as well, because its strike letter is kept when the strike has no
// code of its own. Setting the text starts no loop, since no signal of symbol_ is connected.
void EditOptionDlg::RebuildSymbol() {
    const OptionEdit edit = Edit();
    symbol_->setText(ToQString(RebuiltSymbol(option_.base, edit.symbol, edit.month, edit.call, edit.strike)));
}

// Fields without a case of their own fall back to the symbol. The text is selected so that typing
// replaces the refused value.
void EditOptionDlg::Focus(Field field) {
    QWidget* target = symbol_;
    if (field == Field::Year) target = year_;
    if (field == Field::Strike) target = strike_;
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
}

void EditOptionDlg::accept() {
    const EditResult result = EditOption(option_, Edit());
    if (result.refusal) {
        Refuse(this, *result.refusal);
        // A named field means that the user can correct the entry, so the dialog stays open.
        // Field::None comes from a store that is busy or failed, which no entry can mend, so the
        // dialog closes as rejected and stored_ stays empty.
        if (result.refusal->field != Field::None) {
            Focus(result.refusal->field);
            return;
        }
        QDialog::reject();
        return;
    }
    // Set before QDialog::accept(), which announces the result, so that whoever reacts to it
    // already finds the option in Stored().
    stored_ = result.stored;
    QDialog::accept();
}

DeleteListDlg::DeleteListDlg(QWidget* parent, const QString& caption, const QString& label, const QString& list)
    : QDialog(parent), text_(new QPlainTextEdit(this)) {
    setWindowTitle(caption);
    text_->setPlainText(list);
    // Tab moves on to the buttons instead of putting a tab character into the list.
    text_->setTabChangesFocus(true);
    const QFontMetrics metrics(text_->font());
    text_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('X')) * kListColumns, metrics.height() * kListRows);
    auto* layout = new QVBoxLayout(this);
    auto* caption_label = new QLabel(label, this);
    caption_label->setBuddy(text_);
    layout->addWidget(caption_label);
    layout->addWidget(text_);
    layout->addWidget(OkCancel(*this));
}

// Two lines "A" and "B" come back as "A;B". Empty or malformed entries are left in, for the delete
// commands to deal with.
std::string DeleteListDlg::Text() const {
    // Lines may separate entries as well as ';'.
    return shared::ToStdString(text_->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(';')));
}

EditUnderlyingDlg::EditUnderlyingDlg(QWidget* parent, const std::string& ticker, const std::vector<std::string>& bases)
    : QDialog(parent), ticker_(ticker), base_(new QComboBox(this)), market_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Edit Underlying Symbols"));
    base_->setEditable(true);
    // The line edit exists only once the box is editable, so setEditable(true) has to come first.
    base_->lineEdit()->setMaxLength(kBaseLength);
    for (const std::string& base : bases) base_->addItem(ToQString(base));
    market_->setMaxLength(kMarketLength);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ticker:"), new QLabel(ToQString(ticker), this));
    form->addRow(QStringLiteral("Option &base:"), base_);
    form->addRow(QStringLiteral("&Market code:"), market_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(*this));
    connect(base_, &QComboBox::currentTextChanged, this, &EditUnderlyingDlg::ShowMarketOf);
    // Adding the first base has already made it current, so this call may change nothing and emit
    // no signal. The direct call below fills in the market in any case.
    if (base_->count() > 0) base_->setCurrentIndex(0);
    ShowMarketOf(base_->currentText());
}

// Runs for each letter typed as well as for a chosen base. A base that is not known leaves the
// market text and number_ as they were, so typing does not empty the field.
void EditUnderlyingDlg::ShowMarketOf(const QString& base) {
    const auto market = marketdb::GetOptionMarket(shared::ToStdString(base));
    if (!market) return;
    market_->setText(ToQString(market->market));
    number_ = market->number;
}

void EditUnderlyingDlg::accept() {
    // number_ has no control of its own and travels with the market that was last looked up. The
    // market goes in as typed, because StoreUnderlyingBase trims it.
    const auto refusal = StoreUnderlyingBase(ticker_, shared::ToStdString(base_->currentText().trimmed().toUpper()),
                                             shared::ToStdString(market_->text()), number_);
    if (refusal) {
        // Unlike in EditOptionDlg, a refusal of whatever kind leaves this dialog open.
        Refuse(this, *refusal);
        if (refusal->field == Field::Market)
            market_->setFocus();
        else
            base_->setFocus();
        return;
    }
    QDialog::accept();
}

RolloverDlg::RolloverDlg(QWidget* parent)
    : QDialog(parent),
      deleteExpired_(new QCheckBox(QStringLiteral("&Delete Expired Options"), this)),
      reload_(new QCheckBox(QStringLiteral("&Reload Options"), this)) {
    setWindowTitle(QStringLiteral("Rollover Options"));
    // Both boxes start ticked, so a plain OK asks for the deletion and the reload.
    deleteExpired_->setChecked(true);
    reload_->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(deleteExpired_);
    layout->addWidget(reload_);
    layout->addWidget(OkCancel(*this));
}

bool RolloverDlg::DeleteExpired() const {
    return deleteExpired_->isChecked();
}

bool RolloverDlg::ReloadOptions() const {
    return reload_->isChecked();
}

std::optional<std::string> ChooseOptionDataPath(QWidget* parent, const QString& current) {
    QFileDialog dialog(parent, QStringLiteral("Set Option Data Path"), current);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("optionDataPath"));
    // The selection is read only after an accepted dialog, and the test for an empty one guards
    // front() below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return shared::ToStdString(dialog.selectedFiles().front());
}

}  // namespace tickvane::options
