/*
 * Manages the user's custom indicators: a dialog that lists those in a file, and a two-page wizard
 * that describes one. For each action CStartCustInd opens the file afresh, passes a descriptor
 * through RunCustomIndicatorWizard where one is edited, saves, and fills the list from the file
 * again. In the wizard, LinePage asks PlotTypePage for the chosen class on entry and again on
 * Finish. Edits go to a working copy, which replaces the caller's descriptor only when the wizard
 * is accepted.
 */
#include "chart/app/settings/custom_ind_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>
#include <array>
#include <variant>

#include "chart/core/model/custom_wizard.h"
#include "shared/printing/qt_text.h"
#include "shared/shell/program_icons.h"

namespace tickvane::chart {
namespace {

// Limits of a signed 16-bit integer, set on both support boxes. A spin box holds its value to its
// range, so a stored 40000 would show as 32767.
constexpr int kLowest = -32768;
constexpr int kHighest = 32767;

struct PlotChoice {
    const char* label;
    std::int32_t plotClass;
    const char* icon;
};
// The position in this table is also the radio button's id and what ChoiceOf returns.
// kTwoLinesDifference has no row, as it is edited as two lines plus a check box.
constexpr std::array<PlotChoice, 7> kPlotChoices{{
    {"One Line", kOneLine, "custom-one-line"},
    {"One Line with Support", kOneLineSupport, "custom-one-line-support"},
    {"Two Lines", kTwoLines, "custom-two-lines"},
    {"Two Lines with Support", kTwoLinesSupport, "custom-two-lines-support"},
    {"One Line with Upper/Lower Limits", kOneLineLimits, "custom-limits"},
    {"Histogram", kHistogram, "custom-histogram"},
    {"Histogram with Plotted Line", kHistogramLine, "custom-histogram-line"},
}};
constexpr int kIconSize = 32;

QString Q(const std::string& text) {
    return shared::ToQString(text);
}

// The radio that stands for a stored class: the difference of two lines is edited as two lines.
int ChoiceOf(std::int32_t plotClass) {
    if (plotClass == kTwoLinesDifference) plotClass = kTwoLines;
    for (std::size_t i = 0; i < kPlotChoices.size(); ++i)
        if (kPlotChoices[i].plotClass == plotClass) return static_cast<int>(i);
    // A class that is not in the table falls back to the first row, one line.
    return 0;
}

// The first page: the kind of plot. Each click on a kind starts its line page afresh, as the plot class before the
// click decides whether the difference of two lines starts switched on.
class PlotTypePage : public QWizardPage {
public:
    // `sheetClass_` starts as the stored class, unmapped, because the first call of Chosen must
    // still see whether it was the difference of two lines.
    explicit PlotTypePage(std::int32_t plotClass) : sheetClass_(plotClass) {
        setTitle(QStringLiteral("Plot Type"));
        auto* layout = new QVBoxLayout(this);
        group_ = new QButtonGroup(this);
        for (std::size_t i = 0; i < kPlotChoices.size(); ++i) {
            auto* radio = new QRadioButton(shared::ToQString(kPlotChoices[i].label), this);
            radio->setIcon(shared::ProgramIcon(kPlotChoices[i].icon));
            radio->setIconSize(QSize(kIconSize, kIconSize));
            group_->addButton(radio, static_cast<int>(i));
            layout->addWidget(radio);
        }
        group_->button(ChoiceOf(plotClass))->setChecked(true);
        // Checking a button from code does not send idClicked, so the first choice is made by
        // hand. For a stored kTwoLinesDifference it finds the Two Lines row, switches
        // `differenceOn_` on and leaves `sheetClass_` at kTwoLines. A later click on Two Lines
        // then finds kTwoLines as the previous class and switches it off.
        Chosen(ChoiceOf(plotClass));
        connect(group_, &QButtonGroup::idClicked, this, &PlotTypePage::Chosen);
    }
    // Once the constructor is done this is a class from the table, never kTwoLinesDifference; the
    // difference travels separately, by DifferenceStartsOn and the check box.
    [[nodiscard]] std::int32_t PlotClass() const { return sheetClass_; }
    // Counts the clicks, so that the line page knows when to start afresh.
    [[nodiscard]] int Choices() const { return choices_; }
    [[nodiscard]] bool DifferenceStartsOn() const { return differenceOn_; }

private:
    void Chosen(int choice) {
        // A button group uses -1 for no button, which is taken here as the first row.
        const std::int32_t chosen = kPlotChoices[static_cast<std::size_t>(std::max(choice, 0))].plotClass;
        // Reads the class from before the click, so it must come before `sheetClass_` is
        // overwritten.
        differenceOn_ = chosen == kTwoLines && sheetClass_ == kTwoLinesDifference;
        sheetClass_ = chosen;
        ++choices_;
    }

