#pragma once

#include <QToolBar>

namespace tickvane::shared {

// The toolbar of every program. Each button has a tool tip and a status text: one that its action lacks is taken
// from the action's text, without the mnemonic.
class CToolBarEx : public QToolBar {
    Q_OBJECT

public:
    explicit CToolBarEx(const QString& title, QWidget* parent = nullptr);

protected:
    void actionEvent(QActionEvent* event) override;
};

}  // namespace tickvane::shared
