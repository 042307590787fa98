/*
 * Lets the user choose two sources of tickers, a period and an optional market index for a
 * correlation run. Values travel through a ParameterChoice: the constructor turns the setup into
 * one and ShowChoice puts it into the controls, then accept reads the controls back, has the
 * choice checked and turns it into a setup again. Both sources use the same panel code, with a_
 * and b_ holding their controls. The constructor can give up when there is no index, so callers
 * must ask CanOpen before they show the dialog.
 */
#include "correlation/app/parameters_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "correlation/app/boxes.h"
#include "correlation/engine/sources.h"
#include "marketdb/tasks/master_symbols.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::correlation {
namespace {

namespace bits = marketdb::type_bits;
using marketdb::TaskKind;
using shared::ToQString;
using shared::ToStdString;

// One check box for a symbol type: its caption, its bit in a source's type mask and whether it is
// a composite.
struct TypeBox {
    const char* caption;
    std::uint32_t bit;
    bool group;
};

// In the dialog's order: the six plain classes, then the four composites.
constexpr std::array<TypeBox, 10> kTypes{{
    {"Stocks", bits::kStocks, false},
    {"Warrants", bits::kWarrants, false},
    {"Futures", bits::kFutures, false},
    {"Mutual Funds", bits::kMutualFunds, false},
    {"Indexes", bits::kIndexes, false},
    {"Markets", bits::kMarkets, false},
    {"Groups", bits::kGroups, true},
    {"Sectors", bits::kSectors, true},
    {"Portfolio Groups", bits::kPortfolioGroups, true},
    {"Mutual Fund Groups", bits::kMutualFundGroups, true},
}};

constexpr std::string_view kNoIndices =
    "Error - There are no indices in your Master Ticker List! You will be unable to perform this strategy.";
// Limits the typed ticker text, counted in characters with the separators included.
constexpr int kLongestTickerText = 900;

}  // namespace

CParametersDlg::CParametersDlg(RunSetup& setup, bool loadSettings, QWidget* parent) : QDialog(parent), setup_(setup) {
    setWindowTitle(QStringLiteral("Pairloom  Parameters"));
    // Without loadSettings the caller's setup is shown as it stands, so the caller must have
    // filled it.
    if (loadSettings) LoadSetup();
    auto* sources = new QHBoxLayout;
    sources->addWidget(MakeSource(a_, QStringLiteral("Source A")));
    sources->addWidget(MakeSource(b_, QStringLiteral("Source B")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sources);
    layout->addWidget(MakePeriod());
    layout->addWidget(shared::OkCancelButtons(*this));

    for (const std::string& symbol : marketdb::LoadSymbolsForDialog(marketdb::ClassType::Index)) {
        index_->addItem(ToQString(symbol));
    }
    // With no index in the master table the dialog is refused before its controls are filled or
    // connected. The message goes to the parent, since the dialog itself never opens.
    if (index_->count() == 0) {
        canOpen_ = false;
        ErrorBox(parent, kNoIndices);
        return;
    }
    ShowChoice(ChoiceFromSetup(setup_));
    // These connections come after ShowChoice, which therefore sets the dependent states itself.
    connect(removeIndex_, &QCheckBox::toggled, index_, &QWidget::setEnabled);
    connect(components_, &QCheckBox::toggled, this, &CParametersDlg::LimitToComponents);
}

// Both sources begin as the whole master list, which is the starting point when there are no saved
// settings to load; the parameters then take their defaults.
void CParametersDlg::LoadSetup() {
    marketdb::InitialzeTaskStructure(setup_.sourceA);
    marketdb::InitialzeTaskStructure(setup_.sourceB);
    setup_.sourceA.kind = TaskKind::Master;
    setup_.sourceB.kind = TaskKind::Master;
    if (!LoadSettings(setup_)) DefaultParams(setup_.params);
}

QGroupBox* CParametersDlg::MakePeriod() {
    components_ = new QCheckBox(QStringLiteral("&Limit Source B to components of Source A"));
    weekly_ = new QCheckBox(QStringLiteral("Use &weekly data"));
    first_ = new shared::CFmtDateEdit;
    last_ = new shared::CFmtDateEdit;
    removeIndex_ = new QCheckBox(QStringLiteral("&Remove Market Index influence"));
    index_ = new QComboBox;
    // The index can be typed as well as picked, which is why accept reads the text and not the
    // position in the list.
    index_->setEditable(true);
    index_->setMinimumContentsLength(10);
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("&First date:"), first_);
    dates->addRow(QStringLiteral("L&ast date:"), last_);
    auto* index = new QHBoxLayout;
    index->addWidget(removeIndex_);
    index->addWidget(index_);
    index->addStretch();
    auto* period = new QGroupBox(QStringLiteral("Period"));
    auto* periodLayout = new QVBoxLayout(period);
    periodLayout->addWidget(components_);
    periodLayout->addWidget(weekly_);
    periodLayout->addLayout(dates);
    periodLayout->addLayout(index);
    return period;
}

