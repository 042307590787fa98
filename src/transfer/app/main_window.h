#pragma once

#include <QMainWindow>

namespace tickvane::transfer {

// The window of an interactive run: File Import... and Export... open the option dialogs, which run the transfer.
// The shell adds Help, the status bar and the stored placement.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    CMainFrame();

private:
    void Import();
    void Export();
};

}  // namespace tickvane::transfer
