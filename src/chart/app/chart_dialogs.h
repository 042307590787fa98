#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <vector>

#include "chart/app/chart_program.h"

// The Chart Ticker entry, the Chart Settings dialog and the overlay dialog.
namespace tickvane::chart {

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
                 std::optional<ChartType> activeKind, bool realtimeAvailable);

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

// "Chart Settings": the scales, opens, grids, events, the scale font and the bar spacing.
class CPreferences : public QDialog {
    Q_OBJECT

public:
    CPreferences(QWidget* parent, ChartSettings& settings, bool newsAvailable);

    void accept() override;

private:
    ChartSettings& settings_;
    std::array<class QCheckBox*, 5> switches_{};
    QComboBox* font_;
    QComboBox* spacing_;
};

// "Overlay Ticker": the symbol, its scales and its three colours. Remove Overlay ends with an empty symbol.
class COverlayDlg : public QDialog {
    Q_OBJECT

public:
    struct Entry {
        QString name;
        int current = 0;
        int defaultIndex = 0;
    };

    COverlayDlg(QWidget* parent, std::vector<Entry> entries, const QString& ticker, OverlayScales scales,
                const std::array<QColor, 16>& palette);

    [[nodiscard]] QString Ticker() const { return ticker_->text().trimmed(); }
    [[nodiscard]] OverlayScales Scales() const;
    [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }

private:
    void Highlight(int index);

    std::vector<Entry> entries_;
    QLineEdit* ticker_;
    QRadioButton* both_;
    QRadioButton* right_;
    QListWidget* list_;
    std::array<class QToolButton*, 16> swatches_{};
};

}  // namespace tickvane::chart
