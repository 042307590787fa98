/*
 * Builds the print dialog from the program's settings and writes the user's choices back into
 * them. The constructor creates all the groups first, then shows the page range of the current
 * indicator source and holds back the other's; a click on the other source swaps the two.
 * ReadChoices copies the controls into the settings when the source changes, before a save and
 * when Print is pressed. A print job that PrintRefusal turns down leaves the dialog open.
 */
#include "chart/app/print/print_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "shared/controls/caption_width.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/help_menu.h"

namespace tickvane::chart {

using shared::ToQString;
namespace {

constexpr std::string_view kHelpPage = "plotwise";
constexpr int kMaxListText = 17;
constexpr int kMaxCopies = 99;

// The ranges start at page 1, so a count of 0 still has to give the valid range 1 to 1.
int LastPage(int pages) {
    return std::max(pages, 1);
}

}  // namespace

// hooks_ is set before the body runs because the Build methods read the printer, the lists and
// chooseLibrary from it. ShowRange needs from_ and to_, and UpdatePages needs source_, so both
// calls come after the groups are built.
CQORPrintDlg::CQORPrintDlg(QWidget* parent, ChartSettings& settings, bool listOnly, Pages pages, Hooks hooks)
    : QDialog(parent), settings_(settings), listOnly_(listOnly), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Print"));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    auto* printer = new QHBoxLayout;
    printer->addWidget(new QLabel(QStringLiteral("Printer:"), this));
    auto* name = new QLabel(ToQString(hooks_.printer), this);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    printer->addWidget(name, 1);
    layout->addLayout(printer);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildRange());
    left->addWidget(BuildIndicators());
    left->addStretch();
    middle->addLayout(left);
    middle->addWidget(BuildSource());
    layout->addLayout(middle);
    layout->addLayout(BuildCopies());
    layout->addWidget(BuildButtons());
    const bool library = IndicatorSourceOf(settings_) == IndicatorSource::Library;
    const int shown = LastPage(library ? pages.library : pages.chart);
    const int other = LastPage(library ? pages.chart : pages.library);
    // With 3 chart pages, 5 library pages and the chart as source, the boxes show 1 to 3 and
    // heldBack_ keeps 1 to 5.
    ShowRange({.max = shown, .to = shown});
    heldBack_ = {.max = other, .to = other};
    UpdatePages();
}

QLayout* CQORPrintDlg::BuildCopies() {
    auto* copies = new QHBoxLayout;
    copies_ = new QSpinBox(this);
    // A new spin box holds 0; the range lifts that to 1, so one copy is the default.
    copies_->setRange(1, kMaxCopies);
    copies_->setAlignment(Qt::AlignRight);
    auto* copiesLabel = new QLabel(QStringLiteral("&Copies:"), this);
    copiesLabel->setBuddy(copies_);
    copies->addWidget(copiesLabel);
    copies->addWidget(copies_);
    copies->addStretch();
    return copies;
}

QDialogButtonBox* CQORPrintDlg::BuildButtons() {
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
    print->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Buttons with the action role emit neither accepted nor rejected, so Setup and Save Settings
    // leave the dialog open and need their own connections.
    QPushButton* setup = buttons->addButton(QStringLiteral("&Setup..."), QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(QStringLiteral("Save Settings"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    // Where the style gives Cancel and Help their icons, the buttons of our own get the style's icons too.
    if (style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this) != 0) {
        print->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
        setup->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView, nullptr, this));
        save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton, nullptr, this));
    }
    // accept is virtual, so this reaches the override below with its check of the choices.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { shared::ShowHelpPage(this, kHelpPage); });
    connect(setup, &QPushButton::clicked, this, [this] {
        if (hooks_.setup) hooks_.setup();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // The save hook takes no arguments, so the current choices have to be in the settings
        // before it runs.
        ReadChoices();
        if (hooks_.saveSettings && !hooks_.saveSettings())
            QMessageBox::warning(this, windowTitle(), QStringLiteral("The print settings could not be saved."));
    });
    return buttons;
}

