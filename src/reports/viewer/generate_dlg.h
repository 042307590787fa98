#pragma once

#include <QDialog>

#include "marketdb/calendar/days.h"
#include "reports/viewer/engine/generate_request.h"

class QCheckBox;

namespace tickvane::shared {
class CFmtDateEdit;
}

namespace tickvane::reports::viewer {

// Which reports to generate for which market day. Opened from a tree folder it checks that folder's run alone;
// otherwise the report settings decide, the weekly runs only for a day that ends a report week.
class CGenerateDlg : public QDialog {
    Q_OBJECT

public:
    // `folder` is the tree folder of the selection, or 0.
    explicit CGenerateDlg(int folder, QWidget* parent = nullptr);

    [[nodiscard]] GenerateChoice Choice() const;
    [[nodiscard]] marketdb::BusinessDay MarketDate() const { return marketDate_; }

    void accept() override;

private:
    void ShowChoice(const GenerateChoice& choice);
    void TakeMarketDate();

    int folder_;
    marketdb::BusinessDay marketDate_;
    shared::CFmtDateEdit* market_;
    std::array<QCheckBox*, 7> boxes_{};
};

// The seven runs that an unattended generation makes, as the report settings store them.
class CGenerateSetupDlg : public QDialog {
    Q_OBJECT

public:
    explicit CGenerateSetupDlg(QWidget* parent = nullptr);
    void accept() override;

private:
    std::array<QCheckBox*, 7> boxes_{};
};

}  // namespace tickvane::reports::viewer
