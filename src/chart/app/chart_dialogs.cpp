/*
 * Lets the user open a chart, overlay a ticker and adjust prices for a split or distribution, and
 * carries out the last of these. The dialogs only gather a choice for the caller to read; the two
 * for prices check the entries in accept and stay open on an error. SplitTicker picks between
 * those two by the ticker's class, discards the chart's reading of the prices, applies the
 * adjustment and posts a message that the data changed.
 */
#include "chart/app/chart_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/app/chart_program.h"
#include "chart/app/settings/palette_editor.h"
#include "marketdb/tickers/ticker.h"
#include "platform/messages.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::chart {
namespace {

constexpr int kMaxOverlayTicker = 8;
constexpr double kMaxSplitFactor = 100;
constexpr double kMaxDistribution = 500;

// Tells the user of the error and puts the focus in the field at fault. The accept methods return
// straight after it without reaching QDialog::accept, which is what keeps the dialog open.
void ShowEntryError(QWidget* dialog, std::string_view text, QWidget& field) {
    QApplication::beep();
    QMessageBox::critical(dialog, QStringLiteral("Error"), shared::ToQString(text));
    field.setFocus();
}

shared::CFmtNumberEdit* AmountEdit(double low, double high, QWidget* parent) {
    auto* edit = new shared::CFmtNumberEdit(parent);
    edit->SetFormat(marketdb::PriceFormat::FourDecimals);
    edit->SetRange(low, high);
    edit->SetValue(0);
    return edit;
}

// The Help button shows the program's help page, as its Help menu does.
void AddHelp(QDialogButtonBox& buttons, QWidget* dialog, const QString& text) {
    QPushButton* help = buttons.addButton(text, QDialogButtonBox::HelpRole);
    // A button in a dialog is otherwise auto-default, and Enter could then press Help.
    help->setAutoDefault(false);
    QObject::connect(help, &QPushButton::clicked, dialog, [dialog] { shared::ShowHelpPage(dialog, kProgramName); });
}

}  // namespace

