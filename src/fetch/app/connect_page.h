#pragma once

#include <QWidget>
#include <array>

#include "fetch/engine/update_options.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tickvane::shared {
class CFmtDateEdit;
class CFmtTimeEdit;
}  // namespace tickvane::shared

namespace tickvane::fetch {

// The "Data Retrieval Options" page: what one update asks for and does afterwards, where its tickers come from, the
// range of days and when it starts. It edits the sheet's option block; Save Setup also stores it.
class CConnectPage : public QWidget {
    Q_OBJECT

public:
    explicit CConnectPage(QWidget* parent = nullptr);

    // Controls from the block, and the service's name and networks from qorcom.ini.
    void Load(const OptionBlock& block);
    // The block from the controls; keeps the list name and the chosen network in qorcom.ini.
    void Save(OptionBlock& block);
    // Focuses a field of the reload's range and selects its text.
    void FocusRangeField(RangeField field);

signals:
    // Enter on the page.
    void StartRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page's parts, from left to right and top to bottom.
    [[nodiscard]] QVBoxLayout* BuildChecks();
    [[nodiscard]] QGroupBox* BuildSource();
    [[nodiscard]] QGroupBox* BuildRange();
    [[nodiscard]] QGroupBox* BuildWhen();
    [[nodiscard]] QGroupBox* BuildService();
    void ConnectControls();
    struct Check {
        UpdateOptionFlags bit;
        QCheckBox* box;
    };

    void OnFromLastUpdate();
    void OnReloadHistory();
    void OnSource();
    void ClearAfterUpdateChecksOnce();
    void OnPricesChecked();
    void FillNetworks();
    [[nodiscard]] QCheckBox* BoxOf(UpdateOptionFlags bit) const;

    std::vector<Check> checks_;
    QRadioButton* masterList_;
    QRadioButton* userList_;
    QRadioButton* selectedTickers_;
    QComboBox* listName_;
    QLineEdit* tickers_;
    QRadioButton* fromLastUpdate_;
    QRadioButton* reloadHistory_;
    shared::CFmtDateEdit* from_;
    shared::CFmtDateEdit* to_;
    QRadioButton* immediately_;
    QRadioButton* at_;
    shared::CFmtTimeEdit* time_;
    QLabel* serviceName_;
    QComboBox* network_;
    QPushButton* saveSetup_;
    bool firstClearingDone_ = false;
};

}  // namespace tickvane::fetch
