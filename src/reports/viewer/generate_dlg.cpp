/*
 * Lets the user tick report runs, once for a single generation on a chosen market day and once for
 * the stored settings. Both dialogs share the table kBoxes, whose index links a check box to its
 * flag: MakeBoxes creates the boxes in that order, and ReadBoxes and WriteBoxes rely on it. The
 * generate dialog also keeps the last valid market date and refuses to close on a day without
 * data, so its caller can read Choice and MarketDate after acceptance.
 */
#include "reports/viewer/generate_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "marketdb/calendar/date_text.h"
#include "reports/db/report_day.h"
#include "reports/db/report_settings.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/controls/fmt_date_edit.h"
#include "shared/printing/qt_text.h"

namespace tickvane::reports::viewer {
namespace {

using Member = bool GenerateChoice::*;

// The text alone does not identify a run, since daily and weekly boxes share captions; the group
// around the box tells them apart.
struct Box {
    Member member;
    const char* text;
    bool weekly;
};

// In the order of the dialog: the daily group, then the weekly one.
constexpr std::array<Box, 7> kBoxes{{
    {&GenerateChoice::dailyStock, "Stock Reports", false},
    {&GenerateChoice::dailyGroup, "Group/Sector Reports", false},
    {&GenerateChoice::dailyMutual, "Mutual Fund Reports", false},
    {&GenerateChoice::marketLog, "Market Log", false},
    {&GenerateChoice::weeklyStock, "Stock Reports", true},
    {&GenerateChoice::weeklyGroup, "Group/Sector Reports", true},
    {&GenerateChoice::weeklyMutual, "Mutual Fund Reports", true},
}};

// The two groups of check boxes, made into `boxes`.
QWidget* MakeBoxes(QWidget* parent, std::array<QCheckBox*, 7>& boxes, const QString& daily, const QString& weekly) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* dailyGroup = new QGroupBox(daily, holder);
    auto* weeklyGroup = new QGroupBox(weekly, holder);
    auto* dailyLayout = new QVBoxLayout(dailyGroup);
    auto* weeklyLayout = new QVBoxLayout(weeklyGroup);
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        // The box starts as a child of the holder, and adding it to a layout moves it under that
        // layout's group box. Qt's parent chain then deletes it, so the array holds plain pointers
        // that own nothing.
        boxes[i] = new QCheckBox(shared::ToQString(kBoxes[i].text), holder);
        (kBoxes[i].weekly ? weeklyLayout : dailyLayout)->addWidget(boxes[i]);
    }
    // The weekly group has three boxes beside four daily ones; the stretch takes the spare height
    // and keeps them at the top.
    weeklyLayout->addStretch();
    layout->addWidget(dailyGroup);
    layout->addWidget(weeklyGroup);
    return holder;
}

// Needs the pointers that MakeBoxes filled in; before that they are null.
GenerateChoice ReadBoxes(const std::array<QCheckBox*, 7>& boxes) {
    GenerateChoice choice;
    for (std::size_t i = 0; i < kBoxes.size(); ++i) choice.*kBoxes[i].member = boxes[i]->isChecked();
    return choice;
}

void WriteBoxes(const std::array<QCheckBox*, 7>& boxes, const GenerateChoice& choice) {
    for (std::size_t i = 0; i < kBoxes.size(); ++i) boxes[i]->setChecked(choice.*kBoxes[i].member);
}

}  // namespace

CGenerateDlg::CGenerateDlg(int folder, QWidget* parent)
    : QDialog(parent), folder_(folder), marketDate_(db::GetBDayReportDate()), market_(new shared::CFmtDateEdit(this)) {
    setWindowTitle(QStringLiteral("Generate Reports"));
    auto* current = new QLineEdit(shared::ToQString(marketdb::bdate2str(marketdb::GetDosDate())), this);
    current->setReadOnly(true);
    current->setFocusPolicy(Qt::NoFocus);
    // The edit starts on the same day as marketDate_, so leaving it untouched counts as no change
    // in TakeMarketDate.
    market_->SetDate(marketDate_);
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("Current Date:"), current);
    dates->addRow(QStringLiteral("Market Date:"), market_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(MakeBoxes(this, boxes_, QStringLiteral("Daily"), QStringLiteral("Weekly")));
    layout->addWidget(shared::OkCancelButtons(*this));
    connect(market_, &QLineEdit::editingFinished, this, &CGenerateDlg::TakeMarketDate);
    // Comes after MakeBoxes, because the boxes must exist before they can be ticked.
    ShowChoice(IsTreeFolder(folder_) ? ChoiceOfFolder(folder_) : DefaultChoice(marketDate_));
}

void CGenerateDlg::ShowChoice(const GenerateChoice& choice) {
    WriteBoxes(boxes_, choice);
}

void CGenerateDlg::TakeMarketDate() {
    const marketdb::BusinessDay day = market_->GetDate();
    // A missing date keeps the last valid one. An unchanged date returns early too, so that merely
    // leaving the field does not wipe out ticks made by hand.
    if (day == marketdb::kNoDate || day == marketDate_) return;
    marketDate_ = day;
    // A new day can change whether the weekly runs apply, so the defaults replace the present
    // ticks. A dialog opened from a tree folder keeps its ticks whatever the day.
    if (!IsTreeFolder(folder_)) ShowChoice(DefaultChoice(marketDate_));
}

GenerateChoice CGenerateDlg::Choice() const {
    return ReadBoxes(boxes_);
}

void CGenerateDlg::accept() {
    // Picks up a date still in the edit, so that the checks below and MarketDate work on what is
    // shown.
    TakeMarketDate();
    // TakeMarketDate does not store a missing date, so this holds only if the dialog began without
    // a report day and none has been entered since.
    if (marketDate_ == marketdb::kNoDate) {
        market_->setFocus();
        return;
    }
    // A day without data would leave every report empty: the dialog stays, and the reports as they are.
    if (const auto refused = db::NoDataForReportDay(marketDate_)) {
        QMessageBox::warning(this, windowTitle(), shared::ToQString(*refused));
        market_->setFocus();
        return;
    }
    QDialog::accept();
}

CGenerateSetupDlg::CGenerateSetupDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Setup Report Generation Parameters"));
    shared::FitCaption(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        MakeBoxes(this, boxes_, QStringLiteral("Generate Daily"), QStringLiteral("Generate at End of Week")));
    layout->addWidget(shared::OkCancelButtons(*this));
    // Shows the weekly flags as stored, whatever day it is; DefaultChoice would hide them outside
    // the end of a week.
    WriteBoxes(boxes_, StoredChoice());
}

void CGenerateSetupDlg::accept() {
    (void)StoreChoice(ReadBoxes(boxes_));
    QDialog::accept();
}

}  // namespace tickvane::reports::viewer
