/*
 * Edits how each selected fundamental field is ranked and which of its values count as valid.
 * CFieldCriteriaDlg loads the stored criteria into fields_, shows one line per field and passes a
 * copy of one field at a time to CSetCriteriaDlg. Accepted edits stay in fields_ until the outer
 * OK has passed its checks and stores them all. The complex_ preference decides where a rank
 * source lives: in each field when it is set, otherwise in one group of radio buttons whose choice
 * is copied to every ranked field. View and last-used choices are saved in done(), thus also after
 * a cancel.
 */
#include "fundamentals/app/criteria_dlgs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/data/balsheet_settings.h"
#include "fundamentals/data/fund_tables.h"
#include "fundamentals/engine/criteria_lines.h"
#include "marketdb/lists/list_name.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "shared/controls/box_placement.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_number_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::fundamentals {
namespace {

using shared::ToQString;
using shared::ToStdString;

// These bounds limit what the value edits accept, and they are also the values proposed for a
// limit that a field does not have yet.
constexpr double kLowest = -99999.99;
constexpr double kHighest = 99999.99;
constexpr std::string_view kRankFields = "RankFields";
constexpr std::string_view kRangeFields = "RangeFields";

struct SourceChoice {
    RankSource source;
    const char* text;
};
constexpr std::array kSources{SourceChoice{RankSource::Master, "&Master Ticker List"},
                              SourceChoice{RankSource::List, "&User List"}, SourceChoice{RankSource::Sector, "S&ector"},
                              SourceChoice{RankSource::Group, "&Group"},
                              SourceChoice{RankSource::ScanFile, "Scan &File"}};

// The sources that need a name from the list box; the master list and the scan file do without
// one.
bool UsesList(RankSource source) {
    return source == RankSource::List || source == RankSource::Sector || source == RankSource::Group;
}

// Creates the group and hands its button group back through `buttons`. Each button's id is the
// numeric value of its RankSource, so checkedId() can be cast straight back to the source.
QGroupBox* SourceGroup(QWidget* parent, QButtonGroup*& buttons, bool proSearch) {
    auto* group = new QGroupBox(QStringLiteral("Rank Source"), parent);
    auto* layout = new QVBoxLayout(group);
    buttons = new QButtonGroup(group);
    for (const SourceChoice& choice : kSources) {
        auto* radio = new QRadioButton(QString::fromLatin1(choice.text), group);
        buttons->addButton(radio, static_cast<int>(choice.source));
        layout->addWidget(radio);
        // The button is hidden, not left out, so looking it up by id still finds it for every
        // field set.
        if (choice.source == RankSource::ScanFile) radio->setVisible(proSearch);
    }
    return group;
}

shared::CFmtNumberEdit* ValueEdit(QWidget* parent, double value) {
    auto* edit = new shared::CFmtNumberEdit(parent);
    edit->SetFormat(marketdb::PriceFormat::TwoDecimals);
    edit->SetRange(kLowest, kHighest);
    edit->SetValue(value);
    return edit;
}

}  // namespace

