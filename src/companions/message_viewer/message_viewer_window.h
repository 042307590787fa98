#pragma once

#include <QMainWindow>
#include <string>

#include "companions/message_viewer/log_reader.h"

class QPlainTextEdit;
class QTimer;

namespace tickvane::shared {
class MessageReceiver;
}

namespace tickvane::companions {

// Shows the system message log and follows it as programs write to it; a burst of changes is read once. Print and
// Erase work on what it shows.
class MessageViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MessageViewerWindow(shared::MessageReceiver& messages, QWidget* parent = nullptr);

    // Reads what changed in the log and shows it; says so when the log cannot be read.
    void Refresh();

    [[nodiscard]] QString ShownText() const;

private:
    void Print();
    void Erase();
    void CreateActions();

    void ShowUnreadable();

    QPlainTextEdit* view_;
    QTimer* followUp_;
    LogReader reader_;
};

}  // namespace tickvane::companions