    QButtonGroup* group_ = nullptr;
    std::int32_t sheetClass_;
    int choices_ = 0;
    bool differenceOn_ = false;
};

// The line page of every plot class: it shows the controls of the class chosen on the first page.
class LinePage : public QWizardPage {
public:
    // Creates the controls of all plot classes once and fills them from the descriptor. Which of
    // them show, and under what labels, is left to initializePage, since the class can change
    // between visits.
    LinePage(CustIndDesc& descriptor, const std::vector<std::string>& functions, const PlotTypePage& type,
             DescriptionTaken taken)
        : descriptor_(descriptor), type_(type), taken_(std::move(taken)) {
        setFinalPage(true);
        auto* form = new QFormLayout(this);
        auto* path = new QLabel(Q(descriptor.path), this);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QStringLiteral("File Path:"), path);
        description_ = new QLineEdit(Q(descriptor.description), this);
        description_->setMaxLength(static_cast<int>(kMaxCustomDescription));
        form->addRow(QStringLiteral("&Description"), description_);
        for (QComboBox** box : {&first_, &second_}) {
            *box = new QComboBox(this);
            for (const std::string& name : functions) (*box)->addItem(Q(name));
        }
        // A stored function that the document no longer has shows as none chosen, so that Finish asks for one.
        for (const auto& [box, name] : {std::pair{first_, &descriptor.function1}, {second_, &descriptor.function2}}) {
            // An empty name leaves the box on its first function, which a combo box selects by
            // itself when filled. For a name that is not found, findText gives -1, and that clears
            // the choice.
            if (!name->empty()) box->setCurrentIndex(box->findText(Q(*name)));
        }
        firstLabel_ = new QLabel(this);
        secondLabel_ = new QLabel(this);
        firstLabel_->setBuddy(first_);
        secondLabel_->setBuddy(second_);
        form->addRow(firstLabel_, first_);
        form->addRow(secondLabel_, second_);
        for (QSpinBox** box : {&support_, &lower_}) {
            *box = new QSpinBox(this);
            (*box)->setRange(kLowest, kHighest);
        }
        // Set after the ranges, since a spin box starts with 0 to 99 and would cut a larger or
        // negative level.
        support_->setValue(descriptor.support);
        lower_->setValue(descriptor.lower);
        supportLabel_ = new QLabel(this);
        lowerLabel_ = new QLabel(QStringLiteral("Lower Support:"), this);
        supportLabel_->setBuddy(support_);
        lowerLabel_->setBuddy(lower_);
        form->addRow(supportLabel_, support_);
        form->addRow(lowerLabel_, lower_);
        priceChart_ = new QCheckBox(QStringLiteral("Plot on Price &Chart"), this);
        priceChart_->setChecked(descriptor.location == kOnPriceChart);
        difference_ =
            new QCheckBox(QStringLiteral("Display the difference of Line 2 - Line 1 in the indicator panel"), this);
        form->addRow(priceChart_);
        form->addRow(difference_);
    }

    // The wizard calls this each time the page is reached with Next, so every visibility and
    // enabled state is set both ways; one left out would linger from the class shown before.
    void initializePage() override {
        const std::int32_t plotClass = type_.PlotClass();
        const WizardPage page = PageOf(plotClass);
        // The layouts that plot two functions and so need the second box.
        const bool two = page == WizardPage::TwoLines || page == WizardPage::HistogramLine;
        const bool supported = plotClass == kOneLineSupport || plotClass == kTwoLinesSupport;
        setTitle(shared::ToQString(kPlotChoices[static_cast<std::size_t>(ChoiceOf(plotClass))].label));
        firstLabel_->setText(page == WizardPage::TwoLines ? QStringLiteral("UDF for Line &1:")
                                                          : QStringLiteral("UDF to &Plot:"));
        secondLabel_->setText(page == WizardPage::TwoLines ? QStringLiteral("UDF for Line &2:")
                                                           : QStringLiteral("UDF for &Line:"));
        supportLabel_->setText(page == WizardPage::Limits     ? QStringLiteral("Upper Support:")
                               : page == WizardPage::TwoLines ? QStringLiteral("&Support Line:")
                                                              : QStringLiteral("Support &Line:"));
        secondLabel_->setVisible(two);
        second_->setVisible(two);
        const bool showsSupport =
            page == WizardPage::OneLine || page == WizardPage::TwoLines || page == WizardPage::Limits;
        supportLabel_->setVisible(showsSupport);
        support_->setVisible(showsSupport);
        // A plain line or pair of lines still shows the support field, but greyed; the "with
        // Support" classes and the limits can edit it. For limits it holds the upper level and
        // `lower_` the lower one.
        support_->setEnabled(supported || page == WizardPage::Limits);
        lowerLabel_->setVisible(page == WizardPage::Limits);
        lower_->setVisible(page == WizardPage::Limits);
        priceChart_->setVisible(page == WizardPage::OneLine);
        // One Line with Support shows this box too, but greyed: the price chart is offered for the
        // plain line alone.
        priceChart_->setEnabled(plotClass == kOneLine);
        difference_->setVisible(page == WizardPage::TwoLines);
        difference_->setEnabled(plotClass == kTwoLines);
        // Back and Next again keep what was set; a new choice of plot starts the box as that choice says.
        if (type_.Choices() != choicesSeen_) difference_->setChecked(type_.DifferenceStartsOn());
        // The type page's count is 1 before any click and this one starts at 0, so the first visit
        // sets the box. Back and Next without a click compare 1 with 1 and keep the user's
        // setting; a click makes it 2 and sets the box again.
        choicesSeen_ = type_.Choices();
    }

