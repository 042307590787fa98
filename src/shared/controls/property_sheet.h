#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

class QTabWidget;
class QPushButton;

namespace tickvane::shared {

// One tab of a PropertySheet. An edit of a line edit, combo box or check box that the page holds when it is added
// marks the page modified, and Apply then becomes available; a page calls SetModified for other changes.
class PropertyPage : public QWidget {
    Q_OBJECT

public:
    explicit PropertyPage(QString title, QWidget* parent = nullptr);

    [[nodiscard]] const QString& Title() const { return title_; }

    // Checks the page's input and keeps it; false, with the page having said why and put the focus on the field,
    // keeps the sheet open on this page.
    [[nodiscard]] virtual bool Apply() { return true; }

    // The sheet was cancelled: puts back what the page changed since it was last applied.
    virtual void Cancel() {}

    void SetModified(bool modified = true);
    [[nodiscard]] bool IsModified() const { return modified_; }

signals:
    void Modified(bool modified);

private:
    QString title_;
    bool modified_ = false;
};

// A tabbed dialog with OK, Cancel and Apply. OK and Apply apply every page in turn and stop at the first that
// refuses; OK then closes. Cancel asks every page to put back its changes.
class PropertySheet : public QDialog {
    Q_OBJECT

public:
    explicit PropertySheet(const QString& title, QWidget* parent = nullptr);

    // The sheet takes the page.
    void AddPage(PropertyPage* page);
    [[nodiscard]] PropertyPage* CurrentPage() const;
    void SetCurrentPage(int index);

    // True if every page accepted. Apply and OK both come here; a sheet that keeps what its pages hold elsewhere
    // extends it.
    [[nodiscard]] virtual bool ApplyAll();

    void accept() override;
    void reject() override;

private:
    void UpdateApply();

    QTabWidget* tabs_;
    QPushButton* apply_;
    std::vector<PropertyPage*> pages_;
};

}  // namespace tickvane::shared