void CParametersDlg::ShowChoice(const ParameterChoice& choice) {
    Show(a_, choice.sourceA);
    Show(b_, choice.sourceB);
    components_->setChecked(choice.components);
    weekly_->setChecked(choice.weekly);
    first_->SetDate(choice.firstDate);
    last_->SetDate(choice.lastDate);
    removeIndex_->setChecked(choice.removeIndex);
    index_->setCurrentText(ToQString(choice.index));
    // The check boxes may already have had these values, and then no toggled signal would come, so
    // the index field and the source A types are set directly.
    index_->setEnabled(choice.removeIndex);
    LimitToComponents(choice.components);
}

// Builds one source's controls and stores them in panel. The layout makes the three radio buttons
// children of the same box, so they exclude each other within a source while sources A and B stay
// independent.
QGroupBox* CParametersDlg::MakeSource(SourcePanel& panel, const QString& title) {
    auto* box = new QGroupBox(title);
    panel.master = new QRadioButton(QStringLiteral("&Master Ticker List"));
    panel.list = new QRadioButton(QStringLiteral("L&ist:"));
    panel.ticker = new QRadioButton(QStringLiteral("&Ticker:"));
    panel.lists = new QComboBox;
    panel.tickers = new QLineEdit;
    panel.tickers->setMaxLength(kLongestTickerText);
    panel.tickers->setPlaceholderText(QStringLiteral("Symbols separated by ;"));
    panel.types = new QGroupBox(QStringLiteral("Symbol types"));
    auto* types = new QGridLayout(panel.types);
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        panel.typeBoxes[i] = new QCheckBox(QString::fromLatin1(kTypes[i].caption));
        // The remainder puts the six plain types in rows 0 to 5 of the left column and starts the
        // composites again at row 0 on the right: Groups, at index 6, lands in row 0 and Mutual
        // Fund Groups, at index 9, in row 3.
        types->addWidget(panel.typeBoxes[i], static_cast<int>(i % 6), kTypes[i].group ? 1 : 0);
    }
    auto* grid = new QGridLayout(box);
    grid->addWidget(panel.master, 0, 0, 1, 2);
    grid->addWidget(panel.list, 1, 0);
    grid->addWidget(panel.lists, 1, 1);
    grid->addWidget(panel.ticker, 2, 0);
    grid->addWidget(panel.tickers, 2, 1);
    grid->addWidget(panel.types, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    FillLists(*panel.lists);
    panel.lists->installEventFilter(this);
    panel.tickers->installEventFilter(this);
    for (QRadioButton* choice : {panel.master, panel.list, panel.ticker}) {
        // The lambda keeps a reference to panel, so panel must be a member such as a_ or b_ that
        // lives as long as the dialog.
        connect(choice, &QRadioButton::toggled, this, [this, &panel] { UpdateSource(panel); });
    }
    return box;
}

// Clearing the box loses its choice, so the name is kept and chosen again. If that list no longer
// exists, setCurrentText finds no match and the first name stays chosen.
void CParametersDlg::FillLists(QComboBox& box) {
    const QString current = box.currentText();
    box.clear();
    for (const std::string& name : ListNamesInOrder()) box.addItem(ToQString(name));
    if (!current.isEmpty()) box.setCurrentText(current);
}