QWidget* CQORPrintDlg::BuildRange() {
    auto* box = new QGroupBox(QStringLiteral("Print Range"), this);
    auto* grid = new QGridLayout(box);
    all_ = new QRadioButton(QStringLiteral("&All"), box);
    someRange_ = new QRadioButton(QStringLiteral("&Pages"), box);
    from_ = new QSpinBox(box);
    to_ = new QSpinBox(box);
    for (QSpinBox* edit : {from_, to_}) edit->setAlignment(Qt::AlignRight);
    fromLabel_ = new QLabel(QStringLiteral("&From:"), box);
    toLabel_ = new QLabel(QStringLiteral("&To:"), box);
    fromLabel_->setBuddy(from_);
    toLabel_->setBuddy(to_);
    all_->setChecked(true);
    grid->addWidget(all_, 0, 0, 1, 5);
    grid->addWidget(someRange_, 1, 0);
    grid->addWidget(fromLabel_, 1, 1);
    grid->addWidget(from_, 1, 2);
    grid->addWidget(toLabel_, 1, 3);
    grid->addWidget(to_, 1, 4);
    // Changing either page number selects Pages without a further click. ShowRange blocks these
    // signals, so a range that the program fills in leaves the choice of All alone.
    connect(from_, &QSpinBox::valueChanged, this, [this] { someRange_->setChecked(true); });
    connect(to_, &QSpinBox::valueChanged, this, [this] { someRange_->setChecked(true); });
    return box;
}

QWidget* CQORPrintDlg::BuildIndicators() {
    auto* box = new QGroupBox(QStringLiteral("Print Indicators From"), this);
    auto* row = new QHBoxLayout(box);
    indicators_ = new QButtonGroup(box);
    auto* chart = new QRadioButton(QStringLiteral("C&hart"), box);
    auto* library = new QRadioButton(QStringLiteral("&Indicator Library"), box);
    // The button ids are the values of IndicatorSource, which lets ReadChoices store checkedId as
    // it is.
    indicators_->addButton(chart, static_cast<int>(IndicatorSource::Chart));
    indicators_->addButton(library, static_cast<int>(IndicatorSource::Library));
    indicators_->button(static_cast<int>(IndicatorSourceOf(settings_)))->setChecked(true);
    auto* choose = new QPushButton(QStringLiteral("&Library..."), box);
    choose->setEnabled(static_cast<bool>(hooks_.chooseLibrary));
    row->addWidget(chart);
    row->addWidget(library);
    row->addWidget(choose);
    // idClicked answers to clicks and not to setChecked, so the initial choice above swaps no
    // ranges. It also comes for a click on the button already checked, which ChooseIndicators
    // ignores.
    connect(indicators_, &QButtonGroup::idClicked, this,
            [this](int id) { ChooseIndicators(static_cast<IndicatorSource>(id)); });
    connect(choose, &QPushButton::clicked, this, [this] {
        if (hooks_.chooseLibrary) hooks_.chooseLibrary();
    });
    return box;
}

QWidget* CQORPrintDlg::BuildSource() {
    auto* box = new QGroupBox(QStringLiteral("Print Source"), this);
    auto* column = new QVBoxLayout(box);
    source_ = new QButtonGroup(box);
    const std::array<QString, 3> texts{QStringLiteral("Acti&ve Chart"), QStringLiteral("All Charts"),
                                       QStringLiteral("&List (Historical only)")};
    // The position of a text becomes its button's id, so the order of the texts must match the
    // values of PrintSource.
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        auto* button = new QRadioButton(texts[static_cast<std::size_t>(i)], box);
        source_->addButton(button, i);
        column->addWidget(button);
    }
    list_ = new QComboBox(box);
    list_->setEditable(false);
    list_->setMinimumContentsLength(kMaxListText);
    for (const std::string& name : hooks_.lists) list_->addItem(ToQString(name));
    // Sorting comes before the search, because the index found must be one of the sorted order.
    list_->model()->sort(0);
    // The stored name is cut to kMaxListName characters, so only its start is compared: TECHSTOCKS
    // is stored as TECHSTOC and is still found. A name that matches nothing gives -1, which
    // becomes the first entry. With no lists at all the current text stays empty, and accept then
    // refuses a list job.
    const int chosen = list_->findText(ToQString(settings_.printList), Qt::MatchStartsWith);
    list_->setCurrentIndex(std::max(chosen, 0));
    column->addWidget(list_);
    auto* period = new QHBoxLayout;
    period_ = new QButtonGroup(box);
    auto* weekly = new QRadioButton(QStringLiteral("Weekly"), box);
    auto* daily = new QRadioButton(QStringLiteral("Daily"), box);
    // ReadChoices takes id 1 as daily, so these two ids must not change places.
    period_->addButton(weekly, 0);
    period_->addButton(daily, 1);
    (settings_.printListDaily ? daily : weekly)->setChecked(true);
    period->addWidget(weekly);
    period->addWidget(daily);
    column->addLayout(period);
    column->addStretch();
    const PrintSource source = listOnly_ ? PrintSource::List : PrintSourceOf(settings_);
    source_->button(static_cast<int>(source))->setChecked(true);
    if (listOnly_) {
        source_->button(static_cast<int>(PrintSource::ActiveChart))->setEnabled(false);
        source_->button(static_cast<int>(PrintSource::AllCharts))->setEnabled(false);
    }
    connect(source_, &QButtonGroup::idClicked, this, [this] { UpdatePages(); });
    return box;
}