// The order matters: the preferences come before ReadFields, which tests complex_, and ReadFields
// before LayOut, which checks the button for sourceAtStart_. If the criteria file cannot be
// opened, the constructor stops early with criteria_ empty and no layout or buttons made.
CFieldCriteriaDlg::CFieldCriteriaDlg(const std::string& fieldSet, const std::vector<FieldLine>& selected,
                                     QWidget* parent)
    : QDialog(parent),
      fieldSet_(fieldSet),
      complex_(false),
      rankView_(true),
      heading1_(new QLabel(this)),
      heading2_(new QLabel(this)),
      lines_(new QListWidget(this)),
      view_(new QPushButton(this)),
      sources_(nullptr),
      list_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Criteria for Selected Fields"));
    criteria_ = OpenOrCreate<CritData>(kFundCritName);
    if (!criteria_) {
        ErrorBox(parent, "Unable to open your Fundamental Criteria File!");
        return;
    }
    const platform::IniFile settings(SettingsPath());
    complex_ = ReadPreferences(settings).complex;
    rankView_ = settings.GetInt("ViewCritera", "VIEWRANK", 1) != 0;
    lastOrder_ = settings.GetString(kRankFields, "ORDER", "A").front();
    lastSource_ = settings.GetString(kRankFields, "SOURCE", "M").front();
    ReadFields(selected);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The headings and lines are aligned with spaces, so the columns only match when all three
    // controls use the same fixed-width font.
    for (QWidget* control : std::initializer_list<QWidget*>{heading1_, heading2_, lines_}) control->setFont(fixed);
    lines_->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(100, QLatin1Char('M'))));
    lines_->setMinimumHeight(QFontMetrics(fixed).height() * 12);

    list_->setEditable(true);
    list_->lineEdit()->setMaxLength(8);
    list_->setMinimumWidth(list_->fontMetrics().averageCharWidth() * 14);
    list_->addItems(UserListNames());
    std::string list = settings.GetString(kRankFields, "LIST");
    // With no list remembered for ranking, the suite's current list is proposed. Either way the
    // starting name is kept, so that accept() can tell whether it was changed.
    if (list.empty()) list = platform::SuiteProfile().GetString("Roster", "List");
    list_->setCurrentText(ToQString(list));
    listAtStart_ = list;

    LayOut();
    ShowLines();
    lines_->setCurrentRow(0);
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// The criteria stored for each selected field; ranked fields share one source unless the criteria are complex.
void CFieldCriteriaDlg::ReadFields(const std::vector<FieldLine>& selected) {
    const char letter = SourceLetter(fieldSet_);
    for (const FieldLine& line : selected) {
        // Skipped fields get no line either, so a row in the list is an index into fields_ but not
        // into `selected`.
        if (line.locationError) continue;
        CriteriaField field{line.name, CritDesc{line.number, letter}};
        // Criteria are looked up by field number and source letter together; a field without
        // stored criteria keeps the ones it was just constructed with.
        if (const auto found = criteria_->FindCritera(line.number, letter)) {
            field.criteria = *found;
            // Cuts the weight to a whole number, as the weight edit shows it: 12.7 becomes 12.
            field.criteria.weight = static_cast<int>(found->weight);
            field.criteria.lower = static_cast<float>(found->lower);
            field.criteria.upper = static_cast<float>(found->upper);
            // The first ranked field with a source settles sourceAtStart_; later ones no longer
            // change it.
            if (field.criteria.ranked && sourceAtStart_ == RankSource::None) {
                sourceAtStart_ = field.criteria.rankSource;
            }
        }
        fields_.push_back(std::move(field));
    }
    // Brings fields stored with differing sources into line. If the first ranked field uses a
    // sector and the second the master list, both now use the sector.
    if (!complex_) {
        for (CriteriaField& field : fields_) {
            if (field.criteria.ranked) field.criteria.rankSource = sourceAtStart_;
        }
    }
}

void CFieldCriteriaDlg::LayOut() {
    auto* setButton = new QPushButton(QStringLiteral("&Set Rank or Range for Field..."), this);
    auto* codesButton = new QPushButton(QStringLiteral("Set &User Report Codes..."), this);
    connect(view_, &QPushButton::clicked, this, &CFieldCriteriaDlg::SwitchView);
    connect(setButton, &QPushButton::clicked, this, &CFieldCriteriaDlg::EditField);
    connect(codesButton, &QPushButton::clicked, this, &CFieldCriteriaDlg::ReportCodes);
    connect(lines_, &QListWidget::itemDoubleClicked, this, &CFieldCriteriaDlg::EditField);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading1_);
    layout->addWidget(heading2_);
    layout->addWidget(lines_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(view_);
    row->addWidget(setButton);
    row->addWidget(codesButton);
    row->addStretch();
    layout->addLayout(row);
    auto* sourceRow = new QHBoxLayout;
    QGroupBox* group = SourceGroup(this, sources_, fieldSet_ == "PROSEARCH");
    sourceRow->addWidget(group);
    auto* listForm = new QFormLayout;
    listForm->addRow(QStringLiteral("&List:"), list_);
    sourceRow->addLayout(listForm);
    sourceRow->addStretch();
    layout->addLayout(sourceRow);
    layout->addWidget(shared::OkCancelButtons(*this));
    const RankSource shared = sourceAtStart_ == RankSource::None ? RankSource::Master : sourceAtStart_;
    // SourceGroup has just created sources_, so nothing before that call may use it. With no
    // ranked field the master list is checked.
    if (auto* button = sources_->button(static_cast<int>(shared))) button->setChecked(true);
    // With complex criteria any field may ask for a list, so the box stays enabled; otherwise it
    // follows the shared source.
    const auto enableList = [this] { list_->setEnabled(complex_ || UsesList(SharedSource())); };
    connect(sources_, &QButtonGroup::idClicked, this, enableList);
    // idClicked is sent for clicks by the user and not for setChecked, so the first state has to
    // be set by hand.
    enableList();
    // Each field then carries its own source, and the code that reads the shared one tests
    // complex_ first.
    group->setVisible(!complex_);
    if (complex_)
        static_cast<QLabel*>(listForm->labelForField(list_))->setText(QStringLiteral("&List for ranked fields:"));
}

