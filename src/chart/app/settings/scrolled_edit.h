#pragma once

#include <QLineEdit>
#include <optional>

// A bounded whole-number edit. Only digits can be typed; Up and Down ask the owner to step it (stepRequested), so a
// dialog can treat them as its scroll bar's arrows.
namespace tickvane::chart {

class CScrolledEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CScrolledEdit(QWidget* parent = nullptr);

    void SetRange(int low, int high);
    // A value outside the range becomes the low bound.
    void SetValue(int value);
    // The text as a number, not held to the range; nothing when it is none.
    [[nodiscard]] std::optional<int> Value() const;
    [[nodiscard]] int Low() const { return low_; }
    [[nodiscard]] int High() const { return high_; }
    // One up, at most the high bound; one down, at least the low bound.
    void StepUp();
    void StepDown();

signals:
    // +1 for Up, -1 for Down.
    void stepRequested(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int low_ = 1;
    int high_ = 1;
};

}  // namespace tickvane::chart
