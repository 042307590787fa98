/*
 * Builds the settings dialogs and moves their values between the controls and the ini file at
 * SettingsPath(). The preferences and report code dialogs read their section in the constructor
 * and write it back in accept() through one Edit call. They reach QDialog::accept() only when that
 * write succeeded, so a failed save leaves the dialog open. The data source dialog stores nothing:
 * its choice is read from FieldSet(). The two that save also meet in the hint flags, since
 * ResetHints() turns on the SetUrc flag that CReportCodeDlg::accept() tests and may turn off.
 */
#include "fundamentals/app/settings_dlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "fundamentals/app/boxes.h"
#include "fundamentals/app/small_dialogs.h"
#include "fundamentals/data/balsheet_settings.h"
#include "platform/home.h"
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

constexpr std::string_view kPreferences = "Preferences";
constexpr std::string_view kHints = "HintSettings";
constexpr std::string_view kCodes = "URCSettings";

// Switches are kept in the file as the text 1 or 0. Both results are string literals, so the
// pointer stays valid however long it is held.
const char* Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(QWidget* parent)
    : QDialog(parent),
      noRatingWithNA_(new QCheckBox(QStringLiteral("Do not compute an overall fundamental rating when a field of the "
                                                   "ticker is not &available"),
                                    this)),
      logNoData_(new QCheckBox(QStringLiteral("Log tickers without fundamental &data"), this)),
      logInactive_(new QCheckBox(QStringLiteral("Log &inactive tickers"), this)),
      logNA_(new QCheckBox(QStringLiteral("Log fields that are &not available"), this)),
      createReport_(new QCheckBox(QStringLiteral("Create a Fundamental &Report"), this)),
      createReportList_(new QCheckBox(QStringLiteral("Create a Report &List"), this)),
      limit_(new shared::CFmtNumberEdit(this)),
      resetHints_(new QPushButton(QStringLiteral("Reset &Hints"), this)) {
    setWindowTitle(QStringLiteral("Fundamental Preferences"));
    const platform::IniFile settings(SettingsPath());
    const fundamentals::Preferences preferences = ReadPreferences(settings);
    // The box says the opposite of the stored setting, so it is inverted here and again in
    // accept(). With IgnoreNA stored as 1 the box starts clear, and OK without a change writes 1
    // back. Dropping only one of the two inversions would flip the setting on every save.
    noRatingWithNA_->setChecked(!preferences.ignoreNA);
    logNoData_->setChecked(preferences.logNoData);
    logInactive_->setChecked(preferences.logInactive);
    logNA_->setChecked(preferences.logNA);
    createReport_->setChecked(preferences.createReport);
    createReportList_->setChecked(preferences.createReportList);
    limit_->SetFormat(marketdb::PriceFormat::Whole);
    limit_->SetRange(1, 10000);
    limit_->SetValue(preferences.listTickerLimit);
    // The report list and its limit mean something only when a report is made, so both follow
    // createReport_.
    const auto enable = [this] {
        createReportList_->setEnabled(createReport_->isChecked());
        limit_->setEnabled(createReport_->isChecked());
    };
    // Called once by hand because the setChecked calls above ran before the signal was connected.
    enable();
    connect(createReport_, &QCheckBox::toggled, this, enable);
    connect(resetHints_, &QPushButton::clicked, this, &CPreferencesDlg::ResetHints);

    auto* layout = new QVBoxLayout(this);
    auto* rating = new QGroupBox(QStringLiteral("Ranking"), this);
    auto* inRating = new QVBoxLayout(rating);
    inRating->addWidget(noRatingWithNA_);
    layout->addWidget(rating);
    auto* log = new QGroupBox(QStringLiteral("System message log"), this);
    auto* inLog = new QVBoxLayout(log);
    for (QCheckBox* box : {logNoData_, logInactive_, logNA_}) inLog->addWidget(box);
    layout->addWidget(log);
    auto* report = new QGroupBox(QStringLiteral("Report"), this);
    auto* inReport = new QFormLayout(report);
    inReport->addRow(createReport_);
    inReport->addRow(createReportList_);
    inReport->addRow(QStringLiteral("Maximum &tickers in the report list:"), limit_);
    layout->addWidget(report);
    auto* buttons = shared::OkCancelButtons(*this);
    // A button with ResetRole emits neither accepted nor rejected, so a click runs ResetHints()
    // and the dialog stays open.
    buttons->addButton(resetHints_, QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    // OK takes the focus instead of a check box, so a first press of the space bar confirms the
    // dialog and does not toggle a setting.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

void CPreferencesDlg::accept() {
    platform::IniFile settings(SettingsPath());
    const bool report = createReport_->isChecked();
    const int limit = limit_->GetIntValue();
    const bool written = settings.Edit([&](platform::IniText& text) {
        text.Set(kPreferences, "CreateReport", Flag(report));
        // The limit is written only while a report is made; otherwise its field is disabled and
        // the stored number stays as it was.
        if (report) text.SetInt(kPreferences, "ListTickerLimit", limit);
        // A report list cannot be on without a report. With the report box clear and the list box
        // still ticked but disabled, CreateReport and CreateReportList are both written as 0.
        text.Set(kPreferences, "CreateReportList", Flag(report && createReportList_->isChecked()));
        text.Set(kPreferences, "IgnoreNA", Flag(!noRatingWithNA_->isChecked()));
        text.Set(kPreferences, "LogNoData", Flag(logNoData_->isChecked()));
        text.Set(kPreferences, "LogInactive", Flag(logInactive_->isChecked()));
        text.Set(kPreferences, "LogNA", Flag(logNA_->isChecked()));
    });
    if (!written) return Refuse(createReport_, "Unable to save your preferences in balsheet.ini.");
    QDialog::accept();
}

// Writes to the file at once and not on OK, so Cancel does not take it back. The button is
// disabled first, which limits the reset to once for each opening of the dialog.
void CPreferencesDlg::ResetHints() {
    resetHints_->setEnabled(false);
    platform::IniFile settings(SettingsPath());
    (void)settings.Edit([](platform::IniText& text) {
        // The value 1 means that the hint is shown again. SetUrc is the key that
        // CReportCodeDlg::accept() reads.
        for (const char* key : {"ImportFields", "NewStrat", "ModifyFields", "SetUrc", "ChangeFieldType"}) {
            text.Set(kHints, key, "1");
        }
    });
    InformationBox(this, "All program hints have been reset.");
}

// The first letter of the service decides what the second button offers: the Dial/Data fields for
// D, the ProSearch fields for anything else. FieldSet() repeats the same test, so the two must
// change together.
CDataSourceDlg::CDataSourceDlg(const std::string& fieldSet, const std::string& service, QWidget* parent)
    : QDialog(parent),
      service_(service),
      marketGuide_(new QRadioButton(QStringLiteral("&Market Guide fields"), this)),
      other_(new QRadioButton(
          service.starts_with('D') ? QStringLiteral("&Dial/Data fields") : QStringLiteral("&ProSearch fields"), this)) {
    const platform::IniFile communications(platform::GetProjectPath() / "qorcom.ini");
    // The service's display name comes from another ini file, with Dial/Data when there is no
    // entry, and is cut to 28 characters for the caption.
    const std::string name = communications.GetString("services", service, "Dial/Data").substr(0, 28);
    setWindowTitle(ToQString("Change Fundamental Data Source for " + name));
    (fieldSet.starts_with('M') ? marketGuide_ : other_)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Fundamental fields to follow"), this);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(marketGuide_);
    inGroup->addWidget(other_);
    layout->addWidget(group);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

// Depends only on the buttons and service_. For a service starting with D the result is
// MARKETGUIDE or DIALDATA, for others MARKETGUIDE or PROSEARCH.
std::string CDataSourceDlg::FieldSet() const {
    if (marketGuide_->isChecked()) return "MARKETGUIDE";
    return service_.starts_with('D') ? "DIALDATA" : "PROSEARCH";
}

// fields_ is a reference to the caller's vector, and the rows of field_ are indexes into it. The
// vector must outlive the dialog and keep its order while the dialog is open, because accept()
// looks up the chosen row in it.
CReportCodeDlg::CReportCodeDlg(const std::string& fieldSet, const std::vector<CriteriaField>& fields, int current,
                               QWidget* parent)
    : QDialog(parent),
      fieldSet_(fieldSet),
      fields_(fields),
      generate_(new QCheckBox(QStringLiteral("&Generate User Report Code"), this)),
      prefix_(new QLineEdit(this)),
      overwrite_(new QCheckBox(QStringLiteral("&Overwrite existing User Report Codes"), this)),
      fromRating_(new QRadioButton(QStringLiteral("Overall Fundamental &Rating"), this)),
      fromField_(new QRadioButton(QStringLiteral("Rank from Fundamental &Field"), this)),
      field_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("User Report Code Settings"));
    const platform::IniFile settings(SettingsPath());
    UrcSettings codes = ReadUrcSettings(settings);
    std::int16_t number = -1;
    if (codes.setUrc) {
        // A field number is used only with the source it was saved for. When the saved source
        // letter differs from that of the current field set, the number is dropped and the
        // generate box starts clear.
        if (SourceLetter(codes.fieldsType) == SourceLetter(fieldSet)) {
            number = codes.field;
        } else {
            number = kNoField;
            codes.setUrc = false;
        }
    }
    field_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Proposes the caller's line unless a field carries the saved number. With field numbers 12,
    // 40 and 7 and a saved 40, row 1 is chosen whatever `current` was.
    int chosen = current;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        field_->addItem(ToQString(fields[i].name));
        if (fields[i].criteria.field == number) chosen = static_cast<int>(i);
    }
    // A negative `current` without a match would leave the box with no selection, so the first row
    // is taken instead.
    field_->setCurrentIndex(std::max(0, chosen));
    prefix_->setMaxLength(3);
    prefix_->setText(ToQString(codes.prefix));
    overwrite_->setChecked(codes.overwrite);
    (codes.fromField ? fromField_ : fromRating_)->setChecked(true);
    generate_->setChecked(codes.setUrc);
    connect(generate_, &QCheckBox::toggled, this, &CReportCodeDlg::EnableControls);
    // Needed even after the connect, because a generate box that starts clear has not sent a
    // toggled signal.
    EnableControls();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(generate_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User Report Code &Prefix:"), prefix_);
    form->addRow(overwrite_);
    layout->addLayout(form);
    auto* from = new QGroupBox(QStringLiteral("Generate from"), this);
    auto* inFrom = new QVBoxLayout(from);
    inFrom->addWidget(fromRating_);
    inFrom->addWidget(fromField_);
    inFrom->addWidget(field_);
    layout->addWidget(from);
    layout->addWidget(shared::OkCancelButtons(*this));
    shared::FitCaption(*this);
    shared::CentreOnOwner(*this, parent);
}

void CReportCodeDlg::EnableControls() {
    const bool on = generate_->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{prefix_, overwrite_, fromRating_, fromField_, field_}) {
        control->setEnabled(on);
    }
}

