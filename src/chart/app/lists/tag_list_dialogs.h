#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <string>

// The two dialogs of the tag list: choosing the list that Tag adds to, and making a new one.
namespace tickvane::chart {

// "New Tag List": a name of at most 8 characters. OK makes the list; a name that is taken or refused keeps the
// dialog open with the focus on the name.
class CNewListDlg : public QDialog {
    Q_OBJECT

public:
    explicit CNewListDlg(QWidget* parent);

    [[nodiscard]] QString Name() const { return name_->text(); }
    void accept() override;

private:
    QLineEdit* name_;
};

// "Set Tag List": the list's name, chosen among the lists of the home or made anew, and whether Tag asks first.
class CTagListDlg : public QDialog {
    Q_OBJECT

public:
    CTagListDlg(QWidget* parent, const std::string& tagList, bool confirmTag);

    [[nodiscard]] std::string TagList() const;
    [[nodiscard]] bool ConfirmTag() const { return confirm_->isChecked(); }

    // Refuses a name longer than a list's and keeps the dialog open.
    void accept() override;

private:
    void NewList();

    QComboBox* names_;
    QCheckBox* confirm_;
};

// Fills a box with an empty entry and the name of every list in the home, and selects `selected` (case does not
// count), or the empty entry when there is no such list.
void FillListCombo(QComboBox& box, const std::string& selected);

}  // namespace tickvane::chart
