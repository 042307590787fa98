/*
 * Shows a list of colour entries beside a grid of palette buttons and lets a click give the
 * current entry another palette index. Row n of the list stands for entries_[n], and the
 * highlighted button follows the current row. Edits stay in entries_; the owner learns of them
 * through entryChanged and entriesReset and reads them with Entries.
 */
#include "chart/app/settings/palette_editor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include "shared/printing/qt_text.h"

namespace tickvane::chart {
namespace {

constexpr int kHighlightPen = 4;
constexpr int kInset = 2;
constexpr int kPaletteColumns = 4;

}  // namespace

QColor PaletteColor(int index) {
    const platform::Rgb rgb = platform::GetQORColor(index);
    return {rgb.red, rgb.green, rgb.blue};
}

PaletteButton::PaletteButton(int index, QColor color, QColor frame, QWidget* parent)
    : QAbstractButton(parent), index_(index), color_(color), frame_(frame) {
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Palette colour %1").arg(index));
}

// Highlight calls this on every button for each change, so only those whose state differs are
// repainted.
void PaletteButton::SetHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    update();
}

void PaletteButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect box = rect();
    if (highlighted_) {
        painter.setPen(QPen(frame_, kHighlightPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A wide pen is centred on the outline, so the box shrinks by half its width to keep the
        // frame inside the widget: a 24 pixel button gets a 20 pixel box at 2, and the 4 pixel pen
        // covers 0 to 24.
        box.adjust(kHighlightPen / 2, kHighlightPen / 2, -kHighlightPen / 2, -kHighlightPen / 2);
    } else {
        painter.setPen(QPen(frame_, 1));
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, hence
        // the larger cut there. A 24 pixel button gets a 20 pixel box at 1, drawn over pixels 1 to
        // 21.
        box.adjust(kInset - 1, kInset - 1, -kInset - 1, -kInset - 1);
    }
    painter.setBrush(color_);
    painter.drawRect(box);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

PaletteEditor::PaletteEditor(std::vector<ChartColorEntry> entries, int monochromeItem, bool withDefaults,
                             QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), monochromeItem_(monochromeItem), list_(new QListWidget(this)) {
    for (const ChartColorEntry& entry : entries_) list_->addItem(shared::ToQString(entry.name));
    // Every entry in view: there are at most the 14 chart items.
    if (!entries_.empty())
        list_->setMinimumHeight(list_->sizeHintForRow(0) * static_cast<int>(entries_.size()) + 2 * list_->frameWidth());
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Palette entry 0 frames all the buttons, highlighted or not.
    const QColor frame = PaletteColor(0);
    for (int i = 0; i < platform::kPaletteSize; ++i) {
        auto* button = new PaletteButton(i, PaletteColor(i), frame, this);
        button->setFixedSize(button->sizeHint());
        connect(button, &QAbstractButton::clicked, this, [this, i] { PaletteClicked(i); });
        // Filled row by row: button 6 goes to row 1, column 2.
        grid->addWidget(button, i / kPaletteColumns, i % kPaletteColumns);
        buttons_[static_cast<std::size_t>(i)] = button;
    }
    auto* right = new QVBoxLayout;
    right->addLayout(grid);
    if (withDefaults) {
        auto* defaults = new QGroupBox(QStringLiteral("Defaults"), this);
        auto* row = new QHBoxLayout(defaults);
        auto* color = new QPushButton(QStringLiteral("&Color"), defaults);
        auto* mono = new QPushButton(QStringLiteral("&B/W"), defaults);
        row->addWidget(color);
        row->addWidget(mono);
        connect(color, &QPushButton::clicked, this, [this] { TakeDefaults(false); });
        connect(mono, &QPushButton::clicked, this, [this] { TakeDefaults(true); });
        right->addWidget(defaults);
    }
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addLayout(right);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item, as after its last row is removed.
        if (row >= 0 && row < static_cast<int>(entries_.size()))
            Highlight(entries_[static_cast<std::size_t>(row)].current);
    });
    // Done after the connection above, so that selecting the first row also highlights its colour.
    if (!entries_.empty()) list_->setCurrentRow(0);
}

// Rows come off the end, so the remaining row numbers still match entries_. The list only shrinks:
// a `count` above the present number of rows adds none back. With none left, -1 matches no button
// and clears the highlight.
void PaletteEditor::SetListed(int count) {
    while (list_->count() > count) delete list_->takeItem(list_->count() - 1);
    if (count > 0)
        list_->setCurrentRow(0);
    else
        Highlight(-1);
}

void PaletteEditor::Highlight(int index) {
    highlighted_ = index;
    for (PaletteButton* button : buttons_) button->SetHighlighted(button->Index() == index);
}

// The entry is written before the signal goes out, so a slot that reads Entries finds the new
// index. Without a current row the click changes nothing.
void PaletteEditor::PaletteClicked(int index) {
    const int row = list_->currentRow();
    if (row < 0) return;
    entries_[static_cast<std::size_t>(row)].current = index;
    Highlight(index);
    emit entryChanged(row);
}

// Works on entries_ as a whole, including entries that SetListed took out of the list.
void PaletteEditor::TakeDefaults(bool monochrome) {
    if (monochrome)
        TakeMonochrome(entries_, monochromeItem_);
    else
        ResetToDefaults(entries_);
    if (list_->count() > 0) {
        list_->setCurrentRow(0);
        // Needed besides setCurrentRow, which emits nothing when row 0 is already current and
        // would leave the old colour highlighted.
        Highlight(entries_.front().current);
    }
    list_->setFocus();
    emit entriesReset(monochrome);
}

}  // namespace tickvane::chart
