/*
 * Builds the property sheet's pages, which edit the chart settings, the item colours and either
 * the scan thresholds or a realtime chart's interval buttons. Each page takes a copy of the
 * present values in its constructor and marks itself modified on an edit. Apply writes the page's
 * values to where the charts read them, and Cancel writes the copy back. An Apply that returns
 * false has written nothing to the settings or the chart.
 */
#include "chart/app/settings/plot_property_sheet.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chart/app/settings/palette_editor.h"
#include "chart/core/view/realtime_plot.h"

namespace tickvane::chart {
namespace {

constexpr int kMinRating = 1;
constexpr int kMaxRating = 100;

QSpinBox* RatingBox(int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(kMinRating, kMaxRating);
    // Stepping up from 100 goes on at 1, and down from 1 at 100.
    box->setWrapping(true);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

// The form is filled from saved_, so saved_ must stay declared before form_ in the class.
CPlotSettingsPage::CPlotSettingsPage(ChartSettings& settings, bool newsAvailable, const ChartRefresh& refresh)
    : PropertyPage(QStringLiteral("Settings")),
      settings_(settings),
      refresh_(refresh),
      saved_(DisplaySettings::Of(settings)),
      form_(new SettingsForm(saved_, newsAvailable, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addStretch();
    connect(form_, &SettingsForm::changed, this, [this] { SetModified(); });
}

// The form yields no values when it can't be read; the page then reports failure before the
// settings or the charts are touched.
bool CPlotSettingsPage::Apply() {
    const auto values = form_->Read();
    if (!values) return false;
    values->WriteTo(settings_);
    refresh_.RefreshAll();
    return true;
}

// Restores the values from construction, however many times Apply ran in between, and redraws even
// if it never did.
void CPlotSettingsPage::Cancel() {
    saved_.WriteTo(settings_);
    refresh_.RefreshAll();
}

// The colours are not part of ChartSettings: they are read with CurrentItemColors and written with
// SetItemColors, so the page needs no settings reference.
CPlotColorPage::CPlotColorPage(const ChartRefresh& refresh)
    : PropertyPage(QStringLiteral("Colors")),
      refresh_(refresh),
      saved_(CurrentItemColors()),
      editor_(new PaletteEditor(ChartItemEntries(), 0, true, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    connect(editor_, &PaletteEditor::entryChanged, this, [this] { SetModified(); });
    connect(editor_, &PaletteEditor::entriesReset, this, [this] { SetModified(); });
}

bool CPlotColorPage::Apply() {
    std::array<int, platform::kColorItemCount> colors{};
    // Entry i supplies the colour of item i, so ChartItemEntries has to list the items in that
    // same order, one for each colour.
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = editor_->Entries()[i].current;
    SetItemColors(colors);
    refresh_.RefreshAll();
    return true;
}

void CPlotColorPage::Cancel() {
    SetItemColors(saved_);
    refresh_.RefreshAll();
}

// The saved thresholds come from the settings, not from the boxes, which hold only 1 to 100. A
// stored 0 would show as 1, yet Cancel would put 0 back.
CPlotERPage::CPlotERPage(ChartSettings& settings)
    : PropertyPage(QStringLiteral("ER Scan")),
      settings_(settings),
      savedUp_(settings.erScanUp),
      savedDown_(settings.erScanDown),
      up_(RatingBox(settings.erScanUp, this)),
      down_(RatingBox(settings.erScanDown, this)) {
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Up >="), up_);
    form->addRow(QStringLiteral("&Down >="), down_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    // Connected after RatingBox has set the values, so a freshly opened page does not count as
    // modified.
    for (QSpinBox* box : {up_, down_}) connect(box, &QSpinBox::valueChanged, this, [this] { SetModified(); });
}

// Only stores the thresholds; unlike the settings and colour pages it refreshes no chart.
bool CPlotERPage::Apply() {
    settings_.erScanUp = up_->value();
    settings_.erScanDown = down_->value();
    return true;
}

void CPlotERPage::Cancel() {
    settings_.erScanUp = savedUp_;
    settings_.erScanDown = savedDown_;
}

CPlotScalingPage::CPlotScalingPage(RealtimePlot& view, ChartSettings& settings)
    : PropertyPage(QStringLiteral("Scaling")), view_(&view), settings_(settings), tabs_(nullptr) {
    // The tabs are created only after this loop, because they copy saved_ when constructed.
    for (int i = 0; i < kIntervalButtons; ++i) saved_[static_cast<std::size_t>(i)] = view.Interval(i);
    tabs_ = new IntervalTabs(saved_, view.CurrentInterval(), this);
    auto* useForNew = new QPushButton(QStringLiteral("&Use these settings for new charts"), this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(useForNew);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(row);
    connect(tabs_, &IntervalTabs::changed, this, [this] { SetModified(); });
    connect(useForNew, &QPushButton::clicked, this, &CPlotScalingPage::UseForNewCharts);
}

bool CPlotScalingPage::Apply() {
    if (!tabs_->Store()) return false;
    // The chart may be closed while the sheet is open, which clears the QPointer. Nothing is left
    // to change then, so the page reports success.
    if (view_.isNull()) return true;
    view_->SetIntervalButtons(tabs_->Buttons());
    // The selected interval's bars are built anew for its length.
    view_->SetInterval(view_->CurrentInterval());
    // Tells Cancel that the chart has something to restore; without an Apply its bars are not
    // rebuilt.
    applied_ = true;
    return true;
}

void CPlotScalingPage::Cancel() {
    // The chart shows what it had before an Apply, bars included.
    if (!applied_ || view_.isNull()) return;
    view_->SetIntervalButtons(saved_);
    view_->SetInterval(view_->CurrentInterval());
    applied_ = false;
}

// Writes to the settings at once, without waiting for Apply, and leaves the open chart alone. It
// stores the open tab first, so the defaults include what the fields show.
void CPlotScalingPage::UseForNewCharts() {
    if (!tabs_->Store()) return;
    settings_.intervals = tabs_->Buttons();
    settings_.currentInterval = tabs_->Selected();
}

CPlotPropertySheet::CPlotPropertySheet(ChartSettings& settings, bool newsAvailable, const ChartRefresh& refresh,
                                       QWidget* parent, RealtimePlot* realtime)
    : PropertySheet(QStringLiteral("Plot properties"), parent) {
    AddPage(new CPlotSettingsPage(settings, newsAvailable, refresh));
    AddPage(new CPlotColorPage(refresh));
    // The third page depends on whether a realtime chart was passed; a null `realtime` gives the
    // scan thresholds.
    if (realtime != nullptr)
        AddPage(new CPlotScalingPage(*realtime, settings));
    else
        AddPage(new CPlotERPage(settings));
    SetCurrentPage(0);
}

}  // namespace tickvane::chart