// openAs_ and type_ hold the choice and the buttons only show it, so both are settled before
// UpdateButtons runs at the end. Without a quote service the type starts as historical, whatever
// was passed in.
CInputDialog::CInputDialog(QWidget* parent, const QString& history, int chartCount, OpenAs openAs,
                           std::optional<ChartType> activeKind, bool realtimeAvailable, ChartType type)
    : QDialog(parent),
      symbols_(new QComboBox(this)),
      newChart_(new QRadioButton(QStringLiteral("&New Chart"), this)),
      replace_(new QRadioButton(QStringLiteral("&Replace Current"), this)),
      historical_(new QRadioButton(QStringLiteral("&Historical"), this)),
      realtime_(new QRadioButton(QStringLiteral("Real-&time"), this)),
      openAs_(openAs),
      type_(realtimeAvailable ? type : ChartType::Historical),
      chartCount_(chartCount),
      activeKind_(activeKind),
      realtimeAvailable_(realtimeAvailable) {
    setWindowTitle(QStringLiteral("Chart Ticker"));
    shared::FitCaption(*this);
    symbols_->setEditable(true);
    symbols_->setInsertPolicy(QComboBox::NoInsert);
    symbols_->setCompleter(nullptr);  // a typed symbol stays as typed, not grown into a longer line of the history
    symbols_->setMinimumWidth(220);
    for (const QString& line : history.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) symbols_->addItem(line);
    // Adding items to an empty box selects the first, so the selection and the text are cleared
    // and the dialog opens with nothing entered.
    symbols_->setCurrentIndex(-1);
    symbols_->setEditText({});

    auto* openGroup = new QGroupBox(QStringLiteral("Open As"), this);
    auto* openLayout = new QVBoxLayout(openGroup);
    // Adding a button to this layout makes the group box its parent. Radio buttons exclude each
    // other within one parent, so the two pairs work apart; left under the dialog, all four would
    // form one group.
    openLayout->addWidget(newChart_);
    openLayout->addWidget(replace_);
    auto* typeGroup = new QGroupBox(QStringLiteral("Chart Type"), this);
    auto* typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(historical_);
    typeLayout->addWidget(realtime_);
    // Clicks only: the buttons' state also changes when the dialog sets it.
    connect(newChart_, &QRadioButton::clicked, this, [this] { ChooseOpenAs(OpenAs::NewChart); });
    connect(replace_, &QRadioButton::clicked, this, [this] { ChooseOpenAs(OpenAs::ReplaceCurrent); });
    connect(historical_, &QRadioButton::clicked, this, [this] { ChooseType(ChartType::Historical); });
    connect(realtime_, &QRadioButton::clicked, this, [this] { ChooseType(ChartType::Realtime); });

    auto* label = new QLabel(QStringLiteral("&Enter Symbol(s):"), this);
    label->setBuddy(symbols_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(symbols_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(openGroup);
    groups->addWidget(typeGroup);
    layout->addLayout(groups);
    QDialogButtonBox* buttons = shared::OkCancelButtons(*this);
    AddHelp(*buttons, this, QStringLiteral("&Help"));
    layout->addWidget(buttons);
    // Without a chart the choice stays as it was; there is nothing to replace, so the chart opens in a new window.
    if (activeKind_ && openAs_ == OpenAs::ReplaceCurrent) type_ = *activeKind_;
    UpdateButtons();
    symbols_->setFocus();
}

// A chart is replaced only by one of its own kind, so choosing Replace also takes the active
// chart's type. Choosing New Chart leaves the type alone, and UpdateButtons then no longer ties it
// to the active chart.
void CInputDialog::ChooseOpenAs(OpenAs openAs) {
    openAs_ = openAs;
    if (openAs == OpenAs::ReplaceCurrent && activeKind_) type_ = *activeKind_;
    UpdateButtons();
}

// With charts open, a type other than the active chart's means a new window; the comparison is
// also unequal when activeKind_ is empty. With no chart open, the choice of window is left as it
// was.
void CInputDialog::ChooseType(ChartType type) {
    type_ = type;
    if (chartCount_ > 0 && activeKind_ != type) openAs_ = OpenAs::NewChart;
    UpdateButtons();
}

void CInputDialog::UpdateButtons() {
    const bool charts = chartCount_ > 0;
    // Qt ignores the unchecking of the checked button in an exclusive pair; checking its partner
    // clears it. The two calls therefore work in either order, here and for the types below.
    newChart_->setChecked(openAs_ == OpenAs::NewChart);
    replace_->setChecked(openAs_ == OpenAs::ReplaceCurrent);
    newChart_->setEnabled(charts);
    // With a historical chart active, picking Real-time for a new chart disables Replace, and
    // picking Historical again brings it back.
    replace_->setEnabled(charts && activeKind_ == type_);
    historical_->setChecked(type_ == ChartType::Historical);
    realtime_->setChecked(type_ == ChartType::Realtime);
    // While replacing, the type that is not the active chart's stays disabled until New Chart is
    // chosen.
    const bool replacing = openAs_ == OpenAs::ReplaceCurrent && activeKind_;
    historical_->setEnabled(!replacing || *activeKind_ == ChartType::Historical);
    // Without a quote service every chart is historical.
    realtime_->setEnabled(realtimeAvailable_ && (!replacing || *activeKind_ == ChartType::Realtime));
}

CInputDialog::Choice CInputDialog::Result() const {
    return {symbols_->currentText().trimmed(), openAs_, type_};
}

// The starting ticker is cut to eight characters, the same length that typing is held to. The
// palette entries move into the editor, which holds them from then on.
COverlayDlg::COverlayDlg(QWidget* parent, std::vector<Entry> entries, const QString& ticker, OverlayScales scales)
    : QDialog(parent),
      ticker_(new QLineEdit(ticker.left(kMaxOverlayTicker), this)),
      both_(new QRadioButton(QStringLiteral("&Left and Right"), this)),
      right_(new QRadioButton(QStringLiteral("&Right side only"), this)) {
    setWindowTitle(QStringLiteral("Overlay Ticker"));
    shared::FitCaption(*this);
    ticker_->setMaxLength(kMaxOverlayTicker);
    auto* tickerGroup = new QGroupBox(QStringLiteral("&Ticker"), this);
    auto* tickerLayout = new QFormLayout(tickerGroup);
    tickerLayout->addRow(QStringLiteral("Symbol"), ticker_);
    auto* scaleGroup = new QGroupBox(QStringLiteral("Vertical Scales"), this);
    auto* scaleLayout = new QVBoxLayout(scaleGroup);
    scaleLayout->addWidget(both_);
    scaleLayout->addWidget(right_);
    (scales == OverlayScales::Shared ? right_ : both_)->setChecked(true);

    auto* colorGroup = new QGroupBox(QStringLiteral("&Colors"), this);
    auto* colorLayout = new QHBoxLayout(colorGroup);
    // No defaults here, so the black-and-white item is never asked for.
    editor_ = new PaletteEditor(std::move(entries), 0, false, colorGroup);
    colorLayout->addWidget(editor_);

    auto* buttons = shared::OkCancelButtons(*this);
    QPushButton* remove = buttons->addButton(QStringLiteral("Remove &Overlay"), QDialogButtonBox::ActionRole);
    // Set once from the starting text: Remove is offered only when the dialog opens with a ticker,
    // and typing a symbol later does not enable it.
    remove->setEnabled(!ticker_->text().isEmpty());
    connect(remove, &QPushButton::clicked, this, [this] {
        // Removal is an accepted dialog with an empty ticker, so the text is cleared before
        // accept.
        ticker_->clear();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tickerGroup);
    layout->addWidget(scaleGroup);
    layout->addWidget(colorGroup);
    layout->addWidget(buttons);
}

const std::vector<COverlayDlg::Entry>& COverlayDlg::Entries() const {
    return editor_->Entries();
}

OverlayScales COverlayDlg::Scales() const {
    return right_->isChecked() ? OverlayScales::Shared : OverlayScales::Separate;
}

CSplitInfoDlg::CSplitInfoDlg(QWidget* parent, const QString& symbol, BusinessDay day, BusinessDay today)
    : QDialog(parent),
      today_(today),
      date_(new shared::CFmtDateEdit(this)),
      split_(new QRadioButton(QStringLiteral("Split "), this)),
      distribution_(new QRadioButton(QStringLiteral("Distribution"), this)),
      factor_(AmountEdit(0, kMaxSplitFactor, this)),
      amount_(AmountEdit(-kMaxDistribution, kMaxDistribution, this)),
      recompute_(new QCheckBox(QStringLiteral("Recompute Appropriate Groups/Sectors."), this)) {
    setWindowTitle(QStringLiteral("Split Ticker"));
    shared::FitCaption(*this);
    date_->SetDate(day);
    recompute_->setChecked(true);
    split_->setChecked(true);
    // setChecked does not emit clicked, so ChooseKind has not run and the amount field is disabled
    // by hand to match Split.
    amount_->setEnabled(false);
    connect(split_, &QRadioButton::clicked, this, [this] { ChooseKind(true); });
    connect(distribution_, &QRadioButton::clicked, this, [this] { ChooseKind(false); });
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Symbol:"), this), 0, 0);
    form->addWidget(new QLabel(symbol, this), 0, 1);
    auto* dateLabel = new QLabel(QStringLiteral("&Date:"), this);
    dateLabel->setBuddy(date_);
    form->addWidget(dateLabel, 1, 0);
    form->addWidget(date_, 1, 1);
    form->addWidget(split_, 2, 0);
    form->addWidget(new QLabel(QStringLiteral("Factor"), this), 2, 1);
    form->addWidget(factor_, 2, 2);
    form->addWidget(distribution_, 3, 0);
    form->addWidget(new QLabel(QStringLiteral("Factor"), this), 3, 1);
    form->addWidget(amount_, 3, 2);
    QDialogButtonBox* buttons = shared::OkCancelButtons(*this);
    AddHelp(*buttons, this, QStringLiteral("Help"));
    // Enter does not confirm: a split rewrites years of prices.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setAutoDefault(false);
    ok->setDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(recompute_);
    layout->addWidget(buttons);
    // With no default button set, a dialog gives that role to an auto-default one, so Cancel must
    // lose the property as well as OK.
    for (QPushButton* button : buttons->findChildren<QPushButton*>()) button->setAutoDefault(false);
}

// An Enter that a field does not use itself comes here and stops; the base class would look for a
// default button to press. Other keys go on, so Escape still cancels.
void CSplitInfoDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// The disabled field keeps its number, but accept stores the value from the field of the chosen
// kind.
void CSplitInfoDlg::ChooseKind(bool split) {
    factor_->setEnabled(split);
    amount_->setEnabled(!split);
}

// Checks first and fills result_ last, so result_ changes only when the dialog is accepted. A
// wrong factor leaves the date as typed; any other error is taken as one of the date, which is set
// back to today. With Split chosen, a factor of 2 and an amount of 0.5 left in the other field,
// the value stored is 2.
void CSplitInfoDlg::accept() {
    const bool split = split_->isChecked();
    const double factor = factor_->GetValue();
    const double amount = amount_->GetValue();
    const BusinessDay day = date_->GetDate();
    const auto error = SplitEntryError(split, factor, day, today_);
    if (error == kSplitFactorError) return ShowEntryError(this, *error, *factor_);
    if (error) {
        date_->SetDate(today_);
        return ShowEntryError(this, *error, *date_);
    }
    result_ = {.kind = split ? AdjustmentKind::Split : AdjustmentKind::Distribution,
               .day = day,
               .value = split ? factor : amount,
               .recompute = recompute_->isChecked()};
    QDialog::accept();
}

CDistbnDlg::CDistbnDlg(QWidget* parent, const QString& symbol, BusinessDay day, BusinessDay first, BusinessDay last,
                       BusinessDay today)
    : QDialog(parent),
      first_(first),
      last_(last),
      today_(today),
      date_(new shared::CFmtDateEdit(this)),
      amount_(AmountEdit(-kMaxDistribution, kMaxDistribution, this)),
      recompute_(new QCheckBox(QStringLiteral("&Recompute Appropriate Groups/Sectors."), this)) {
    setWindowTitle(QStringLiteral("Mutual Fund Distribution"));
    shared::FitCaption(*this);
    date_->SetDate(day);
    recompute_->setChecked(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Symbol:"), new QLabel(symbol, this));
    form->addRow(QStringLiteral("&Date:"), date_);
    form->addRow(QStringLiteral("Di&stribution:"), amount_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(recompute_);
    QDialogButtonBox* buttons = shared::OkCancelButtons(*this);
    AddHelp(*buttons, this, QStringLiteral("&Help"));
    layout->addWidget(buttons);
}

// A future date is set back to today; any other error points at the amount. An accepted day is
// then moved into the fund's data: with data for days 100 to 200, day 50 becomes 100 and day 210
// becomes 200. std::clamp needs a low end that is not above its high end, so the high end is
// raised to first_ when last_ is earlier.
void CDistbnDlg::accept() {
    const BusinessDay typed = date_->GetDate();
    const double amount = amount_->GetValue();
    if (const auto error = DistributionEntryError(amount, typed, today_)) {
        if (error == kFutureDateError) {
            date_->SetDate(today_);
            return ShowEntryError(this, *error, *date_);
        }
        return ShowEntryError(this, *error, *amount_);
    }
    // The day is held to the fund's data; the amount stays as typed.
    result_ = {.kind = AdjustmentKind::FundDistribution,
               .day = std::clamp(typed, first_, std::max(first_, last_)),
               .value = amount,
               .recompute = recompute_->isChecked()};
    QDialog::accept();
}

bool CanSplit(const ChartDocument& document) {
    using marketdb::ClassType;
    const marketdb::Ticker* ticker = document.ShownTicker();
    if (ticker == nullptr || !document.HasData()) return false;
    const ClassType type = ticker->GetClass();
    return type == ClassType::Stock || type == ClassType::Index || type == ClassType::MutualFund;
}

// Returns true only when the prices were changed; a ticker that does not qualify, a cancelled
// dialog and a failed change all give false.
bool SplitTicker(QWidget* parent, ChartDocument& document) {
    if (!CanSplit(document)) return false;
    const marketdb::Ticker* ticker = document.ShownTicker();
    using marketdb::ClassType;
    const ClassType type = ticker->GetClass();
    // A copy, so the name does not depend on the ticker while its prices are discarded and
    // rewritten.
    const std::string shown = ticker->GetSymbol();
    const QString symbol = shared::ToQString(shown);
    const BusinessDay day = document.HasData() ? document.Chart().CursorBar() : marketdb::kNoDate;
    const BusinessDay today = marketdb::GetDosDate();
    std::optional<PriceAdjustment> entry;
    if (type == ClassType::MutualFund) {
        CDistbnDlg dialog(parent, symbol, day, ticker->GetFirstDate(), ticker->GetLastDate(), today);
        if (dialog.exec() == QDialog::Accepted) entry = dialog.Result();
    } else {
        CSplitInfoDlg dialog(parent, symbol, day, today);
        if (dialog.exec() == QDialog::Accepted) entry = dialog.Result();
    }
    if (!entry) return false;
    AdjustmentOutcome outcome;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The chart's own reading of the file goes first, so that the rewritten file is read anew.
        document.MainTicker()->Prices().Discard();
        outcome = ApplyPriceAdjustment(shown, *entry);
        QApplication::restoreOverrideCursor();
    }
    // The symbol goes with the message unless groups were recomputed too, when the text is empty.
    // The message is posted after a failed change as well; the chart's reading has been discarded
    // in both cases.
    platform::PostQORMessage(platform::QORMSG_DATACHANGED, outcome.groupsRecomputed ? std::string() : shown);
    if (!outcome.applied)
        QMessageBox::warning(parent, symbol, QStringLiteral("The prices of %1 could not be changed.").arg(symbol));
    return outcome.applied;
}

}  // namespace tickvane::chart
