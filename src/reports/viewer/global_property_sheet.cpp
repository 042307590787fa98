/*
 * Edits the daily and weekly global criteria rows in one tabbed sheet and writes them back to the
 * catalogue database. Load reads both rows, then builds five pages that hold references to them,
 * so a page changes the sheet's own rows and not copies. ApplyAll saves the rows only after the
 * base sheet has reported success. The trend score weights go another way: a constants page loads
 * them when it is built and saves them itself in Store.
 */
#include "reports/viewer/global_property_sheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <charconv>

#include "shared/controls/range_error.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {

using shared::ToQString;
namespace {

constexpr int kMostPages = 100;
constexpr int kSheetWidthInLetters = 80;
constexpr int kEditPadding = 16;
constexpr int kTabRowPadding = 40;
constexpr std::array<int, 3> kKinds{1000, 1001, 1002};  // stock, group, sector for the limits message

// The whole trimmed text has to be a number, so "12.5" gives 12.5 while "12x" and an empty box
// give nothing. The conversion ignores the locale: the decimal sign is a point, and a leading plus
// is refused.
std::optional<double> ReadNumber(const QLineEdit& edit) {
    const std::string text = shared::ToStdString(edit.text().trimmed());
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Builds a box that shows `stored`. A non-empty `first` is the entry that stands for an empty
// stored name.
QComboBox* ListBox(QWidget* parent, std::string_view first, const std::vector<std::string>& entries,
                   const std::string& stored) {
    auto* box = new QComboBox(parent);
    QStringList items;
    for (const std::string& entry : entries) items.push_back(shared::ToQString(entry));
    items.sort(Qt::CaseInsensitive);
    // Added after the sort, so that it stays on top instead of falling into alphabetical order.
    if (!first.empty()) items.prepend(ToQString(first));
    box->addItems(items);
    const QString shown = shared::ToQString(stored.empty() && !first.empty() ? std::string(first) : stored);
    // A stored name that is no longer among the entries is added at the end. Without it the box
    // would stand on another entry, and applying the page would silently replace the stored name.
    if (box->findText(shown) < 0 && !shown.isEmpty()) box->addItem(shown);
    box->setCurrentText(shown);
    return box;
}

QLineEdit* NumberEdit(QWidget* parent, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

}  // namespace

// The page keeps a reference to `row`, which must outlive it, and leaves the row alone until
// Apply. The choices are only copied into the boxes and may go away after construction.
CGlobalSelectionPage::CGlobalSelectionPage(db::Period period, db::GlobalCriteria& row, const SelectionChoices& choices,
                                           QWidget* parent)
    : PropertyPage(period == db::Period::Daily ? QStringLiteral("Daily Selection Criteria")
                                               : QStringLiteral("Weekly Selection Criteria"),
                   parent),
      period_(period),
      row_(row) {
    const bool daily = period == db::Period::Daily;
    stock_ = ListBox(this, kAllTickers, choices.lists, row.stockList);
    group_ = ListBox(this, {}, choices.groupLists, row.groupList);
    mutual_ = ListBox(this, kAllFunds, choices.lists, row.mutualList);
    index_ = ListBox(this, {}, choices.indices, row.secIndex);
    ceiling_ = NumberEdit(this, QString::number(row.priceCeiling));
    floor_ = NumberEdit(this, QString::number(row.priceFloor));
    volume_ = NumberEdit(this, QString::number(row.volume));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Stock"), stock_);
    layout->addRow(QStringLiteral("Price <="), ceiling_);
    layout->addRow(QStringLiteral("Price >="), floor_);
    auto* volume = new QHBoxLayout;
    volume->addWidget(volume_);
    // The label merely names the unit; the number is not scaled. A 5 in the box is a 5 in
    // row.volume, whichever period it belongs to.
    volume->addWidget(new QLabel(daily ? QStringLiteral("x100") : QStringLiteral("x1000"), this));
    layout->addRow(QStringLiteral("Volume >="), volume);
    layout->addRow(QStringLiteral("Group/Sector"), group_);
    layout->addRow(QStringLiteral("Mutual Fund"), mutual_);
    // The two periods build different controls: market and access for daily, the interest rate for
    // weekly. Code that uses them later has to make the same distinction.
    if (daily) {
        market_ = ListBox(this, {}, choices.markets, row.mktList);
        access_ = new QCheckBox(QStringLiteral("Compute Access"), this);
        // In the daily row the interest field serves as a switch. It is cut to a whole number
        // first, so 0.5 counts as off and 1 as on.
        access_->setChecked(static_cast<int>(row.interest) != 0);
        auto* marketLog = new QGroupBox(QStringLiteral("Market Log"), this);
        auto* inner = new QFormLayout(marketLog);
        inner->addRow(access_);
        inner->addRow(QStringLiteral("Market"), market_);
        inner->addRow(QStringLiteral("Index"), index_);
        layout->addRow(marketLog);
    } else {
        interest_ = NumberEdit(this, QString::number(row.interest));
        layout->addRow(QStringLiteral("RS Index"), index_);
        layout->addRow(QStringLiteral("Risk Free Interest Rate"), interest_);
    }
}

// Checks every number before it writes anything, so a refused page leaves the row as it was.
bool CGlobalSelectionPage::Apply() {
    struct Field {
        QLineEdit* edit;
        const char* name;
    };
    std::vector<Field> fields{{ceiling_, "Price <="}, {floor_, "Price >="}, {volume_, "Volume >="}};
    // The rate box exists on the weekly page alone, hence the test for null.
    if (interest_ != nullptr) fields.push_back({interest_, "Risk Free Interest Rate"});
    for (const Field& field : fields) {
        // The first test guards the second: an unreadable text must not be dereferenced. Zero is
        // accepted, a negative number is not.
        if (!ReadNumber(*field.edit) || *ReadNumber(*field.edit) < 0) {
            shared::ShowRangeError(*field.edit, field.name, 0, 1e9);
            return false;
        }
    }
    row_.stockList = shared::ToStdString(stock_->currentText());
    row_.groupList = shared::ToStdString(group_->currentText());
    row_.mutualList = shared::ToStdString(mutual_->currentText());
    row_.secIndex = shared::ToStdString(index_->currentText());
    // The loop above has already read these same boxes, so the optionals hold a value here.
    row_.priceCeiling = static_cast<float>(*ReadNumber(*ceiling_));
    row_.priceFloor = static_cast<float>(*ReadNumber(*floor_));
    // The cast drops the fraction: 12.9 is stored as 12.
    row_.volume = static_cast<std::int32_t>(*ReadNumber(*volume_));
    if (period_ == db::Period::Daily) {
        row_.mktList = shared::ToStdString(market_->currentText());
        // Writes the switch back in the form that the constructor reads, 1 for on and 0 for off.
        row_.interest = access_->isChecked() ? 1.0F : 0.0F;
    } else {
        row_.interest = static_cast<float>(*ReadNumber(*interest_));
    }
    return true;
}

// Works on its own copy of the constants, constants_, in which a list row is the index into the
// limits, the defaults and the three sets of weights. Edits stay in that copy until Store; the
// percent change period belongs to the criteria row instead.
CGlobalConstantsPage::CGlobalConstantsPage(db::Period period, db::GlobalCriteria& row, QWidget* parent)
    : StoringPage(period == db::Period::Daily ? QStringLiteral("Daily Constants") : QStringLiteral("Weekly Constants"),
                  parent),
      period_(period),
      row_(row),
      list_(new QListWidget(this)),
      low_(new QLabel(this)),
      high_(new QLabel(this)),
      default_(new QLabel(this)),
      percentChg_(NumberEdit(this, QString::number(row.percentChg))) {
    db::CNewTrendScoreSet set;
    (void)set.LoadConstants(period_, constants_);
    for (const std::string& description : constants_.descriptions) list_->addItem(shared::ToQString(description));

    auto* group = new QGroupBox(
        period == db::Period::Daily ? QStringLiteral("Daily Trend Score") : QStringLiteral("Weekly Trend Score"), this);
    for (QLabel* limit : {low_, high_, default_}) limit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* limits = new QFormLayout;
    limits->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    limits->addRow(QStringLiteral("Low:"), low_);
    limits->addRow(QStringLiteral("High:"), high_);
    limits->addRow(QStringLiteral("Default:"), default_);
    auto* computed = new QGroupBox(QStringLiteral("Computational Values"), this);
    auto* values = new QFormLayout(computed);
    values->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const std::array<const char*, 3> names{"Stock", "Group", "Sector"};
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = NumberEdit(this, {});
        values->addRow(ToQString(names[i]), values_[i]);
        // All three boxes lead to the same slot, which reads them together and skips the values
        // that have not changed.
        connect(values_[i], &QLineEdit::editingFinished, this, &CGlobalConstantsPage::TakeValues);
    }
    auto* reset = new QPushButton(QStringLiteral("Reset Defaults"), this);
    auto* side = new QVBoxLayout;
    side->addLayout(limits);
    side->addWidget(computed);
    side->addWidget(reset);
    auto* inner = new QHBoxLayout(group);
    inner->addWidget(list_, 1);
    inner->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* percent = new QFormLayout;
    percent->addRow(QStringLiteral("%Chg Period"), percentChg_);
    layout->addLayout(percent);

    // With no descriptions there is no component to select, so the weight boxes and the reset
    // button stay disabled.
    const bool any = !constants_.descriptions.empty();
    for (QWidget* control : std::initializer_list<QWidget*>{values_[0], values_[1], values_[2], reset}) {
        control->setEnabled(any);
    }
    // Connected before the first row is selected below, since that selection is what fills the
    // labels and boxes for the first time.
    connect(list_, &QListWidget::currentRowChanged, this, &CGlobalConstantsPage::ShowSelected);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Resets the weights of every component, not just the selected one, and does so in memory;
        // the database is untouched until Store.
        constants_.stock = constants_.defaultValue;
        constants_.group = constants_.defaultValue;
        constants_.sector = constants_.defaultValue;
        ShowSelected();
    });
    if (any) list_->setCurrentRow(0);
}

