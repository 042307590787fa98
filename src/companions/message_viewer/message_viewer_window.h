#pragma once

#include <QMainWindow>
#include <string>

class QPlainTextEdit;

namespace tickvane::shared {
class MessageReceiver;
}

namespace tickvane::companions {

// Shows the system message log and follows it as programs write to it. Print and Erase work on what it shows.
class MessageViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MessageViewerWindow(shared::MessageReceiver& messages, QWidget* parent = nullptr);

    // Reads the log again and shows what changed.
    void Refresh();

    [[nodiscard]] QString ShownText() const;

private:
    void Print();
    void Erase();
    void CreateActions();

    QPlainTextEdit* view_;
    std::string shown_;
};

}  // namespace tickvane::companions
