#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "chart/core/model/custom_indicators.h"
#include "platform/home.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Custom Indicators": the list of custom indicators, with the wizard that adds or changes one.
namespace tickvane::chart {

// Whether another custom indicator than the one edited already has a description.
using DescriptionTaken = std::function<bool(const std::string&)>;

// Runs the wizard on `descriptor`: true when it finished, the descriptor then holding the new values. A rule file that
// cannot be read or has no functions is said in a box, and the wizard does not start.
bool RunCustomIndicatorWizard(CustIndDesc& descriptor, const DescriptionTaken& taken, QWidget* parent = nullptr);

class CStartCustInd : public QDialog {
public:
    explicit CStartCustInd(QWidget* parent, platform::Path file = CCustIndFile::DefaultPath());

    [[nodiscard]] QListWidget& List() { return *list_; }
    // Adds an indicator over the rule file `path`, through the wizard.
    void Add(const std::string& path);
    void Modify();
    void Delete();

private:
    void Fill(const std::string& select);

    platform::Path file_;
    QListWidget* list_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* delete_ = nullptr;
};

}  // namespace tickvane::chart
