#pragma once

#include <QMainWindow>

namespace tickvane::transfer {

// The window of an interactive run: File Import... and Export... open the option dialogs, which run the transfer.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Import();
    void Export();
};

}  // namespace tickvane::transfer
