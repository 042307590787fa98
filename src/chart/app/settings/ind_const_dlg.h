#pragma once

#include <QDialog>

#include "indicators/indicator_library.h"

class QListWidget;

// "Change Indicator Constants": the charted indicators of a chart's library, the constants of the chosen one and its
// line colours. What is kept becomes the preferences of the chart's kind of ticker, so every chart of that kind
// takes it; callers reload the charts when Changed() says so.
namespace tickvane::chart {

class ConstantsEditor;

class CIndConstDlg : public QDialog {
    Q_OBJECT

public:
    // `library` must outlive the dialog; `id` -1 shows the first charted indicator.
    CIndConstDlg(QWidget* parent, indicators::IndicatorLibrary& library, indicators::IndId id);

    // Ends at once with Cancel for an id beyond the library, or when no indicator is charted.
    int exec() override;
    void accept() override;
    void reject() override;

    [[nodiscard]] bool Changed() const { return changed_; }
    [[nodiscard]] ConstantsEditor& Editor() { return *editor_; }
    [[nodiscard]] QListWidget& Indicators() { return *list_; }

private:
    void LoadSelected();
    void IndicatorChanged(int row);
    void EditColors();
    [[nodiscard]] indicators::Indicator* Selected();
    // Gives the edited constants to the indicator when they changed.
    void KeepConstants();

    indicators::IndicatorLibrary& library_;
    indicators::IndId firstId_;
    int shownRow_ = -1;
    bool changed_ = false;
    QListWidget* list_;
    ConstantsEditor* editor_;
};

}  // namespace tickvane::chart
