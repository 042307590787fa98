#pragma once

#include <QString>
#include <QWidget>

// The strip along the top of a pane that names it and shows whether it is the active pane of its window.
namespace tickvane::shared {

enum class CaptionStyle {
    // A button-face strip with raised edges and a small tab in its top-left corner, in the active or inactive
    // caption colour.
    CornerTab,
    // The whole strip in the active or inactive caption colour.
    Filled,
};

class CPaneCaption : public QWidget {
    Q_OBJECT

public:
    explicit CPaneCaption(CaptionStyle style, QWidget* parent = nullptr);

    void SetText(const QString& text);
    [[nodiscard]] QString Text() const { return text_; }
    void SetActive(bool active);
    [[nodiscard]] bool IsActive() const { return active_; }

    // As tall as a window caption.
    [[nodiscard]] QSize sizeHint() const override;

    // The corner tab's two legs, in pixels: half a caption button's width and height.
    [[nodiscard]] QSize TabSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintCornerTab(QPainter& painter) const;
    void PaintFilled(QPainter& painter) const;
    void PaintText(QPainter& painter, const QColor& colour) const;

    CaptionStyle style_;
    QString text_;
    bool active_ = false;
};

// A pane: a caption strip over one content widget, active while the focus lies in it.
class CaptionedPane : public QWidget {
    Q_OBJECT

public:
    // The pane takes `content` as its child.
    CaptionedPane(CaptionStyle style, const QString& caption, QWidget* content, QWidget* parent = nullptr);
    ~CaptionedPane() override;

    [[nodiscard]] CPaneCaption& Caption() { return *caption_; }
    [[nodiscard]] QWidget* Content() const { return content_; }

signals:
    void Activated();

private:
    void FollowFocus(QWidget* now);

    CPaneCaption* caption_;
    QWidget* content_;
};

}  // namespace tickvane::shared
