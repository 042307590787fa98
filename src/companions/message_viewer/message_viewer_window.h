#pragma once

#include <QMainWindow>
#include <string>
#include <string_view>

#include "companions/message_viewer/log_reader.h"

class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QAction;

namespace tickvane::shared {
class MessageReceiver;
}

namespace tickvane::companions {

// Shows the system message log and follows it as programs write to it; a burst of changes is read once. A filter
// shows only the lines that hold a text; Print and Save As take the lines shown, Erase the whole log as it was
// read.
class MessageViewerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MessageViewerWindow(shared::MessageReceiver& messages, QWidget* parent = nullptr);

    // Reads what changed in the log and shows it; says so when the log cannot be read.
    void Refresh();

    [[nodiscard]] QString ShownText() const;

    // Shows only the lines that hold `words`; every line when they are empty.
    void SetFilter(const QString& words);

private:
    void Print();
    void SaveAs();
    void Erase();
    void CreateActions();
    void AddFilter(QToolBar& toolbar, QAction& find);

    [[nodiscard]] std::string Filter() const;
    [[nodiscard]] std::string Shown(std::string_view text) const;
    void ShowAll();
    void ShowUnreadable();
    [[nodiscard]] QString EmptyText() const;

    QPlainTextEdit* view_;
    QLineEdit* filter_ = nullptr;
    QTimer* followUp_;
    LogReader reader_;
};

}  // namespace tickvane::companions
