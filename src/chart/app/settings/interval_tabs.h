#pragma once

#include <QWidget>
#include <array>

#include "chart/core/model/chart_settings.h"
#include "chart/core/model/interval_entry.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabBar;

// Six tabs, one for each interval button of a realtime chart, over the selected button's length and caption. The
// fields go into the button's record as the user leaves its tab, and on Store.
namespace tickvane::chart {

using IntervalButtons = std::array<IntervalButton, kIntervalButtons>;

class IntervalTabs : public QWidget {
    Q_OBJECT

public:
    IntervalTabs(const IntervalButtons& buttons, int current, QWidget* parent = nullptr);

    // The fields into the selected button's record; false, with the record kept, when they make no length.
    [[nodiscard]] bool Store();
    [[nodiscard]] const IntervalButtons& Buttons() const { return buttons_; }
    // Puts `buttons` in the tabs and loads the selected one.
    void SetButtons(const IntervalButtons& buttons);
    [[nodiscard]] int Selected() const;

signals:
    // The user edited a field.
    void changed();

private:
    void Load(int index);
    void SelectionChanged(int index);

    IntervalButtons buttons_;
    IntervalEntry entry_;  // what the fields show of a button whose length is neither whole hours nor minutes
    int loaded_ = -1;
    QTabBar* tabs_;
    QSpinBox* value_;
    QComboBox* units_;
    QLineEdit* caption_;
};

}  // namespace tickvane::chart
