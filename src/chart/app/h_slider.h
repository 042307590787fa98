#pragma once

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <string_view>

// The slider along a chart's bottom edge, over the chart's dates in business days. A click beside the thumb pages,
// a drag tracks and drops the thumb.
namespace tickvane::chart {

// Positions and pixels of a slider track `travel` pixels long (client width less the thumb's).
[[nodiscard]] int SliderPosToPixel(int value, int minimum, int span, int travel);
[[nodiscard]] int SliderPixelToPos(int x, int minimum, int maximum, int span, int travel);

// The bar along a chart window's bottom edge that holds its slider and buttons.
[[nodiscard]] QToolBar* NewSliderBar(QWidget& window);
// A button of that bar with an icon of the suite's set; its tip is its status text too.
QAction* AddSliderButton(QToolBar& bar, std::string_view icon, const QString& tip, std::function<void()> run);

class CHSlider : public QWidget {
    Q_OBJECT

public:
    explicit CHSlider(QWidget* parent = nullptr);

    void SetRange(int first, int last);
    void SetPos(int value);
    [[nodiscard]] int Pos() const { return position_; }
    [[nodiscard]] int Minimum() const { return minimum_; }
    [[nodiscard]] int Maximum() const { return maximum_; }

signals:
    void pageLeft();
    void pageRight();
    void thumbTracked(int position);
    void thumbDropped(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    [[nodiscard]] QSize sizeHint() const override { return {200, kThumbHeight + 4}; }

private:
    static constexpr int kThumbWidth = 11;
    static constexpr int kThumbHeight = 14;

    [[nodiscard]] int Travel() const { return std::max(width() - kThumbWidth, 1); }
    [[nodiscard]] QRect ThumbRect() const;
    [[nodiscard]] int PosAt(int x) const;

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 100;
    int span_ = 100;
    bool dragging_ = false;
};

}  // namespace tickvane::chart
