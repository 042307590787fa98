/*
 * Guides the user from a menu of example strategies to a filled-in RunSetup. The menus are built
 * by Chain, whose buttons open the next dialog; the last one is CStrategyDlg, which asks for a
 * list or symbol, checks it and writes the set-up. One RunSetup record is passed by reference
 * through the whole chain. Accepting the last dialog accepts each menu behind it, while cancelling
 * returns to the menu before.
 */
#include "correlation/app/strategy_dlgs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "correlation/app/boxes.h"
#include "correlation/app/parameters_dlg.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::correlation {
namespace {

using shared::ToQString;
using shared::ToStdString;

constexpr int kSymbolLength = 8;

// A label that hands its mnemonic, where it has one, to the field it names.
QLabel* Label(std::string_view text, QWidget* field) {
    auto* label = new QLabel(ToQString(text));
    label->setBuddy(field);
    return label;
}

// The function runs the next dialog on the record and returns true only if that dialog was
// accepted.
struct Step {
    const char* caption;
    std::function<bool(RunSetup&, QWidget*)> open;
};

// A dialog that cannot open has already given its message in the constructor, and exec is skipped.
// The result is false then, as after Cancel, so the calling menu stays up.
bool OpenFinal(Strategy strategy, RunSetup& setup, QWidget* parent) {
    CStrategyDlg dialog(strategy, setup, parent);
    return dialog.CanOpen() && dialog.exec() == QDialog::Accepted;
}

// A dialog of buttons, each opening the next dialog of the chain.
void Chain(QDialog& dialog, RunSetup& setup, const QString& explanation, const std::vector<Step>& steps) {
    shared::FitCaption(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(explanation);
    text->setWordWrap(true);
    layout->addWidget(text);
    for (const Step& step : steps) {
        auto* button = new QPushButton(QString::fromLatin1(step.caption));
        // The function is copied because the steps are gone by the time a click comes; dialog and
        // setup are held by reference, so the record must outlive the dialog. A false result
        // leaves this menu open for another choice.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &setup, open = step.open] {
            if (open(setup, &dialog)) dialog.accept();
        });
        layout->addWidget(button);
    }
    auto* cancel = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QObject::connect(cancel, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(cancel);
}

}  // namespace

CStrategiesDlg::CStrategiesDlg(RunSetup& setup, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pairloom Example Strategies"));
    Chain(*this, setup,
          QStringLiteral("Ready-made correlations: keep the group and sector lists true to the market, or build a "
                         "group of stocks that moves like an index or a fund."),
          {{"&Group/Sector Strategies",
            [](RunSetup& s, QWidget* p) { return CGroupSectorStrategiesDlg(s, p).exec() == QDialog::Accepted; }},
           {"&Surrogate Strategies",
            [](RunSetup& s, QWidget* p) { return CSurrogateStrategiesDlg(s, p).exec() == QDialog::Accepted; }}});
}

CGroupSectorStrategiesDlg::CGroupSectorStrategiesDlg(RunSetup& setup, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Group/Sector Strategies"));
    Chain(
        *this, setup,
        QStringLiteral("Check that the members of your groups and sectors move with them, or find where a ticker "
                       "or a group belongs."),
        {{"Check &Stocks", [](RunSetup& s, QWidget* p) { return OpenFinal(Strategy::CheckStocks, s, p); }},
         {"Check &Groups", [](RunSetup& s, QWidget* p) { return OpenFinal(Strategy::CheckGroups, s, p); }},
         {"&Find Appropriate Group", [](RunSetup& s, QWidget* p) { return OpenFinal(Strategy::FindGroup, s, p); }},
         {"Find &Appropriate Sector", [](RunSetup& s, QWidget* p) { return OpenFinal(Strategy::FindSector, s, p); }}});
}

CSurrogateStrategiesDlg::CSurrogateStrategiesDlg(RunSetup& setup, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Surrogate Group Strategies"));
    Chain(*this, setup,
          QStringLiteral("Find the stocks that move most like an index or a mutual fund; together they can stand in "
                         "for it."),
          {{"&Index Surrogate Group...",
            [](RunSetup& s, QWidget* p) { return OpenFinal(Strategy::IndexSurrogate, s, p); }},
           {"&Mutual Fund Surrogate Group...",
            [](RunSetup& s, QWidget* p) { return OpenFinal(Strategy::FundSurrogate, s, p); }}});
}

