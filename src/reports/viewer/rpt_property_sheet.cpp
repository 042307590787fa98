/*
 * Builds the property sheet of one report, with a page for its generation constants and a page for
 * its print options. Both pages share StoringPage, which calls Store when the user changes tabs
 * and again through Apply, until Cancel turns storing off. The constants page edits a
 * ConstantsEditor in memory and saves it as a whole, while the print page writes its boxes
 * straight to the catalogue. After the sheet closes, the print page still answers PrintFlags, from
 * which the tree updates its icons.
 */
#include "reports/viewer/rpt_property_sheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <charconv>

#include "reports/db/catalogue_recordsets.h"
#include "shared/controls/range_error.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

constexpr const char* kValueRefused = "Value exceeds high or low limits.\nData will be ignored.";
// Stored when All is chosen; on loading, any count below 1 selects All again.
constexpr int kAllPages = -1;
constexpr int kMostPages = 9999;
constexpr int kPagesBoxPadding = 16;

QString Number(int value) {
    return QString::number(value);
}

}  // namespace

// The whole trimmed text must be used up, so " 25 " gives 25 and "12a" gives 0. Empty text, a
// leading plus sign and a number too large for an int also give 0; "-5" gives -5. A caller cannot
// tell a typed 0 from unreadable text.
int ReadWholeNumber(const QString& text) {
    const std::string digits = shared::ToStdString(text.trimmed());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() ? value : 0;
}

void StoringPage::hideEvent(QHideEvent* event) {
    // Hidden by itself means the user chose another tab; a closing sheet hides the window instead.
    if (isHidden() && !cancelled_) (void)Store();
    PropertyPage::hideEvent(event);
}

// Loads the constants, lists their descriptions and then connects the signals. List rows and
// editor entries share one index, so the list must keep the editor's order.
CRptParmsPage::CRptParmsPage(db::CRptDatabases& databases, int code, int folder, QWidget* parent)
    : StoringPage(QStringLiteral("Constants"), parent),
      databases_(databases),
      list_(new QListWidget(this)),
      low_(new QLabel(this)),
      high_(new QLabel(this)),
      default_(new QLabel(this)),
      value_(new QLineEdit(this)),
      reset_(new QPushButton(QStringLiteral("Reset Defaults"), this)) {
    auto* group = new QGroupBox(QStringLiteral("Parameters"), this);
    auto* values = new QFormLayout;
    for (QLabel* label : {low_, high_, default_}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_->setAlignment(Qt::AlignRight);
    values->addRow(QStringLiteral("Low:"), low_);
    values->addRow(QStringLiteral("High:"), high_);
    values->addRow(QStringLiteral("Default:"), default_);
    values->addRow(QStringLiteral("Value:"), value_);
    values->addRow(reset_);
    auto* inner = new QHBoxLayout(group);
    inner->addWidget(list_, 1);
    inner->addLayout(values);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);

    (void)editor_.Load(databases_, code, folder);
    for (const std::string& description : editor_.Descriptions()) list_->addItem(shared::ToQString(description));
    // A report without constants shows the page with its controls disabled and no row selected.
    const bool any = editor_.Count() > 0;
    for (QWidget* control : std::initializer_list<QWidget*>{low_, high_, default_, value_, reset_}) {
        control->setEnabled(any);
    }
    connect(list_, &QListWidget::currentRowChanged, this, &CRptParmsPage::ShowSelected);
    // Clicking another row takes the focus from the box first, so the typed value goes to the row
    // it was typed for, before ShowSelected fills the box anew.
    connect(value_, &QLineEdit::editingFinished, this, &CRptParmsPage::TakeValue);
    connect(reset_, &QPushButton::clicked, this, [this] {
        // Changes the editor in memory; the databases are not written until Store.
        editor_.ResetDefaults();
        ShowSelected();
    });
    // Selected after the connections are made, so that ShowSelected fills the labels for the first
    // row.
    if (any) list_->setCurrentRow(0);
}

void CRptParmsPage::ShowSelected() {
    const int row = list_->currentRow();
    // The row is -1 when nothing is selected, as in an empty list.
    if (row < 0 || static_cast<std::size_t>(row) >= editor_.Count()) return;
    const db::CriterionLimits& entry = editor_.At(static_cast<std::size_t>(row));
    low_->setText(Number(entry.low));
    high_->setText(Number(entry.high));
    default_->setText(Number(entry.defaultValue));
    value_->setText(Number(entry.constant));
}

