#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <vector>

#include "chart/app/chart_program.h"
#include "chart/app/settings/color_entries.h"
#include "chart/app/settings/price_adjustment.h"
#include "chart/core/model/chart_document.h"

namespace tickvane::shared {
class CFmtDateEdit;
class CFmtNumberEdit;
}  // namespace tickvane::shared
class QCheckBox;

// The Chart Ticker entry, the overlay dialog, and the split and distribution dialogs.
namespace tickvane::chart {

class PaletteEditor;

enum class OpenAs { NewChart = 0, ReplaceCurrent = 1 };

// "Chart Ticker": one or more symbols, with the recent entries in the list, a new window or the current one, and
// the kind of chart. Replacing is offered only for the kind of the active chart.
class CInputDialog : public QDialog {
    Q_OBJECT

public:
    struct Choice {
        QString text;
        OpenAs openAs = OpenAs::NewChart;
        ChartType type = ChartType::Historical;
    };

    // `history` holds one entry a line, the most recent first. Without an active chart `activeKind` is nothing.
    CInputDialog(QWidget* parent, const QString& history, int chartCount, OpenAs openAs,
                 std::optional<ChartType> activeKind, bool realtimeAvailable, ChartType type = ChartType::Historical);

    [[nodiscard]] Choice Result() const;

private:
    void ChooseOpenAs(OpenAs openAs);
    void ChooseType(ChartType type);
    void UpdateButtons();

    QComboBox* symbols_;
    QRadioButton* newChart_;
    QRadioButton* replace_;
    QRadioButton* historical_;
    QRadioButton* realtime_;
    OpenAs openAs_;
    ChartType type_ = ChartType::Historical;
    int chartCount_;
    std::optional<ChartType> activeKind_;
    bool realtimeAvailable_;
};

// "Overlay Ticker": the symbol, its scales and its three colours. Remove Overlay ends with an empty symbol.
class COverlayDlg : public QDialog {
    Q_OBJECT

public:
    using Entry = ChartColorEntry;

    COverlayDlg(QWidget* parent, std::vector<Entry> entries, const QString& ticker, OverlayScales scales);

    [[nodiscard]] QString Ticker() const { return ticker_->text().trimmed(); }
    [[nodiscard]] OverlayScales Scales() const;
    [[nodiscard]] const std::vector<Entry>& Entries() const;
    [[nodiscard]] PaletteEditor& Editor() { return *editor_; }

private:
    QLineEdit* ticker_;
    QRadioButton* both_;
    QRadioButton* right_;
    PaletteEditor* editor_ = nullptr;
};

// "Split Ticker": a split or a distribution of a stock or an index. Only the OK button closes it, once the entry
// can be applied; a missing or future date is replaced by today.
class CSplitInfoDlg : public QDialog {
    Q_OBJECT

public:
    // `day` kNoDate offers none. `today` bounds the date.
    CSplitInfoDlg(QWidget* parent, const QString& symbol, BusinessDay day, BusinessDay today);

    // Kind, day and value as entered; valid after OK.
    [[nodiscard]] PriceAdjustment Result() const { return result_; }
    void accept() override;
    [[nodiscard]] shared::CFmtNumberEdit& Factor() { return *factor_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseKind(bool split);

    BusinessDay today_;
    shared::CFmtDateEdit* date_;
    QRadioButton* split_;
    QRadioButton* distribution_;
    shared::CFmtNumberEdit* factor_;
    shared::CFmtNumberEdit* amount_;
    QCheckBox* recompute_;
    PriceAdjustment result_;
};

// Whether the shown ticker's class takes splits or distributions: stocks, indices and mutual funds.
[[nodiscard]] bool CanSplit(const ChartDocument& document);

// The split or distribution of the chart's ticker, asked for in the dialog of its class and applied to its stored
// bars. True when the bars changed; the other programs are told in any case after OK.
[[nodiscard]] bool SplitTicker(QWidget* parent, ChartDocument& document);

// "Mutual Fund Distribution": the amount a fund paid out and its day, held to the fund's dates.
class CDistbnDlg : public QDialog {
    Q_OBJECT

public:
    CDistbnDlg(QWidget* parent, const QString& symbol, BusinessDay day, BusinessDay first, BusinessDay last,
               BusinessDay today);

    [[nodiscard]] PriceAdjustment Result() const { return result_; }
    void accept() override;
    [[nodiscard]] shared::CFmtDateEdit& Date() { return *date_; }
    [[nodiscard]] shared::CFmtNumberEdit& Amount() { return *amount_; }

private:
    BusinessDay first_;
    BusinessDay last_;
    BusinessDay today_;
    shared::CFmtDateEdit* date_;
    shared::CFmtNumberEdit* amount_;
    QCheckBox* recompute_;
    PriceAdjustment result_;
};

}  // namespace tickvane::chart
