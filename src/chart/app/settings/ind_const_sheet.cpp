/*
 * Builds a property sheet for one indicator, with a page for its constants and a page for its line
 * colours. Both pages work on the same indicator object and take a copy of its values when they
 * are made. Apply() puts the edited values into the indicator and Cancel() puts the copy back, and
 * both then go through StorePreferences(). The constants page also watches the tabs around it, so
 * that a typed value reaches the indicator as soon as the user turns to another page.
 */
#include "chart/app/settings/ind_const_sheet.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "chart/app/settings/constants_editor.h"
#include "chart/app/settings/palette_editor.h"
#include "chart/app/settings/scrolled_edit.h"
#include "shared/controls/caption_width.h"
#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

// The indicator must hold its final values before this is called, because the preferences are
// filled from the library's indicators. Saving comes before the charts are told to reload.
void StorePreferences(indicators::IndicatorLibrary& library, const ChartRefresh& refresh) {
    library.CopyIndicatorsToPrefs();
    (void)library.SaveTkrPrefs();
    refresh.ReloadIndicators();
    refresh.RefreshAll();
}

}  // namespace

CIndConstPage::CIndConstPage(indicators::Indicator& indicator, indicators::IndicatorLibrary& library,
                             const ChartRefresh& refresh, QWidget* parent)
    : PropertyPage(QStringLiteral("Constants"), parent),
      indicator_(indicator),
      library_(library),
      refresh_(refresh),
      saved_(indicator.GetConstants()),
      editor_(new ConstantsEditor(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    editor_->SetWrapping(true);
    editor_->Load(saved_, indicator_.GetNumConstants());
    // Connected after the first Load(), so that filling the editor here cannot mark the page as
    // modified.
    connect(editor_, &ConstantsEditor::modified, this, [this] { SetModified(); });
}

void CIndConstPage::showEvent(QShowEvent* event) {
    // The sheet makes its pages without a parent, so the constructor has no tab widget to find; by
    // the first show the page sits in its place.
    WatchLeaving();
    // The indicator may have changed while another page was shown.
    editor_->Load(indicator_.GetConstants(), indicator_.GetNumConstants(), std::max(editor_->Selected(), 0));
    PropertyPage::showEvent(event);
}

void CIndConstPage::WatchLeaving() {
    // The page is shown many times but must be connected once, or Leave() would run several times
    // for one change.
    if (tabs_ != nullptr) return;
    for (QWidget* above = parentWidget(); above != nullptr && tabs_ == nullptr; above = above->parentWidget())
        tabs_ = qobject_cast<QTabWidget*>(above);
    if (tabs_ == nullptr) return;
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        // The signal comes after the change, so shown_ remembers whether this page was the current
        // one before it. Turning from Constants to Colors finds shown_ true and another page
        // current, and runs Leave(); a change between two other pages finds it false.
        if (shown_ && tabs_->currentWidget() != this) Leave();
        shown_ = tabs_->currentWidget() == this;
    });
    shown_ = tabs_->currentWidget() == this;
}

void CIndConstPage::Leave() {
    // A typed value goes to the indicator, so the other page and a return here see it; a bad one keeps the page.
    if (editor_->Save()) {
        indicator_.SetConstants(editor_->Constants());
        return;
    }
    // Turning back waits for the event loop, so the tab widget is not switched again from inside
    // its own change signal. With the page as context, the call is dropped if the page is gone by
    // then.
    QTimer::singleShot(0, this, [this] {
        tabs_->setCurrentWidget(this);
        editor_->ValueEdit().setFocus();
        editor_->ValueEdit().selectAll();
    });
}

bool CIndConstPage::Apply() {
    // On a refused value neither the indicator nor the preferences are touched.
    if (!editor_->Save()) return false;
    indicator_.SetConstants(editor_->Constants());
    StorePreferences(library_, refresh_);
    return true;
}

void CIndConstPage::Cancel() {
    // Needed even when OK was never pressed, since Leave() may have put typed values into the
    // indicator already.
    indicator_.SetConstants(saved_);
    StorePreferences(library_, refresh_);
}

CIndColorPage::CIndColorPage(indicators::Indicator& indicator, indicators::IndicatorLibrary& library,
                             const ChartRefresh& refresh, QWidget* parent)
    : PropertyPage(QStringLiteral("Colors"), parent), indicator_(indicator), library_(library), refresh_(refresh) {
    const LineColors lines = BuildLineColorEntries(indicator_);
    saved_ = lines.entries;
    editor_ = new PaletteEditor(lines.entries, kFirstIndicatorItem, true, this);
    editor_->SetListed(lines.count);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    connect(editor_, &PaletteEditor::entryChanged, this, [this] { SetModified(); });
    connect(editor_, &PaletteEditor::entriesReset, this, [this](bool monochrome) {
        // The defaults are the indicator's own and go in at once; black and white waits for OK.
        if (!monochrome) SetColors(editor_->Entries());
        SetModified();
    });
}

void CIndColorPage::SetColors(const std::vector<ChartColorEntry>& entries) {
    // Uses the first three entries by position, so both the edited and the saved list must hold at
    // least three.
    indicator_.SetColors(entries[0].current, entries[1].current, entries[2].current);
}

bool CIndColorPage::Apply() {
    SetColors(editor_->Entries());
    StorePreferences(library_, refresh_);
    return true;
}

void CIndColorPage::Cancel() {
    // Undoes a reset to the defaults too, which reached the indicator before OK.
    SetColors(saved_);
    StorePreferences(library_, refresh_);
}

CIndConstPropertySheet::CIndConstPropertySheet(indicators::IndicatorLibrary& library, indicators::IndId id,
                                               const ChartRefresh& refresh, QWidget* parent)
    : PropertySheet(QString(), parent) {
    indicators::Indicator* indicator = library[id];
    // An unknown id gives a sheet with no pages and no title.
    if (indicator == nullptr) return;
    const std::string_view name = indicator->GetName();
    setWindowTitle(QStringLiteral("%1 indicator properties").arg(shared::ToQString(name)));
    shared::FitCaption(*this);
    if (indicator->GetNumConstants() > 0) AddPage(new CIndConstPage(*indicator, library, refresh));
    AddPage(new CIndColorPage(*indicator, library, refresh));
}

}  // namespace tickvane::chart