// Passes the box's number to the editor, which decides whether it is accepted. Text that is not a
// number arrives there as 0. After a refusal the user is warned and the box shows the default.
void CRptParmsPage::TakeValue() {
    const int row = list_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= editor_.Count()) return;
    const auto index = static_cast<std::size_t>(row);
    if (editor_.Set(index, ReadWholeNumber(value_->text()))) return;
    QApplication::beep();
    QMessageBox::warning(this, QApplication::applicationDisplayName(), shared::ToQString(kValueRefused));
    value_->setText(Number(editor_.At(index).defaultValue));
}

bool CRptParmsPage::Store() {
    // The box may still hold text that editingFinished has not reported, so it is read once more.
    // A refused value does not keep the page open; only a failed save returns false.
    TakeValue();
    return editor_.Save(databases_);
}

CRptPrintPage::CRptPrintPage(db::CRptDatabases& databases, int code, QWidget* parent)
    : StoringPage(QStringLiteral("Print Options"), parent),
      databases_(databases),
      code_(code),
      upperBox_(new QCheckBox(this)),
      lowerBox_(new QCheckBox(this)),
      all_(new QRadioButton(QStringLiteral("All"), this)),
      some_(new QRadioButton(QStringLiteral("Print Pages #"), this)),
      pages_(new QLineEdit(this)) {
    db::PrintOptions options;
    db::CRptPrintSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    (void)set.GetPrintOptions(databases_.GetShowErrors(), code_, options);
    // The flags start from the stored options, so PrintFlags is right even if the page never
    // stores anything.
    upper_ = options.upper;
    lower_ = options.lower;

    auto* name = new QLineEdit(shared::ToQString(options.name), this);
    name->setReadOnly(true);
    auto* automatic = new QGroupBox(QStringLiteral("Automatic Printing"), this);
    auto* lists = new QVBoxLayout(automatic);
    // Each list's caption is its box's own text, so that clicking the caption ticks the box.
    upperBox_->setText(shared::ToQString(options.upperCaption.empty() ? options.name : options.upperCaption));
    lowerBox_->setText(shared::ToQString(options.lowerCaption));
    lists->addWidget(upperBox_);
    lists->addWidget(lowerBox_);
    upperBox_->setChecked(upper_);
    lowerBox_->setChecked(lower_);
    // A report without a lower caption has no second list: its box is hidden, and Store writes
    // false for it whatever the box holds.
    hasLower_ = !options.lowerCaption.empty();
    lowerBox_->setVisible(hasLower_);

    auto* range = new QGroupBox(QStringLiteral("Print Range"), this);
    auto* rangeLayout = new QHBoxLayout(range);
    rangeLayout->addWidget(all_);
    rangeLayout->addWidget(some_);
    rangeLayout->addWidget(pages_);
    rangeLayout->addStretch();
    pages_->setAlignment(Qt::AlignRight);
    // Room for five digits and some padding, one digit more than the largest page count takes.
    pages_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + kPagesBoxPadding);
    connect(some_, &QRadioButton::toggled, pages_, &QLineEdit::setEnabled);
    auto* choice = new QButtonGroup(this);
    choice->addButton(all_);
    choice->addButton(some_);
    // A stored count below 1 means every page.
    if (options.pages >= 1) {
        some_->setChecked(true);
        pages_->setText(Number(options.pages));
    } else {
        all_->setChecked(true);
    }
    // toggled fires only on a change. When All is chosen at the start, the other button was never
    // on and sends nothing, so the box is disabled here.
    pages_->setEnabled(some_->isChecked());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addWidget(automatic);
    layout->addWidget(range);
    layout->addStretch();
}

bool CRptPrintPage::Store() {
    int pages = kAllPages;
    if (some_->isChecked()) {
        pages = ReadWholeNumber(pages_->text());
        // Unreadable text reads as 0 and is refused here along with 10000, while 1 and 9999 pass.
        // Returning before the flags are touched leaves the page as it was last stored.
        if (pages < 1 || pages > kMostPages) {
            shared::ShowRangeError(*pages_, "Print Pages #", 1, kMostPages);
            return false;
        }
    }
    upper_ = upperBox_->isChecked();
    lower_ = hasLower_ && lowerBox_->isChecked();
    db::CRptPrintSet set;
    set.SetDatabase(databases_.GetCatalogDb());
    return set.SetPrintOptions(databases_.GetShowErrors(), code_, pages, upper_, lower_) == db::Status::Ok;
}

CRptPropertySheet::CRptPropertySheet(db::CRptDatabases& databases, int code, int folder, QWidget* parent)
    : PropertySheet(QStringLiteral("Report Properties"), parent) {
    AddPage(new CRptParmsPage(databases, code, folder, this));
    // Kept in a member because PrintFlags reads this page after the dialog has closed; as a child
    // of the sheet it lives as long as the sheet.
    print_ = new CRptPrintPage(databases, code, this);
    AddPage(print_);
}

}  // namespace tickvane::reports::viewer