    // Runs on Finish. Returning false keeps the wizard open with the user's input, so each refusal
    // shows its message first.
    bool validatePage() override {
        // The second function is passed only while its box is visible; otherwise a leftover choice
        // would go along with a one-function plot. The other controls are read even when hidden or
        // greyed, so their values mean something only together with `plotClass`.
        const WizardValues values{.plotClass = type_.PlotClass(),
                                  .description = shared::ToStdString(description_->text().trimmed()),
                                  .function1 = shared::ToStdString(first_->currentText()),
                                  .function2 = second_->isVisible() ? shared::ToStdString(second_->currentText()) : "",
                                  .support = support_->value(),
                                  .lower = lower_->value(),
                                  .onPriceChart = priceChart_->isChecked(),
                                  .difference = difference_->isChecked()};
        // An empty description skips this check and goes on to FinishWizard. `taken_` may be
        // unset, in which case no name counts as taken.
        if (!values.description.empty() && taken_ && taken_(values.description)) {
            QMessageBox::warning(
                this, QStringLiteral("RWS Indicators"),
                QStringLiteral("An indicator called %1 is already defined.").arg(Q(values.description)));
            return false;
        }
        // FinishWizard works on a copy, so a refusal leaves `descriptor_` as it was for the next
        // attempt.
        CustIndDesc edited = descriptor_;
        if (const auto message = FinishWizard(values, edited)) {
            QMessageBox::warning(this, QStringLiteral("RWS Indicators"), Q(*message));
            return false;
        }
        descriptor_ = std::move(edited);
        return true;
    }

private:
    // Refers to the working copy in RunCustomIndicatorWizard, not to the caller's descriptor, so
    // writing it on Finish does not yet commit anything.
    CustIndDesc& descriptor_;
    const PlotTypePage& type_;
    DescriptionTaken taken_;
    int choicesSeen_ = 0;
    QLineEdit* description_ = nullptr;
    QComboBox* first_ = nullptr;
    QComboBox* second_ = nullptr;
    QLabel* firstLabel_ = nullptr;
    QLabel* secondLabel_ = nullptr;
    QLabel* supportLabel_ = nullptr;
    QLabel* lowerLabel_ = nullptr;
    QSpinBox* support_ = nullptr;
    QSpinBox* lower_ = nullptr;
    QCheckBox* priceChart_ = nullptr;
    QCheckBox* difference_ = nullptr;
};

}  // namespace

bool RunCustomIndicatorWizard(CustIndDesc& descriptor, const DescriptionTaken& taken, QWidget* parent) {
    // The function names are fetched before any window is built; a refusal shows its own message
    // and the wizard never opens.
    const auto functions = WizardFunctions(descriptor.path);
    if (const auto* refused = std::get_if<WizardRefusal>(&functions)) {
        QMessageBox::warning(parent, QStringLiteral("RWS Indicators"), Q(refused->message));
        return false;
    }
    QWizard wizard(parent);
    wizard.setWindowTitle(QStringLiteral("RWS Indicators"));
    wizard.setOptions(QWizard::NoBackButtonOnStartPage);
    // The line page writes into this copy. After a Cancel it is dropped and `descriptor` is
    // unchanged.
    CustIndDesc edited = descriptor;
    auto* type = new PlotTypePage(descriptor.plotClass);
    wizard.addPage(type);
    // The wizard owns both pages. The line page keeps a reference to the type page, so the two
    // must live in the same wizard.
    wizard.addPage(new LinePage(edited, std::get<std::vector<std::string>>(functions), *type, taken));
    if (wizard.exec() != QDialog::Accepted) return false;
    descriptor = std::move(edited);
    return true;
}

