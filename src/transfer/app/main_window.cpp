/*
 * Builds the menu window and opens a modal dialog for Import and for Export. Each dialog lives on
 * the stack while exec() runs, and its result is not looked at here, since the dialog itself runs
 * the transfer. The label and the menu hang below the window in Qt's object tree and are deleted
 * with it.
 */
#include "transfer/app/main_window.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "transfer/app/export_dialog.h"
#include "transfer/app/import_dialog.h"

namespace tickvane::transfer {

CMainFrame::CMainFrame() {
    auto* hint = new QLabel(QStringLiteral("Choose File > Import... to load price files into the database,\n"
                                           "or File > Export... to write prices out to files."),
                            this);
    hint->setAlignment(Qt::AlignCenter);
    setCentralWidget(hint);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* import = file->addAction(QStringLiteral("&Import..."), this, &CMainFrame::Import);
    import->setStatusTip(QStringLiteral("Import data to QOR data base"));
    QAction* exportAction = file->addAction(QStringLiteral("&Export..."), this, &CMainFrame::Export);
    exportAction->setStatusTip(QStringLiteral("Export data from QOR data base"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setStatusTip(QStringLiteral("Quit the program"));
    // The first call creates the bar, which gives the status tips above a place to show.
    statusBar();
}

void CMainFrame::Import() {
    ImportDialog dialog(this);
    dialog.exec();
}

void CMainFrame::Export() {
    ExportDialog dialog(this);
    dialog.exec();
}

}  // namespace tickvane::transfer