void CGlobalConstantsPage::ShowSelected() {
    const int row = list_->currentRow();
    // The row is -1 when nothing is selected. The upper bound keeps the index inside the fixed
    // arrays of constants.
    if (row < 0 || static_cast<std::size_t>(row) >= db::kTrendComponents) return;
    const auto i = static_cast<std::size_t>(row);
    low_->setText(QString::number(constants_.low[i]));
    high_->setText(QString::number(constants_.high[i]));
    default_->setText(QString::number(constants_.defaultValue[i]));
    values_[0]->setText(QString::number(constants_.stock[i]));
    values_[1]->setText(QString::number(constants_.group[i]));
    values_[2]->setText(QString::number(constants_.sector[i]));
}

// Moves the three boxes into the weights of the selected component. It has to run while that
// component is still current, because the list row decides where the numbers go.
void CGlobalConstantsPage::TakeValues() {
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= constants_.descriptions.size()) return;
    const auto i = static_cast<std::size_t>(row);
    const std::array<db::TrendSlots*, 3> weights{&constants_.stock, &constants_.group, &constants_.sector};
    for (std::size_t kind = 0; kind < weights.size(); ++kind) {
        const int value = ReadWholeNumber(values_[kind]->text());
        // Unchanged values skip the limits check, so a stored weight that lies outside its limits
        // is not disturbed by a mere visit to the box.
        if ((*weights[kind])[i] == value) continue;
        // The position in `weights` also picks the number in kKinds, so both arrays must keep the
        // order stock, group, sector. The high limit is passed before the low one.
        if (db::CheckConstantLimits(kKinds[kind], value, constants_.high[i], constants_.low[i])) {
            (*weights[kind])[i] = static_cast<short>(value);
        } else {
            // A refused number does not reach the weight; the box falls back to the default of the
            // component.
            values_[kind]->setText(QString::number(constants_.defaultValue[i]));
        }
    }
}

