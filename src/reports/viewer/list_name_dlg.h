#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace tickvane::reports::viewer {

// Asks for the name of the user list that Build Report List writes: at most eight characters that make a file
// name in the home. A name whose list exists is taken only once the user agrees to replace that list.
class CListNameDlg : public QDialog {
    Q_OBJECT

public:
    explicit CListNameDlg(QWidget* parent = nullptr);

    void accept() override;

    [[nodiscard]] std::string Name() const;

private:
    QLineEdit* name_;
};

}  // namespace tickvane::reports::viewer