CFieldCriteriaDlg::~CFieldCriteriaDlg() = default;

// Rebuilds all lines from fields_, so it must run after each change to a field or to the view.
// Clearing the list loses the current row, which is why the row is saved first.
void CFieldCriteriaDlg::ShowLines() {
    const int current = std::max(0, lines_->currentRow());
    lines_->clear();
    for (const CriteriaField& field : fields_) {
        lines_->addItem(ToQString(rankView_ ? RankingLine(field.name, field.criteria, complex_)
                                            : RangeLine(field.name, field.criteria)));
    }
    if (rankView_) {
        heading1_->setText(QStringLiteral("                                Sort         Rating") +
                           (complex_ ? QStringLiteral("       Rank") : QString()));
        heading2_->setText(QStringLiteral("Selected Field                  Order        Weight") +
                           (complex_ ? QStringLiteral("       Source") : QString()));
        view_->setText(QStringLiteral("&View Valid Data Ranges"));
    } else {
        heading1_->setText(
            QStringLiteral("                                     Valid Lower               Valid Upper"));
        heading2_->setText(
            QStringLiteral("Selected Field                       Data  Range               Data  Range"));
        view_->setText(QStringLiteral("&View Ranking Criteria"));
    }
    // With no fields the count is 0 and the row becomes -1, which leaves nothing selected;
    // EditField returns on such a row.
    lines_->setCurrentRow(std::min(current, lines_->count() - 1));
}

void CFieldCriteriaDlg::SwitchView() {
    rankView_ = !rankView_;
    ShowLines();
}

RankSource CFieldCriteriaDlg::SharedSource() const {
    const int id = sources_->checkedId();
    // checkedId() gives -1 when no button is checked, which is read as the master list.
    return id < 0 ? RankSource::Master : static_cast<RankSource>(id);
}

void CFieldCriteriaDlg::EditField() {
    const int row = lines_->currentRow();
    if (row < 0 || row >= static_cast<int>(fields_.size())) return;
    CriteriaField& field = fields_[static_cast<std::size_t>(row)];
    // The defaults below go into a copy, so a cancelled edit leaves the field as it was, without
    // limits or an order it never had.
    CriteriaField proposed = field;
    CritDesc& c = proposed.criteria;
    // An unranked field has no order or source worth showing, so it is offered those used last;
    // they count only if the person ticks the rank box.
    if (!c.ranked) {
        c.order = lastOrder_;
        c.rankSource = complex_ ? static_cast<RankSource>(lastSource_) : SharedSource();
    }
    platform::IniFile settings(SettingsPath());
    // Noted before the dialog runs, because the accepted criteria may have both limits by then.
    const bool missingLimit = !c.hasLower || !c.hasUpper;
    if (!c.hasLower) {
        c.lower = kLowest;
        c.lowerComparison = settings.GetString(kRangeFields, "LOWERSIGN", "G").front();
    }
    if (!c.hasUpper) {
        c.upper = kHighest;
        c.upperComparison = settings.GetString(kRangeFields, "UPPERSIGN", "L").front();
    }
    CSetCriteriaDlg edit(proposed, complex_, fieldSet_ == "PROSEARCH", this);
    if (edit.exec() != QDialog::Accepted) return;
    changed_ = changed_ || edit.Changed();
    field.criteria = edit.Criteria();
    // Without complex criteria the inner dialog shows no source and returns the one it was given,
    // which may be older than the radio button now checked.
    if (!complex_ && field.criteria.ranked) field.criteria.rankSource = SharedSource();
    lastOrder_ = field.criteria.order;
    if (complex_) lastSource_ = static_cast<char>(field.criteria.rankSource);
    // The comparison signs become the new defaults only when the field came in without one of its
    // limits. Adjusting a field that already had both leaves the remembered signs alone.
    if (missingLimit) {
        (void)settings.Edit([&field](platform::IniText& text) {
            text.Set(kRangeFields, "LOWERSIGN", std::string(1, field.criteria.lowerComparison));
            text.Set(kRangeFields, "UPPERSIGN", std::string(1, field.criteria.upperComparison));
        });
    }
    ShowLines();
    lines_->setCurrentRow(row);
}

