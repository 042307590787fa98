// The least Qt Widgets program that shows a window: the yardstick against which a program's start is timed.
//
//   minimal-window

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("A window"), &window));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
