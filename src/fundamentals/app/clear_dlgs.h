#pragma once

#include <QDialog>
#include <string>

#include "fundamentals/app/ticker_source.h"
#include "fundamentals/engine/clearing.h"

class QCheckBox;

namespace tickvane::fundamentals {

// What Clear Fundamentals clears, of which stocks, and whether the whole database is compacted first.
class CClearFundamentalsDlg : public QDialog {
    Q_OBJECT

public:
    CClearFundamentalsDlg(const std::string& tickers, QWidget* parent);
    [[nodiscard]] const ClearChoices& Choices() const { return choices_; }
    [[nodiscard]] bool Compact() const { return compact_; }
    [[nodiscard]] const TickerSource& Source() const { return source_; }
    void accept() override;

private:
    std::string fieldSet_;
    QCheckBox* fundamentals_;
    QCheckBox* codes_;
    QCheckBox* ranks_;
    QCheckBox* compactBox_;
    TickerSourcePicker* picker_;
    ClearChoices choices_;
    bool compact_ = false;
    TickerSource source_;
};

// The Clear Fundamentals command: the dialog, the compaction, then the clearing, each in its progress box.
void RunClearFundamentals(const std::string& tickers, QWidget* parent);

}  // namespace tickvane::fundamentals
