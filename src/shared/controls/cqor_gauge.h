#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

namespace tickvane::shared {

// A bar filled from the left in proportion to a position within a range, with the percentage over it.
class CQORGauge : public QWidget {
    Q_OBJECT

public:
    static constexpr QColor kDefaultFill{0, 255, 255};

    explicit CQORGauge(QWidget* parent = nullptr, QColor fill = kDefaultFill);

    void SetFill(QColor fill);
    // Whether a range of 0 shows "0%" on a white bar rather than nothing.
    void SetShowsEmptyRange(bool shows) { showsEmptyRange_ = shows; }

    void SetRange(std::int32_t range);
    void SetPos(std::int32_t position);
    [[nodiscard]] std::int32_t Range() const { return range_; }
    [[nodiscard]] std::int32_t Pos() const { return position_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    bool showsEmptyRange_ = false;
    std::int32_t range_ = 0;
    std::int32_t position_ = 0;
};

}  // namespace tickvane::shared