bool CGlobalConstantsPage::Store() {
    // A number may still sit in a box without having been taken, so the boxes are read once more
    // before saving.
    TakeValues();
    // This only reaches the row held by the sheet and is saved with it, whereas the weights are
    // saved right here.
    row_.percentChg = static_cast<short>(ReadWholeNumber(percentChg_->text()));
    // Without loaded components there are no weights worth writing, and saving would put empty
    // ones in their place. That counts as success.
    if (constants_.descriptions.empty()) return true;
    db::CNewTrendScoreSet set;
    return set.SaveConstants(period_, constants_.stock, constants_.group, constants_.sector) == db::Status::Ok;
}

// The print options are spread over both rows: the daily prtPages holds the page count, and the
// weekly prtPages is the switch for the override. An override of 25 pages is thus 25 in the daily
// row and 1 in the weekly row.
CGlobalPrintPage::CGlobalPrintPage(db::GlobalCriteria& daily, db::GlobalCriteria& weekly, QWidget* parent)
    : PropertyPage(QStringLiteral("Print Options"), parent), daily_(daily), weekly_(weekly) {
    // Each pair is a group of its own, so that choosing in one leaves the other as it was.
    auto* criteria = new QGroupBox(QStringLiteral("Print Criteria"), this);
    criteriaYes_ = new QRadioButton(QStringLiteral("Yes"), criteria);
    auto* criteriaNo = new QRadioButton(QStringLiteral("No"), criteria);
    (daily.prtCriteria != 0 ? criteriaYes_ : criteriaNo)->setChecked(true);
    auto* criteriaLayout = new QHBoxLayout(criteria);
    criteriaLayout->addWidget(criteriaYes_);
    criteriaLayout->addWidget(criteriaNo);
    criteriaLayout->addStretch();

    auto* global = new QGroupBox(QStringLiteral("Global Override"), this);
    overridePages_ = new QRadioButton(QStringLiteral("Print Pages #"), global);
    pages_ = NumberEdit(global, QString::number(daily.prtPages));
    pages_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + kEditPadding);
    auto* keep = new QRadioButton(QStringLiteral("Do Not Override"), global);
    (weekly.prtPages != 0 ? overridePages_ : keep)->setChecked(true);
    auto* globalLayout = new QGridLayout(global);
    globalLayout->addWidget(overridePages_, 0, 0);
    globalLayout->addWidget(pages_, 0, 1);
    globalLayout->addWidget(keep, 1, 0);
    globalLayout->setColumnStretch(2, 1);
    // The button was set before the connection below exists, so the starting state has to be
    // passed on by hand.
    pages_->setEnabled(overridePages_->isChecked());
    connect(overridePages_, &QRadioButton::toggled, pages_, &QLineEdit::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addWidget(global);
    layout->addStretch();
}

