/*
 * Puts palette edits into effect while the user is still making them. The editor's two signals
 * lead here: a changed entry goes to ApplyItem and a reset list to ApplyAll, and both write
 * platform colour items before calling the refresh that shows them. Without `live_` they return at
 * once and the edits stay in the editor's entries. RunChartColors keeps a snapshot so that a
 * cancelled session can be undone.
 */
#include "chart/app/settings/color_dlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "chart/app/settings/palette_editor.h"
#include "shared/controls/caption_width.h"
#include "shared/controls/dialog_buttons.h"

namespace tickvane::chart {
namespace {

// Shown only in the control panel.
bool IsBarometer(int item) {
    using platform::ColorItem;
    return item == static_cast<int>(ColorItem::PositiveBarometer) ||
           item == static_cast<int>(ColorItem::NegativeBarometer) ||
           item == static_cast<int>(ColorItem::NeutralBarometer);
}

}  // namespace

CColorDlg::CColorDlg(QWidget* parent, std::vector<ChartColorEntry> entries, int monochromeItem,
                     const ChartRefresh* live)
    : QDialog(parent), editor_(new PaletteEditor(std::move(entries), monochromeItem, true, this)), live_(live) {
    setWindowTitle(QStringLiteral("Colors"));
    shared::FitCaption(*this);
    auto* buttons = shared::OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    layout->addWidget(buttons);
    connect(editor_, &PaletteEditor::entryChanged, this, &CColorDlg::ApplyItem);
    connect(editor_, &PaletteEditor::entriesReset, this, &CColorDlg::ApplyAll);
}

const std::vector<ChartColorEntry>& CColorDlg::Entries() const {
    return editor_->Entries();
}

// The row number is used as the ColorItem itself, so the entries must stand in item order; rows
// from kColorItemCount up have no item and are skipped.
void CColorDlg::ApplyItem(int row) {
    if (live_ == nullptr || row >= platform::kColorItemCount) return;
    platform::SetQORSysColor(static_cast<platform::ColorItem>(row), Entries()[static_cast<std::size_t>(row)].current);
    if (IsBarometer(row))
        live_->RepaintPanel();
    else
        live_->RefreshAll();
}

void CColorDlg::ApplyAll() {
    if (live_ == nullptr) return;
    const auto& entries = Entries();
    for (std::size_t i = 0; i < entries.size() && i < platform::kColorItemCount; ++i)
        platform::SetQORSysColor(static_cast<platform::ColorItem>(i), entries[i].current);
    // A reset can touch chart items and barometer items alike, so both refreshes run.
    live_->RefreshAll();
    live_->RepaintPanel();
}

bool RunChartColors(QWidget* parent, const ChartRefresh& refresh) {
    // Taken before the dialog runs, because its edits reach the items at once and the old indexes
    // would be lost by the time of a Cancel.
    const auto before = CurrentItemColors();
    CColorDlg dialog(parent, ChartItemEntries(), 0, &refresh);
    if (dialog.exec() == QDialog::Accepted) return true;
    SetItemColors(before);
    refresh.RefreshAll();
    refresh.RepaintPanel();
    return false;
}

}  // namespace tickvane::chart
