#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "shared/printing/qt_text.h"

namespace tickvane::test {

// Answers each message box that comes up while it lives with OK, and keeps the boxes' texts in their order.
class MessageBoxes {
public:
    MessageBoxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(shared::ToStdString(box->text()));
                box->accept();
            }
        });
        timer_.start(10);
    }

    std::vector<std::string> texts;

private:
    QTimer timer_;
};

}  // namespace tickvane::test