void CReportCodeDlg::accept() {
    platform::IniFile settings(SettingsPath());
    // Read before the edit, so that the changes can be measured against what the file held until
    // now.
    const UrcSettings before = ReadUrcSettings(settings);
    const bool on = generate_->isChecked();
    const bool fromField = fromField_->isChecked();
    const std::string prefix = ToStdString(prefix_->text());
    const int row = field_->currentIndex();
    // Stays null when no row is selected, as with an empty field list; the code below tests for
    // that before using it.
    const CriteriaField* field = row >= 0 && row < static_cast<int>(fields_.size()) ? &fields_[row] : nullptr;
    if (on) {
        // An overall rating needs at least one field that is both ranked and has a weight above
        // zero. This is tested only when the codes come from the overall rating.
        if (!fromField && std::ranges::none_of(fields_, [](const CriteriaField& f) {
                return f.criteria.ranked && f.criteria.weight > 0;
            })) {
            return Refuse(fromRating_,
                          "None of your Fundamental Fields have a Fundamental Rating Weight.  Therefore, "
                          "you will be unable to create a User Report Code based upon a Fundamental "
                          "Rating.  Press F1 for help.");
        }
        if (fromField && (field == nullptr || !field->criteria.ranked)) {
            return Refuse(field_, fmt::format("You cannot generate a User Report Code for field '{}' because it does "
                                              "not have any ranking criteria.  Press F1 for help.",
                                              field != nullptr ? platform::Trim(field->name) : ""));
        }
        // With the maximum length of 3 set in the constructor, this lets through only a full
        // prefix.
        if (prefix.size() < 3) return Refuse(prefix_, "The User Report Code Prefix must have three characters!");
        if (std::ranges::any_of(prefix, [](char c) { return c < 'A' || c > 'Z'; })) {
            return Refuse(prefix_, "The User Report Code Prefix may only contain letters of the alphabet!");
        }
    }
    // The overall rating has no field of its own and is represented by kNoField.
    const std::int16_t number = fromField && field != nullptr ? field->criteria.field : kNoField;
    const bool written = settings.Edit([&](platform::IniText& text) {
        text.Set(kCodes, "SetUrc", Flag(on));
        // Turning the codes off writes only SetUrc. The prefix, the source and the other choices
        // stay in the file for the next time they are turned on.
        if (!on) return;
        text.Set(kCodes, "FieldsType", fieldSet_);
        text.Set(kCodes, "Overwrite", Flag(overwrite_->isChecked()));
        text.Set(kCodes, "UrcCode", prefix);
        text.Set(kCodes, "GenerateFrom", Flag(fromField));
        if (fromField) text.SetInt(kCodes, "FieldNum", number);
    });
    if (!written) return Refuse(generate_, "Unable to save the User Report Code settings in balsheet.ini.");
    // Compares with the file, not with the controls as first shown. Off before and off now is no
    // change, even if the prefix was edited. When on, a different field number counts only if the
    // codes are made from a field. If the constructor cleared the box because of another source,
    // leaving it clear counts as a change, since the file still had SetUrc on.
    changed_ = on != before.setUrc || (on && (prefix != before.prefix || overwrite_->isChecked() != before.overwrite ||
                                              fromField != before.fromField || (fromField && number != before.field)));
    // Comes after the save, so the hint cannot hold up the settings. A missing flag reads as 1 and
    // shows the hint; ticking its box stores 0, which keeps it away until ResetHints() writes 1.
    if (on && settings.GetInt(kHints, "SetUrc", 1) == 1 &&
        ShowHint(this, QStringLiteral("Hint: Setting User Report Codes"),
                 {QStringLiteral("Setting Fundamental User Report Codes is a time consuming process and is best "
                                 "performed during data communication update at the end of the day where the time "
                                 "constraint is minimal.")})) {
        (void)settings.Set(kHints, "SetUrc", "0");
    }
    QDialog::accept();
}

}  // namespace tickvane::fundamentals
