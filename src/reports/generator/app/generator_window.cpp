/*
 * Builds a bare Qt main window with one menu action, which closes it, and a centred hint as its
 * content.
 */
#include "reports/generator/app/generator_window.h"

#include <QLabel>
#include <QMenuBar>

namespace tickvane::reports::generator {

std::unique_ptr<QMainWindow> MakeGeneratorWindow() {
    auto window = std::make_unique<QMainWindow>();
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"), window.get(), &QWidget::close);
    exit->setStatusTip(QStringLiteral("Quit the program"));
    auto* hint =
        new QLabel(QStringLiteral("Reports are generated from the report viewer, or with a command line such "
                                  "as \"gazette X\"."));
    hint->setAlignment(Qt::AlignCenter);
    hint->setMargin(24);
    // The window takes ownership of the label here, which is why it is created without a parent
    // and not deleted.
    window->setCentralWidget(hint);
    return window;
}

}  // namespace tickvane::reports::generator
