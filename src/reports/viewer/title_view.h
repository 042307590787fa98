#pragma once

#include <QWidget>

namespace tickvane::reports::viewer {

class CLecternDoc;

// The strip above the report list: the document's four title lines in the screen font.
class CTitleView : public QWidget {
    Q_OBJECT

public:
    // `document` must outlive the view.
    explicit CTitleView(CLecternDoc& document, QWidget* parent = nullptr);

    void LoadScreenFont();
    // The height of one title line in the screen font.
    [[nodiscard]] int LineHeight() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLecternDoc& document_;
};

}  // namespace tickvane::reports::viewer