void CFieldCriteriaDlg::ReportCodes() {
    CReportCodeDlg codes(fieldSet_, fields_, std::max(0, lines_->currentRow()), this);
    // The report codes have no line in this list, so a change to them is only noted for modified_.
    if (codes.exec() == QDialog::Accepted && codes.Changed()) changed_ = true;
}

// For a shared source the checked button alone decides; with complex criteria one ranked field
// that uses a list is enough.
bool CFieldCriteriaDlg::NeedsList() const {
    if (!complex_) return UsesList(SharedSource());
    return std::ranges::any_of(
        fields_, [](const CriteriaField& f) { return f.criteria.ranked && UsesList(f.criteria.rankSource); });
}

// Checks the list name, then the report code settings, and only then stores the criteria. A
// refused list returns before anything is written.
void CFieldCriteriaDlg::accept() {
    // The radio button may have been changed since the fields were read or edited, so its source
    // is copied to the ranked fields here, before they are stored.
    if (!complex_) {
        lastSource_ = static_cast<char>(SharedSource());
        for (CriteriaField& field : fields_) {
            if (field.criteria.ranked) field.criteria.rankSource = SharedSource();
        }
    }
    const bool needsList = NeedsList();
    // The name is normalised before it is looked up and saved: " growth " becomes "GROWTH", and at
    // most eight characters are kept.
    const std::string list = platform::ToUpper(ToStdString(list_->currentText().trimmed().left(8)));
    if (needsList && list.empty()) {
        return Refuse(list_, complex_ ? "One of your fundamental fields is ranked using a List.  You must enter a List "
                                        "in order to proceed.  Press F1 for help."
                                      : "Your Ranked fundamental field(s) requires a List name.  You must enter a "
                                        "List in order to proceed.  Press F1 for help.");
    }
    if (needsList && !marketdb::ListExists(list)) return Refuse(list_, fmt::format("List {} does not exist", list));
    platform::IniFile settings(SettingsPath());
    const UrcSettings codes = ReadUrcSettings(settings);
    // Report codes can be built from one field's rating or from the overall rating. If the
    // criteria no longer supply that rating, code generation is switched off and the person is
    // told, but the OK goes on.
    if (codes.setUrc) {
        std::string reason;
        if (codes.fromField) {
            const auto field =
                std::ranges::find(fields_, codes.field, [](const CriteriaField& f) { return f.criteria.field; });
            // The field number is not enough by itself, since the same number can belong to
            // another field set; the source letters have to agree as well.
            if (field == fields_.end() || SourceLetter(codes.fieldsType) != SourceLetter(fieldSet_)) {
                reason =
                    "Report Code based upon a Fundamental Rating for a field  which is no longer part of your "
                    "list of Selected Fields.  ";
            } else if (!field->criteria.ranked) {
                reason = fmt::format(
                    "Report Code based upon a Fundamental Rating for field '{}'.   You cannot "
                    "generate a User Report Code for this field because it does not have any "
                    "ranking critera.  ",
                    platform::Trim(field->name));
            }
        } else if (std::ranges::none_of(
                       fields_, [](const CriteriaField& f) { return f.criteria.ranked && f.criteria.weight > 0; })) {
            reason =
                "Report Code based upon an overall Fundamental Rating BUT none of your Fundamental Fields have a "
                "Fundamental Weight.  ";
        }
        if (!reason.empty()) {
            (void)settings.Set("URCSettings", "SetUrc", "0");
            InformationBox(this, "Your User Report Code settings specify you wish to build a User " + reason +
                                     "User Codes will not be generated.  Press F1 for help.");
        }
    }
    for (const CriteriaField& field : fields_) {
        // A failed write keeps the dialog open. Pressing OK again starts over from the first
        // field.
        if (!criteria_->AddCritera(field.criteria)) {
            return Refuse(lines_, "Unable to store the criteria in your Fundamental Criteria File!");
        }
    }
    (void)settings.Set(kRankFields, "LIST", list);
    // Tells the caller whether the ranking basis changed. A new list name counts only when a
    // source uses it: going from "GROWTH" to "VALUE" matters for a user list but not for the
    // master list. The shared source is compared only when the fields do not have their own.
    modified_ = (needsList && list != listAtStart_) || (!complex_ && SharedSource() != sourceAtStart_) || changed_;
    QDialog::accept();
}

