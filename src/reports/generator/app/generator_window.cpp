#include "reports/generator/app/generator_window.h"

#include <QLabel>
#include <QMenuBar>

namespace tickvane::reports::generator {

std::unique_ptr<QMainWindow> MakeGeneratorWindow() {
    auto window = std::make_unique<QMainWindow>();
    QMenu* file = window->menuBar()->addMenu(QObject::tr("&File"));
    QAction* exit = file->addAction(QObject::tr("E&xit"), window.get(), &QWidget::close);
    exit->setStatusTip(QObject::tr("Quit the program"));
    auto* hint =
        new QLabel(QObject::tr("Reports are generated from the report viewer, or with a command line such "
                               "as \"gazette X\"."));
    hint->setAlignment(Qt::AlignCenter);
    hint->setMargin(24);
    window->setCentralWidget(hint);
    return window;
}

}  // namespace tickvane::reports::generator