void CQORPrintDlg::ReadChoices() {
    settings_.indPrintSource = indicators_->checkedId();
    // With no chart open the dialog forces List; the user did not choose it, so the stored source
    // keeps its value.
    if (!listOnly_) settings_.printSource = source_->checkedId();
    settings_.printListDaily = period_->checkedId() == 1;
    settings_.printList = shared::ToStdString(list_->currentText()).substr(0, kMaxListName);
}

void CQORPrintDlg::ChooseIndicators(IndicatorSource source) {
    // This comparison has to come before ReadChoices, which already stores the newly checked
    // source; after it, each click would look like no change and the ranges would never swap.
    if (static_cast<int>(source) == settings_.indPrintSource) return;
    ReadChoices();
    // The range on show is saved before ShowRange overwrites the boxes. If pages 2 to 3 of the
    // chart were chosen and 1 to 5 of the library were held back, the boxes now show 1 to 5, and 2
    // to 3 returns with the next switch.
    const PageRange shown = ShownRange();
    ShowRange(heldBack_);
    heldBack_ = shown;
    settings_.indPrintSource = static_cast<int>(source);
}

CQORPrintDlg::PageRange CQORPrintDlg::ShownRange() const {
    return {.min = from_->minimum(), .max = from_->maximum(), .from = from_->value(), .to = to_->value()};
}

void CQORPrintDlg::ShowRange(const PageRange& range) {
    for (QSpinBox* edit : {from_, to_}) {
        // A narrower range can change the value and emit valueChanged, which would select Pages.
        // This blocker ends with each turn of the loop, so the values below need blockers of their
        // own.
        const QSignalBlocker quiet(edit);
        edit->setRange(range.min, range.max);
    }
    const QSignalBlocker quietFrom(from_);
    const QSignalBlocker quietTo(to_);
    // The bounds must be in place first: a spin box whose maximum is still 3 would turn a 5 into
    // 3.
    from_->setValue(range.from);
    to_->setValue(range.to);
}

void CQORPrintDlg::UpdatePages() {
    const bool chartOnly = !listOnly_ && source_->checkedId() == static_cast<int>(PrintSource::ActiveChart);
    // A page range applies to the active chart alone. Going back to All makes Range return the
    // default span for the other sources, and the choice stays on All when the active chart is
    // chosen again.
    if (!chartOnly) all_->setChecked(true);
    for (QWidget* widget : std::initializer_list<QWidget*>{someRange_, from_, to_, fromLabel_, toLabel_})
        widget->setEnabled(chartOnly);
}

shared::PageSpan CQORPrintDlg::Range() const {
    if (all_->isChecked()) return {};
    // The two numbers may come in either order: From 5 and To 2 gives pages 2 to 5.
    return {.first = std::min(from_->value(), to_->value()), .last = std::max(from_->value(), to_->value())};
}

void CQORPrintDlg::accept() {
    // The settings are filled first because the refusal is judged on them, not on the controls.
    ReadChoices();
    const auto refusal = PrintRefusal(PrintSourceOf(settings_), settings_.printList, listOnly_);
    if (refusal) {
        QMessageBox::information(this, windowTitle(), ToQString(*refusal));
        return;
    }
    QDialog::accept();
}

}  // namespace tickvane::chart
