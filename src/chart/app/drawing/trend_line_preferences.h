#pragma once

#include <QCheckBox>
#include <QDialog>

// Whether new trend lines extend themselves to the newest bar, apart for the price pane and for indicator panes.
namespace tickvane::chart {

class CPrefTLineDlg : public QDialog {
    Q_OBJECT

public:
    CPrefTLineDlg(QWidget* parent, bool priceAutoExtend, bool indAutoExtend);

    [[nodiscard]] bool PriceAutoExtend() const { return price_->isChecked(); }
    [[nodiscard]] bool IndAutoExtend() const { return indicator_->isChecked(); }

private:
    QCheckBox* price_;
    QCheckBox* indicator_;
};

}  // namespace tickvane::chart
