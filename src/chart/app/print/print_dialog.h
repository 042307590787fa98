#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <string>
#include <vector>

#include "chart/app/print/print_settings.h"
#include "shared/printing/print_job.h"

class QDialogButtonBox;
class QLayout;

// "Print": the printer and the pages, which indicators print (the chart's own panes or the indicator library's
// print selection) and what prints (the active chart, every open chart, or every ticker of a list, daily or
// weekly). It works on the program's settings: a choice confirmed with Print holds until the program ends, and
// "Save Settings" also writes it to the settings file.
namespace tickvane::chart {

class CQORPrintDlg : public QDialog {
    Q_OBJECT

public:
    // How many pages the active chart prints.
    struct Pages {
        int chart = 1;    // with the chart's own panes
        int library = 1;  // with the library's print selection
    };
    struct Hooks {
        std::string printer;                  // the printer's name, as shown
        std::vector<std::string> lists;       // the user lists, by name
        std::function<void()> chooseLibrary;  // the library's print selection
        std::function<bool()> saveSettings;   // false when the file could not be written
        std::function<void()> setup;          // the page setup
    };

    // `listOnly`: no chart is open, so only a list can print.
    CQORPrintDlg(QWidget* parent, ChartSettings& settings, bool listOnly, Pages pages, Hooks hooks);

    // The pages chosen, for the active chart.
    [[nodiscard]] shared::PageSpan Range() const;
    [[nodiscard]] int Copies() const { return copies_->value(); }

    void accept() override;

private:
    // The pages that can print and the pages chosen, of one indicator source.
    struct PageRange {
        int min = 1;
        int max = 1;
        int from = 1;
        int to = 1;
    };

    QWidget* BuildRange();
    QWidget* BuildIndicators();
    QWidget* BuildSource();
    QLayout* BuildCopies();
    QDialogButtonBox* BuildButtons();
    void ReadChoices();
    // The other source's pages come in, and the range of this one waits until it is chosen again.
    void ChooseIndicators(IndicatorSource source);
    [[nodiscard]] PageRange ShownRange() const;
    void ShowRange(const PageRange& range);
    void UpdatePages();

    ChartSettings& settings_;
    bool listOnly_;
    Hooks hooks_;
    PageRange heldBack_;  // of the source not chosen
    QRadioButton* all_ = nullptr;
    QRadioButton* someRange_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QButtonGroup* indicators_ = nullptr;
    QButtonGroup* source_ = nullptr;
    QComboBox* list_ = nullptr;
    QButtonGroup* period_ = nullptr;
    QSpinBox* copies_ = nullptr;
};

}  // namespace tickvane::chart