// QDialog ends both OK and Cancel through here, so the view and the last order and source are
// remembered either way, while the criteria are stored in accept() alone. The test covers a dialog
// whose criteria file could not be opened.
void CFieldCriteriaDlg::done(int result) {
    if (criteria_) {
        platform::IniFile settings(SettingsPath());
        (void)settings.Edit([this](platform::IniText& text) {
            text.Set("ViewCritera", "VIEWRANK", rankView_ ? "1" : "0");
            text.Set(kRankFields, "ORDER", std::string(1, lastOrder_));
            text.Set(kRankFields, "SOURCE", std::string(1, lastSource_));
        });
        criteria_.reset();
    }
    QDialog::done(result);
}

// Works on its own copy of the criteria, which accept() replaces; the caller reads the result and
// the change flag after an accepted exec.
CSetCriteriaDlg::CSetCriteriaDlg(const CriteriaField& field, bool withSource, bool proSearch, QWidget* parent)
    : QDialog(parent),
      criteria_(field.criteria),
      withSource_(withSource),
      rank_(new QCheckBox(ToQString(fmt::format("&Rank field {}", platform::Trim(field.name))), this)),
      ascending_(new QRadioButton(QStringLiteral("&Ascending"), this)),
      descending_(new QRadioButton(QStringLiteral("&Descending"), this)),
      weight_(new shared::CFmtNumberEdit(this)),
      noLower_(new QRadioButton(QStringLiteral("&No Lower Range Limit"), this)),
      lower_(new QRadioButton(QStringLiteral("&Value"), this)),
      lowerSign_(new QComboBox(this)),
      lowerValue_(ValueEdit(this, field.criteria.lower)),
      noUpper_(new QRadioButton(QStringLiteral("N&o Upper Range Limit"), this)),
      upper_(new QRadioButton(QStringLiteral("V&alue"), this)),
      upperSign_(new QComboBox(this)),
      upperValue_(ValueEdit(this, field.criteria.upper)) {
    const std::string name(platform::Trim(field.name));
    setWindowTitle(ToQString(withSource ? "Set Criterea for " + name : "Set Criteria for " + name));
    weight_->SetFormat(marketdb::PriceFormat::Whole);
    weight_->SetRange(0, 99);
    weight_->SetValue(static_cast<int>(criteria_.weight));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lowerSign_->setFont(fixed);
    upperSign_->setFont(fixed);
    lowerSign_->addItems({QStringLiteral(">="), QStringLiteral(">")});
    upperSign_->addItems({QStringLiteral("<="), QStringLiteral("<")});
    // Index 1 is the strict sign in both boxes, and accept() maps it back the same way: kGreater
    // shows as ">" and is read as kGreater again. Any other stored sign shows as the inclusive
    // one.
    lowerSign_->setCurrentIndex(criteria_.lowerComparison == kGreater ? 1 : 0);
    upperSign_->setCurrentIndex(criteria_.upperComparison == kLess ? 1 : 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rank_);
    layout->addLayout(RankRow(proSearch));
    auto* weightForm = new QFormLayout;
    weightForm->addRow(QStringLiteral("Fundamental Rating &Weight (0 to 99):"), weight_);
    layout->addLayout(weightForm);
    layout->addWidget(LimitBox(QStringLiteral("Valid Lower Data Range"), noLower_, lower_, lowerSign_, lowerValue_));
    layout->addWidget(LimitBox(QStringLiteral("Valid Upper Data Range"), noUpper_, upper_, upperSign_, upperValue_));
    layout->addWidget(shared::OkCancelButtons(*this));
    // Checked once the button groups exist, which keep each pair of choices apart.
    rank_->setChecked(criteria_.ranked);
    (criteria_.order == kDescending ? descending_ : ascending_)->setChecked(true);
    (criteria_.hasLower ? lower_ : noLower_)->setChecked(true);
    (criteria_.hasUpper ? upper_ : noUpper_)->setChecked(true);
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    connect(rank_, &QCheckBox::toggled, this, &CSetCriteriaDlg::EnableControls);
    // The boxes were checked before rank_ was connected, so the starting state is applied here
    // once.
    EnableControls();
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// The sort order beside, when the field asks for it, the source of the ranks.
QHBoxLayout* CSetCriteriaDlg::RankRow(bool proSearch) {
    auto* rankRow = new QHBoxLayout;
    auto* sort = new QGroupBox(QStringLiteral("Sort Order"), this);
    auto* inSort = new QVBoxLayout(sort);
    auto* sortButtons = new QButtonGroup(sort);
    sortButtons->addButton(ascending_);
    sortButtons->addButton(descending_);
    inSort->addWidget(ascending_);
    inSort->addWidget(descending_);
    rankRow->addWidget(sort);
    QGroupBox* sourceGroup = nullptr;
    if (withSource_) {
        sourceGroup = SourceGroup(this, sources_, proSearch);
        RankSource shown = criteria_.rankSource;
        // A field may have no source, or one whose button is hidden for this field set. Showing
        // the master list instead avoids a group with no visible choice.
        if (shown == RankSource::None || (shown == RankSource::ScanFile && !proSearch)) shown = RankSource::Master;
        sources_->button(static_cast<int>(shown))->setChecked(true);
        rankRow->addWidget(sourceGroup);
    }
    return rankRow;
}

// One end of the valid range: no limit, or a comparison with a value.
QGroupBox* CSetCriteriaDlg::LimitBox(const QString& title, QRadioButton* none, QRadioButton* value, QComboBox* sign,
                                     shared::CFmtNumberEdit* edit) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    auto* buttons = new QButtonGroup(box);
    buttons->addButton(none);
    buttons->addButton(value);
    grid->addWidget(none, 0, 0, 1, 3);
    grid->addWidget(value, 1, 0);
    grid->addWidget(sign, 1, 1);
    grid->addWidget(edit, 1, 2);
    // One connection is enough: the two buttons exclude each other, so `none` toggles whichever of
    // them is clicked.
    connect(none, &QRadioButton::toggled, this, &CSetCriteriaDlg::EnableControls);
    return box;
}

