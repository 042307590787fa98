#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <array>
#include <vector>

#include "chart/app/settings/color_entries.h"

class QListWidget;

// The list of colour entries beside the 16 palette buttons, with the "Color" and "B/W" defaults. Every colour
// dialog and page of the program is one of these; it changes only its own entries, and says so.
namespace tickvane::chart {

// One palette entry: filled with its colour, the highlighted one framed with a wide pen.
class PaletteButton : public QAbstractButton {
    Q_OBJECT

public:
    PaletteButton(int index, QColor color, QColor frame, QWidget* parent);

    [[nodiscard]] int Index() const { return index_; }
    void SetHighlighted(bool on);
    [[nodiscard]] bool IsHighlighted() const { return highlighted_; }
    [[nodiscard]] QSize sizeHint() const override { return {24, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    QColor color_;
    QColor frame_;
    bool highlighted_ = false;
};

class PaletteEditor : public QWidget {
    Q_OBJECT

public:
    // `monochromeItem` is the chart element item whose black-and-white colour the first entry takes on "B/W".
    PaletteEditor(std::vector<ChartColorEntry> entries, int monochromeItem, bool withDefaults, QWidget* parent);

    [[nodiscard]] const std::vector<ChartColorEntry>& Entries() const { return entries_; }
    // Only the first `count` entries are listed; the rest keep their values.
    void SetListed(int count);
    [[nodiscard]] int HighlightedIndex() const { return highlighted_; }
    [[nodiscard]] QListWidget& List() { return *list_; }
    [[nodiscard]] PaletteButton& Button(int index) { return *buttons_[static_cast<std::size_t>(index)]; }

signals:
    // The user gave entry `row` another palette index.
    void entryChanged(int row);
    // "Color" (`monochrome` false) or "B/W" changed every entry.
    void entriesReset(bool monochrome);

private:
    void Highlight(int index);
    void PaletteClicked(int index);
    void TakeDefaults(bool monochrome);

    std::vector<ChartColorEntry> entries_;
    int monochromeItem_;
    QListWidget* list_;
    std::array<PaletteButton*, platform::kPaletteSize> buttons_{};
    int highlighted_ = -1;
};

[[nodiscard]] QColor PaletteColor(int index);

}  // namespace tickvane::chart
