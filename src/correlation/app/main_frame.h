#pragma once

#include <QMainWindow>

#include "correlation/engine/settings.h"

class QAction;
class QLabel;

namespace tickvane::correlation {

// The correlation program's window: its commands start the dialogs, and a run, in which all the work is done.
class CMainFrame : public QMainWindow {
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Runs a prepared setup and shows what came of it.
    void RunAndShow(const RunSetup& setup);

private:
    struct Actions {
        QAction* strategies = nullptr;
        QAction* pairloom = nullptr;
        QAction* viewReport = nullptr;
        QAction* deleteReport = nullptr;
        QAction* quickLaunch = nullptr;
        QAction* dataManager = nullptr;
        QAction* exit = nullptr;
    };

    void CreateActions();
    void UpdateCommands();
    void Strategies();
    void Parameters();
    void ViewReport();
    void DeleteReport();

    Actions actions_;
    QLabel* emptyText_ = nullptr;
};

}  // namespace tickvane::correlation