// Sets every control from the current state of the buttons, so it can be called at any time. The
// limits do not depend on the rank box, because an unranked field can still have a valid range.
void CSetCriteriaDlg::EnableControls() {
    const bool ranked = rank_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{ascending_, descending_, weight_}) {
        control->setEnabled(ranked);
    }
    if (sources_ != nullptr) {
        for (QAbstractButton* button : sources_->buttons()) button->setEnabled(ranked);
    }
    lowerSign_->setEnabled(lower_->isChecked());
    lowerValue_->setEnabled(lower_->isChecked());
    upperSign_->setEnabled(upper_->isChecked());
    upperValue_->setEnabled(upper_->isChecked());
}

void CSetCriteriaDlg::accept() {
    CritDesc edited = criteria_;
    edited.hasLower = lower_->isChecked();
    edited.hasUpper = upper_->isChecked();
    edited.lowerComparison = lowerSign_->currentIndex() == 1 ? kGreater : kGreaterOrEqual;
    edited.upperComparison = upperSign_->currentIndex() == 1 ? kLess : kLessOrEqual;
    edited.lower = lowerValue_->GetValue();
    edited.upper = upperValue_->GetValue();
    // The range is checked before the rank is looked at, so a wrong range is refused for unranked
    // fields too.
    if (!ValidRange(edited)) return Refuse(lowerValue_, "Invalid data ranges!");
    edited.ranked = rank_->isChecked();
    if (edited.ranked) {
        edited.order = descending_->isChecked() ? kDescending : kAscending;
        edited.weight = weight_->GetIntValue();
        if (sources_ != nullptr) edited.rankSource = static_cast<RankSource>(sources_->checkedId());
    } else {
        // An unranked field is stored with blank ranking values, so no old weight or source
        // remains in it.
        edited.order = ' ';
        edited.rankSource = RankSource::None;
        edited.weight = 0;
    }
    const CritDesc& was = criteria_;
    // Order, weight and source count only while the field is ranked, and a limit's value only
    // while the limit is on. EditField may have proposed order 'A' for an unranked field; OK
    // without ranking turns it into ' ', which must not pass for a change.
    changed_ = edited.ranked != was.ranked ||
               (edited.ranked && (edited.order != was.order || edited.weight != was.weight ||
                                  (withSource_ && edited.rankSource != was.rankSource))) ||
               edited.hasLower != was.hasLower || edited.hasUpper != was.hasUpper ||
               (edited.hasLower && (edited.lower != was.lower || edited.lowerComparison != was.lowerComparison)) ||
               (edited.hasUpper && (edited.upper != was.upper || edited.upperComparison != was.upperComparison));
    // `was` refers to criteria_, so the comparison has to be finished before this assignment.
    criteria_ = edited;
    QDialog::accept();
}

}  // namespace tickvane::fundamentals
