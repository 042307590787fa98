#pragma once

#include <QComboBox>
#include <string>

namespace tickvane::chart {

// A box of the home's list names that reads them again each time it opens, so lists made meanwhile by any program
// are offered. The user's choice is its textActivated signal.
class ListCombo : public QComboBox {
    Q_OBJECT

public:
    explicit ListCombo(QWidget* parent = nullptr) : QComboBox(parent) {}

    // Fills the box and selects `name`, or the empty entry when there is no such list.
    void Show(const std::string& name);
    void showPopup() override;
};

}  // namespace tickvane::chart