CStartCustInd::CStartCustInd(QWidget* parent, platform::Path file) : QDialog(parent), file_(std::move(file)) {
    setWindowTitle(QStringLiteral("Custom Indicators"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left);
    list_ = new QListWidget(this);
    left->addWidget(list_);
    emptyHint_ =
        new QLabel(QStringLiteral("No custom indicators yet. Add... plots a function of a rule document."), this);
    emptyHint_->setWordWrap(true);
    left->addWidget(emptyHint_);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    auto* add = new QPushButton(QStringLiteral("&Add..."), this);
    auto* modify = modify_ = new QPushButton(QStringLiteral("&Modify..."), this);
    auto* remove = delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setDefault(true);
    for (QPushButton* button : {add, modify, remove}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(done);
    connect(add, &QPushButton::clicked, this, [this] {
        // A dismissed file dialog gives an empty path, and then nothing is added.
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Rule File"), {},
                                                          QStringLiteral("RWS Files (*.RWS *.rws)"));
        if (!path.isEmpty()) Add(shared::ToStdString(path));
    });
    connect(modify, &QPushButton::clicked, this, &CStartCustInd::Modify);
    connect(list_, &QListWidget::itemDoubleClicked, this, &CStartCustInd::Modify);
    connect(remove, &QPushButton::clicked, this, &CStartCustInd::Delete);
    // There is nothing left to save here: Add, Modify and Delete each write the file themselves.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because Fill sets the hint and the two buttons created above.
    Fill({});
}

// Reads the file again instead of patching the list, so the rows show what is stored even after a
// failed save. `select` is the description to choose; if it is not found, the first row is taken.
void CStartCustInd::Fill(const std::string& select) {
    list_->clear();
    const CCustIndFile file(CCustIndFile::Read, file_);
    for (const CustIndDesc& descriptor : file.Descriptors()) list_->addItem(Q(descriptor.description));
    const auto found = list_->findItems(Q(select), Qt::MatchExactly);
    if (!found.isEmpty()) {
        list_->setCurrentItem(found.front());
    } else if (list_->count() > 0) {
        list_->setCurrentRow(0);
    }
    // With an empty list there is nothing to modify or delete, so both buttons go grey and the
    // hint appears.
    const bool any = list_->count() > 0;
    emptyHint_->setVisible(!any);
    modify_->setEnabled(any);
    delete_->setEnabled(any);
}

void CStartCustInd::Add(const std::string& path) {
    CustIndDesc descriptor;
    descriptor.path = path;
    descriptor.plotClass = kOneLine;
    descriptor.location = kOwnPane;  // a new indicator starts in a pane of its own
    // The same open file answers the name check and takes the new descriptor, so the check is made
    // against the contents that will be saved.
    CCustIndFile file(CCustIndFile::Change, file_);
    const auto taken = [&](const std::string& description) { return file.FindIndDesc(description) != nullptr; };
    if (!RunCustomIndicatorWizard(descriptor, taken, this)) return;
    // Save is not tried when AddIndDesc refuses; both failures give the same message and leave the
    // list as it was.
    if (!file.AddIndDesc(descriptor) || !file.Save()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The custom indicator file could not be written."));
        return;
    }
    Fill(descriptor.description);
}

void CStartCustInd::Modify() {
    if (list_->currentItem() == nullptr) return;
    // The description is the key by which the file is searched, which is why the wizard refuses a
    // second indicator of the same name.
    const std::string description = shared::ToStdString(list_->currentItem()->text());
    CCustIndFile file(CCustIndFile::Change, file_);
    CustIndDesc* stored = file.FindIndDesc(description);
    // The list may show an indicator that the file no longer holds; then there is nothing to edit.
    if (stored == nullptr) return;
    CustIndDesc edited = *stored;
    // The indicator's present name does not count as taken. Editing "A" beside "B", the user may
    // keep "A" or choose "C", but not "B".
    const auto taken = [&](const std::string& name) {
        return name != description && file.FindIndDesc(name) != nullptr;
    };
    if (!RunCustomIndicatorWizard(edited, taken, this)) return;
    *stored = edited;
    // After a failed save the list is still filled from the file, so it shows the stored name; if
    // the new one is not there, the first row is chosen.
    if (!file.Save())
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The custom indicator file could not be written."));
    Fill(edited.description);
}

void CStartCustInd::Delete() {
    if (list_->currentItem() == nullptr) return;
    const QString description = list_->currentItem()->text();
    if (QMessageBox::question(this, windowTitle(),
                              QStringLiteral("Are you sure you want to delete %1?").arg(description),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Opened only after the user has agreed, so a No leaves the file alone.
    CCustIndFile file(CCustIndFile::Change, file_);
    // When DelIndDesc returns false there is no save and no message; filling the list again brings
    // it in line with the file.
    if (file.DelIndDesc(shared::ToStdString(description)) && !file.Save())
        QMessageBox::warning(this, windowTitle(), QStringLiteral("The custom indicator file could not be written."));
    Fill({});
}

}  // namespace tickvane::chart
