#pragma once

#include <QAbstractScrollArea>

#include "service/terminal_lines.h"

namespace tickvane::service::ui {

// Shows a connection log's screen in a fixed-pitch font, the bottom line in view after each write.
// `lines` must outlive the view; several views may show one screen.
class TerminalView : public QAbstractScrollArea {
public:
    explicit TerminalView(TerminalLines& lines, QWidget* parent = nullptr);

    // Writes to the screen and shows it; what the log copy receives is returned.
    std::string Write(std::string_view text);
    void SetCursorShown(bool shown);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    void ScrollToBottom();

    TerminalLines& lines_;
};

}  // namespace tickvane::service::ui