bool CGlobalPrintPage::Apply() {
    const int pages = ReadWholeNumber(pages_->text());
    // The range matters only while the override is on: 250 pages is then refused and the page
    // stays as it is.
    if (overridePages_->isChecked() && (pages < 1 || pages > kMostPages)) {
        shared::ShowRangeError(*pages_, "Print Pages #", 1, kMostPages);
        return false;
    }
    // With the override off, a number outside 1 to 100 raises no error but is not stored either,
    // so the daily row keeps its earlier count.
    if (pages >= 1 && pages <= kMostPages) daily_.prtPages = static_cast<short>(pages);
    daily_.prtCriteria = criteriaYes_->isChecked() ? 1 : 0;
    weekly_.prtPages = overridePages_->isChecked() ? 1 : 0;
    return true;
}

CGlobalPropertySheet::CGlobalPropertySheet(db::CRptDatabases& databases, QWidget* parent)
    : PropertySheet(QStringLiteral("Global Properties"), parent), databases_(databases) {}

// Must succeed before the sheet has anything to show. Both rows are read first because the page
// constructors take their starting values from them; if either read fails, no page is added.
bool CGlobalPropertySheet::Load() {
    db::CNewGlobalSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    const platform::Show show = databases_.GetShowErrors();
    if (set.LoadRow(show, db::Period::Daily, daily_) != db::Status::Ok ||
        set.LoadRow(show, db::Period::Weekly, weekly_) != db::Status::Ok) {
        return false;
    }
    // Gathered once for both selection pages, which saves a second pass over the lists and the
    // master table.
    const SelectionChoices choices = GatherSelectionChoices();
    // Selection, constants and print pages share the same rows but write different fields, so none
    // undoes the work of another.
    AddPage(new CGlobalSelectionPage(db::Period::Daily, daily_, choices, this));
    AddPage(new CGlobalConstantsPage(db::Period::Daily, daily_, this));
    AddPage(new CGlobalSelectionPage(db::Period::Weekly, weekly_, choices, this));
    AddPage(new CGlobalConstantsPage(db::Period::Weekly, weekly_, this));
    AddPage(new CGlobalPrintPage(daily_, weekly_, this));
    // Wide enough that every tab shows without scroll arrows.
    const QTabBar* tabs = findChild<QTabBar*>();
    // If no tab bar is found the tab width counts as 0, and the width in letters alone sets the
    // minimum.
    const int tabRow = tabs != nullptr ? tabs->sizeHint().width() + kTabRowPadding : 0;
    setMinimumWidth(std::max(tabRow, fontMetrics().horizontalAdvance(QLatin1Char('X')) * kSheetWidthInLetters));
    return true;
}

bool CGlobalPropertySheet::ApplyAll() {
    // A failed page may leave the rows partly updated, so nothing is saved after a failure.
    if (!PropertySheet::ApplyAll()) return false;
    db::CNewGlobalSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    const platform::Show show = databases_.GetShowErrors();
    // Both rows are needed even when just the print options changed, since those lie across the
    // two. The weekly save is tried only once the daily one has succeeded.
    return set.SaveRow(show, db::Period::Daily, daily_) == db::Status::Ok &&
           set.SaveRow(show, db::Period::Weekly, weekly_) == db::Status::Ok;
}

}  // namespace tickvane::reports::viewer
