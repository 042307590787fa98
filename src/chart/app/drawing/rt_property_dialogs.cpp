/*
 * Each point of the drawing gets a list of days, a list of that day's times and a price. The rows
 * of the day list match days_ and the rows of the time list match the chosen day's times, so
 * accept() turns two row numbers back into a moment by plain indexing; neither list may be sorted
 * or filtered on its own. days_ is filled once, in the constructor. Subclasses call AddPoint, then
 * AddRow if needed, then Finish, and add their own value in Apply().
 */
#include "chart/app/drawing/rt_property_dialogs.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "chart/app/drawing/drawing_property_dialogs.h"
#include "marketdb/calendar/date_text.h"
#include "marketdb/calendar/days.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr auto kPriceFormat = marketdb::PriceFormat::FourDecimals;

}  // namespace

RealtimePropertyDialog::RealtimePropertyDialog(drawings::Attribute& drawing, const quotes::LiveSeries& series,
                                               const QString& caption, QWidget* parent)
    : QDialog(parent), drawing_(drawing), series_(series), days_(LiveDays(series)) {
    setWindowTitle(caption);
    new QVBoxLayout(this);
}

// Call it for point 0 first, then 1: accept() uses the position in points_ as the point number.
void RealtimePropertyDialog::AddPoint(int i, const QString& group) {
    Point point{new QComboBox(this), new QComboBox(this), new shared::CFmtNumberEdit(this)};
    point.day->setObjectName(QStringLiteral("day%1").arg(i));
    point.time->setObjectName(QStringLiteral("time%1").arg(i));
    for (const LiveDay& day : days_) point.day->addItem(shared::ToQString(marketdb::jdate2str(day.day)));
    point.price->SetFormat(kPriceFormat);
    point.price->SetValue(drawing_.Price(i));
    // The point's own bar, else the one that holds its moment; with neither the lists start empty and OK keeps it.
    const auto choice = ChoiceOf(days_, series_, drawing_.Point(i));
    // A combo box selects its first row by itself when items are added, so -1 must be set
    // explicitly; otherwise OK would move a point without a matching bar to the first day.
    point.day->setCurrentIndex(choice ? static_cast<int>(choice->day) : -1);
    if (choice) {
        // The times have to be filled before the row is chosen, because FillTimes ends by
        // selecting row 0.
        FillTimes(point, choice->day);
        point.time->setCurrentIndex(static_cast<int>(choice->time));
    }
    // `activated` comes only from the user's choice, so the setCurrentIndex calls above do not
    // reset the time. `point` is captured by value: it is a local of three pointers, and a
    // reference would dangle once this method returns.
    connect(point.day, &QComboBox::activated, this, [this, point](int day) {
        if (day >= 0) FillTimes(point, static_cast<std::size_t>(day));
    });
    QFormLayout& form = PointFormOf(*this, plainForm_, group);
    form.addRow(QStringLiteral("&Date"), point.day);
    form.addRow(QStringLiteral("T&ime"), point.time);
    form.addRow(QStringLiteral("&Price"), point.price);
    points_.push_back(point);
}

// Row numbers of the previous day mean other times here, so the choice goes back to the first
// time. For a day without times the list stays without a selection, and accept() then leaves the
// moment alone.
void RealtimePropertyDialog::FillTimes(const Point& point, std::size_t day) {
    point.time->clear();
    for (const marketdb::TimeOfDay time : days_[day].times) point.time->addItem(shared::ToQString(LiveTimeText(time)));
    point.time->setCurrentIndex(0);
}

QFormLayout& RealtimePropertyDialog::PlainForm() {
    return PlainFormOf(*this, plainForm_);
}

void RealtimePropertyDialog::AddRow(const QString& label, QWidget* field) {
    PlainForm().addRow(label, field);
}

void RealtimePropertyDialog::Finish(QWidget* extra) {
    if (extra != nullptr) layout()->addWidget(extra);
    auto* box = shared::OkCancelButtons(*this, QDialogButtonBox::NoButton);
    box->setMinimumWidth(shared::CaptionWidth(*this));
    layout()->addWidget(box);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void RealtimePropertyDialog::accept() {
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Point& point = points_[i];
        const int at = static_cast<int>(i);
        // The price is written before the day and time are looked at, so it can be edited even for
        // a point that has no bar in the lists.
        drawing_.SetPrice(at, point.price->GetValue());
        const int day = point.day->currentIndex();
        const int time = point.time->currentIndex();
        // Without a day and a time chosen the point keeps its moment.
        if (day < 0 || time < 0) continue;
        const LiveDay& chosen = days_[static_cast<std::size_t>(day)];
        // A day row set from code does not refill the times, so the time row may still count from
        // another day's longer list; such a point keeps its moment. Otherwise day row 1 with time
        // row 2 gives the point days_[1] and its times[2].
        if (static_cast<std::size_t>(time) >= chosen.times.size()) continue;
        drawing_.SetDate(at, marketdb::ctbday(chosen.day));
        drawing_.SetTime(at, chosen.times[static_cast<std::size_t>(time)]);
    }
    Apply();
    QDialog::accept();
}

CRTTrendEditDlg::CRTTrendEditDlg(QWidget* parent, drawings::Attribute& line, const quotes::LiveSeries& series)
    : RealtimePropertyDialog(line, series, QStringLiteral("Trendline Properties"), parent) {
    AddPoint(0, QStringLiteral("&Start"));
    AddPoint(1, QStringLiteral("&End"));
    extend_ = new QCheckBox(QStringLiteral("&Auto Extend"), this);
    extend_->setChecked(line.GetAutoExtend());
    Finish(extend_);
}

void CRTTrendEditDlg::Apply() {
    Drawing().SetAutoExtend(extend_->isChecked());
}

CRTTextEditDlg::CRTTextEditDlg(QWidget* parent, drawings::Attribute& text, const quotes::LiveSeries& series)
    : RealtimePropertyDialog(text, series, QStringLiteral("Text Properties"), parent) {
    // The empty group puts the point into the plain form, so the text row added below lines up
    // under the price.
    AddPoint(0, {});
    text_ = new QLineEdit(shared::ToQString(text.GetText()), this);
    text_->setMaxLength(static_cast<int>(drawings::kMaxTextLength));
    AddRow(QStringLiteral("&Text"), text_);
    Finish(nullptr);
}

void CRTTextEditDlg::Apply() {
    Drawing().SetText(shared::ToStdString(text_->text()));
}

CRTBitmapEditDlg::CRTBitmapEditDlg(QWidget* parent, drawings::Attribute& arrow, const quotes::LiveSeries& series)
    : RealtimePropertyDialog(arrow, series, QStringLiteral("Graphic properties"), parent) {
    AddPoint(0, {});
    Finish(nullptr);
}

}  // namespace tickvane::chart
