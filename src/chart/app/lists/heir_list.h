#pragma once

#include <QKeyEvent>
#include <QListWidget>
#include <string>

#include "chart/core/model/list_tree.h"

// A user list shown as an expandable tree in a list box, with connecting lines and a diamond that carries a plus or
// a minus. Double-clicking an entry that cannot be charted opens or closes it; selecting entries asks for the charts
// of the active ones among them. Only the user's own selections ask: selecting from code says nothing.
namespace tickvane::chart {

class CHeirList : public QListWidget {
    Q_OBJECT

public:
    explicit CHeirList(QWidget* parent = nullptr);

    // Shows the list of that name in the home, its top entry opened and selected; an empty name empties the box.
    void LoadList(const std::string& name);
    void ToggleItem(int index);
    // Opens the path to `symbol`, scrolls it to the top and selects it alone. False when the list does not hold it.
    bool SelectTicker(const std::string& symbol);
    // The active entries among the selected ones, joined with ';'.
    [[nodiscard]] std::string GetSelectedTickers() const;

    [[nodiscard]] const ListTree& Tree() const { return tree_; }

signals:
    // The user selected entries; `newWindows` when Ctrl was held.
    void tickersChosen(const QString& tickers, bool newWindows);
    // Left or Right was pressed: they move the active chart's cursor, not the box.
    void cursorKeyPressed(const QKeyEvent& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void OnItemDoubleClick(QListWidgetItem* clicked);
    void OnSelectionChanged();

    ListTree tree_;
    bool quiet_ = false;
};

}  // namespace tickvane::chart