bool CParametersDlg::eventFilter(QObject* watched, QEvent* event) {
    // Entering the list box or the ticker field chooses the radio button beside it, so the user
    // need not click both.
    if (event->type() == QEvent::FocusIn) {
        for (SourcePanel* panel : {&a_, &b_}) {
            if (watched == panel->lists) panel->list->setChecked(true);
            if (watched == panel->tickers) panel->ticker->setChecked(true);
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The lists are read again whenever a box drops down, so that a list made meanwhile is offered.
        for (SourcePanel* panel : {&a_, &b_}) {
            if (watched == panel->lists) FillLists(*panel->lists);
        }
    }
    // The event is passed on, so the controls still get their focus and their clicks.
    return QDialog::eventFilter(watched, event);
}

// A kind other than Tickers or Lists shows as the master list. For Tickers the type boxes are
// cleared, because types do not apply to symbols named one by one.
void CParametersDlg::Show(SourcePanel& panel, const SourceChoice& choice) {
    QRadioButton* chosen = choice.kind == TaskKind::Tickers ? panel.ticker
                           : choice.kind == TaskKind::Lists ? panel.list
                                                            : panel.master;
    chosen->setChecked(true);
    if (choice.kind == TaskKind::Tickers) panel.tickers->setText(ToQString(choice.tickers));
    if (choice.kind == TaskKind::Lists) panel.lists->setCurrentText(ToQString(choice.list));
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        panel.typeBoxes[i]->setChecked(choice.kind != TaskKind::Tickers && (choice.typeMask & kTypes[i].bit) != 0);
    }
    // Checking a button that is already checked sends no signal, so the types' visibility is set
    // here as well.
    UpdateSource(panel);
}

// Reads the list name, the tickers and the types whichever button is checked; kind says which
// source was chosen.
SourceChoice CParametersDlg::Read(const SourcePanel& panel) const {
    SourceChoice choice;
    choice.kind = panel.ticker->isChecked() ? TaskKind::Tickers
                  : panel.list->isChecked() ? TaskKind::Lists
                                            : TaskKind::Master;
    choice.list = ToStdString(panel.lists->currentText().trimmed());
    choice.tickers = ToStdString(panel.tickers->text());
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (panel.typeBoxes[i]->isChecked()) choice.typeMask |= kTypes[i].bit;
    }
    return choice;
}

void CParametersDlg::UpdateSource(SourcePanel& panel) {
    panel.types->setVisible(!panel.ticker->isChecked());
}

// While source B is limited to components, source A can only be composites, so its six plain types
// are cleared and disabled. Turning the limit off enables them again but does not bring back their
// earlier checks.
void CParametersDlg::LimitToComponents(bool on) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (kTypes[i].group) continue;
        a_.typeBoxes[i]->setEnabled(!on);
        if (on) a_.typeBoxes[i]->setChecked(false);
    }
}

// Finds the control that gets the focus for a refused field. The numbers are positions in kTypes:
// 6 is Groups, the first composite, which stays enabled when LimitToComponents disables the plain
// types, and 0 is Stocks. A change to the order of kTypes must be followed here.
QWidget* CParametersDlg::FieldWidget(ParameterField field) {
    switch (field) {
        case ParameterField::FirstDate:
            return first_;
        case ParameterField::Index:
            return index_;
        case ParameterField::SourceAGroupTypes:
            return a_.typeBoxes[6];
        case ParameterField::SourceATypes:
            return a_.typeBoxes[0];
        case ParameterField::SourceAList:
            return a_.lists;
        case ParameterField::SourceATickers:
            return a_.tickers;
        case ParameterField::SourceBTypes:
            return b_.typeBoxes[0];
        case ParameterField::SourceBList:
            return b_.lists;
        case ParameterField::SourceBTickers:
            return b_.tickers;
    }
    return first_;
}

void CParametersDlg::accept() {
    ParameterChoice choice;
    choice.sourceA = Read(a_);
    choice.sourceB = Read(b_);
    choice.components = components_->isChecked();
    choice.weekly = weekly_->isChecked();
    choice.firstDate = first_->GetDate();
    choice.lastDate = last_->GetDate();
    choice.removeIndex = removeIndex_->isChecked();
    choice.index = ToStdString(index_->currentText().trimmed());
    // A refused choice leaves setup_ untouched and the dialog open, with the focus on the field to
    // correct.
    if (const auto refusal = CheckParameters(choice)) {
        ErrorBox(this, refusal->message);
        FieldWidget(refusal->focus)->setFocus();
        return;
    }
    // The previous parameters go in along with the choice, so this must run before anything else
    // replaces setup_.
    setup_ = SetupFromChoice(choice, setup_.params);
    // Settings that cannot be saved do not stop the dialog from being accepted; the run can still
    // use the setup.
    if (!SaveSettings(setup_)) ErrorBox(this, "Error - Unable to save the settings in PAIRLOOM.INI.");
    QDialog::accept();
}

}  // namespace tickvane::correlation
