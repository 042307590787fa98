#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <functional>
#include <string>

#include "chart/core/model/chart_settings.h"
#include "marketdb/calendar/days.h"

namespace tickvane::shared {
class CFmtDateEdit;
}

// The small dialogs of the chart program: the expert-rating scan thresholds, the market indices, what the experts
// say about a bar, and the date that every chart moves to.
namespace tickvane::chart {

// "ER Scan": the up and down ratings at which the scans stop, 1 to 100. OK stores each valid value in the settings
// at once, so a valid Up stays stored when Down is refused.
class CERScanDlg : public QDialog {
    Q_OBJECT

public:
    CERScanDlg(QWidget* parent, ChartSettings& settings);

    void accept() override;

private:
    [[nodiscard]] bool Store(QSpinBox& edit, int& threshold);

    ChartSettings& settings_;
    QSpinBox* up_;
    QSpinBox* down_;
};

// "Market Chart Indices": the index tickers, separated by ';', that Market Chart charts. An empty text keeps the
// dialog open.
class CMktIndicesDlg : public QDialog {
    Q_OBJECT

public:
    // `size` counts the terminating character, as the profile's field does: the text keeps size - 1 characters.
    CMktIndicesDlg(QWidget* parent, const QString& indices, int size);

    [[nodiscard]] QString Indices() const { return edit_->text(); }
    void accept() override;

private:
    QLineEdit* edit_;
};

// "The Experts say that for ...": the texts of the rules that fired on the bar, with Print.
class CErDlg : public QDialog {
    Q_OBJECT

public:
    // `print` prints the rules (the chart's print-expert-rules command); the dialog then closes.
    CErDlg(QWidget* parent, std::string_view description, const std::string& text, std::function<void()> print);

    [[nodiscard]] QString RulesText() const { return rules_->toPlainText(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* rules_;
};

// The date that every historical chart moves to: a borderless box with one date edit; Enter takes it, Escape
// does not.
class CDateDlg : public QDialog {
    Q_OBJECT

public:
    CDateDlg(QWidget* parent, marketdb::BusinessDay day);

    // kNoDate when the edit is empty.
    [[nodiscard]] marketdb::BusinessDay Date() const { return date_; }
    void accept() override;

private:
    shared::CFmtDateEdit* edit_;
    marketdb::BusinessDay date_;
};

}  // namespace tickvane::chart