CStrategyDlg::CStrategyDlg(Strategy strategy, RunSetup& setup, QWidget* parent)
    : QDialog(parent), strategy_(strategy), setup_(setup) {
    // The form decides which fields exist: a box of choices alone, or a list and a symbol, offered
    // either as alternatives with radio buttons or together. Checked later tells the forms apart
    // by which pointers are null.
    const StrategyForm& form = FormOf(strategy);
    setWindowTitle(ToQString(form.caption));
    shared::FitCaption(*this);
    auto* fields = new QGridLayout;
    if (form.input == StrategyInputKind::Choice) {
        choices_ = new QComboBox;
        for (const std::string& symbol : SurrogateChoices(strategy)) choices_->addItem(ToQString(symbol));
        fields->addWidget(Label(form.symbolLabel, choices_), 0, 0);
        fields->addWidget(choices_, 0, 1);
        if (choices_->count() == 0) canOpen_ = false;
    } else {
        lists_ = new QComboBox;
        for (const std::string& name : GroupSectorLists()) lists_->addItem(ToQString(name));
        // Both forms with a list need at least one to choose from, even where a symbol could be
        // given instead.
        if (lists_->count() == 0) canOpen_ = false;
        symbol_ = new QLineEdit;
        symbol_->setMaxLength(kSymbolLength);
        if (form.input == StrategyInputKind::ListOrSymbol) {
            byList_ = new QRadioButton(QStringLiteral("&List:"));
            bySymbol_ = new QRadioButton(ToQString(form.symbolLabel));
            byList_->setChecked(true);
            fields->addWidget(byList_, 0, 0);
            fields->addWidget(lists_, 0, 1);
            fields->addWidget(bySymbol_, 1, 0);
            fields->addWidget(symbol_, 1, 1);
            // Entering a field by mouse or Tab checks its option, so typing a symbol does not
            // leave the list option on.
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                if (now == lists_) byList_->setChecked(true);
                if (now == symbol_) bySymbol_->setChecked(true);
            });
        } else {
            fields->addWidget(Label(form.symbolLabel, symbol_), 0, 0);
            fields->addWidget(symbol_, 0, 1);
            fields->addWidget(Label("&Group/sector list:", lists_), 1, 0);
            fields->addWidget(lists_, 1, 1);
        }
    }
    // The message goes to the parent, as this dialog is not on screen. Returning here leaves it
    // without buttons, so callers must ask CanOpen before exec.
    if (!canOpen_) {
        ErrorBox(parent, form.nothingToChoose);
        return;
    }
    auto* buttons = shared::OkCancelButtons(*this);
    // A button with ActionRole neither accepts nor rejects by itself; OpenParameters decides
    // whether the dialog closes.
    QPushButton* parameters = buttons->addButton(QStringLiteral("&Pairloom"), QDialogButtonBox::ActionRole);
    parameters->setToolTip(QStringLiteral("Adjust the prepared set-up in the Parameters dialog before running"));
    connect(parameters, &QPushButton::clicked, this, &CStrategyDlg::OpenParameters);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    if (symbol_ != nullptr && form.input == StrategyInputKind::SymbolAndList) symbol_->setFocus();
    if (lists_ != nullptr && form.input == StrategyInputKind::ListOrSymbol) lists_->setFocus();
}

// Gathers the input from the fields that exist and has it checked. After a refusal ApplyStrategy
// is not reached; only input that passes is written into setup_.
bool CStrategyDlg::Checked() {
    StrategyInput input;
    // Without radio buttons useList is true, and list and symbol are both filled in where both
    // fields exist.
    input.useList = byList_ == nullptr || byList_->isChecked();
    if (lists_ != nullptr) input.list = ToStdString(lists_->currentText());
    // Typed text such as " abc " becomes "ABC"; an entry of choices_ is taken as it stands.
    if (symbol_ != nullptr) input.symbol = ToStdString(symbol_->text().trimmed().toUpper());
    if (choices_ != nullptr) input.symbol = ToStdString(choices_->currentText());
    if (const auto refusal = CheckStrategy(strategy_, input)) {
        ErrorBox(this, refusal->message);
        if (symbol_ != nullptr) symbol_->setFocus();
        return false;
    }
    ApplyStrategy(strategy_, input, setup_);
    return true;
}

void CStrategyDlg::accept() {
    if (Checked()) QDialog::accept();
}

void CStrategyDlg::OpenParameters() {
    if (!Checked()) return;
    // With false the dialog shows the record as just prepared; loading the settings would replace
    // it by the defaults and the saved values.
    CParametersDlg parameters(setup_, false, this);
    // QDialog::accept is called directly, since this class's own accept would run Checked again
    // and apply the strategy over what the user changed in Parameters. Cancelling there keeps this
    // dialog open.
    if (parameters.CanOpen() && parameters.exec() == QDialog::Accepted) QDialog::accept();
}

}  // namespace tickvane::correlation
