#pragma once

#include <QDialog>
#include <string>

#include "fundamentals/app/ticker_source.h"

class QRadioButton;

namespace tickvane::fundamentals {

struct PrintChoice {
    bool ratingsOnly = true;
    TickerSource source;
};

// Which stocks' fundamental data is printed, and how much of it.
class CPrintFundamentalsDlg : public QDialog {
    Q_OBJECT

public:
    // `tickers` are the report's selected ones; without any the list of the strategy is proposed.
    CPrintFundamentalsDlg(const std::string& tickers, const std::string& strategy, QWidget* parent);
    [[nodiscard]] const PrintChoice& Choice() const { return choice_; }
    void accept() override;

private:
    QRadioButton* ratings_;
    QRadioButton* everything_;
    TickerSourcePicker* picker_;
    PrintChoice choice_;
};

// Writes FUNDDATA.TXT in its progress box and hands it to the message viewer to print.
void RunFundamentalsPrintout(const PrintChoice& choice, QWidget* parent);

}  // namespace tickvane::fundamentals
