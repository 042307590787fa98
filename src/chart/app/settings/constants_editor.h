#pragma once

#include <QWidget>
#include <optional>

#include "indicators/indicator.h"

class QLabel;
class QListWidget;
class QToolButton;

// The constants of one indicator: their list, the selected one's bounds and default, and its value. The "Change
// Indicator Constants" dialog and an indicator's properties both edit through it.
namespace tickvane::chart {

class CScrolledEdit;

enum class ConstantCheck { Stored, OutOfRange };

// Checks `value` against the constant's range and keeps it. `changed` is set when it differs from what was stored.
[[nodiscard]] ConstantCheck StoreConstant(indicators::IndConstant& constant, std::optional<int> value, bool& changed);

class ConstantsEditor : public QWidget {
    Q_OBJECT

public:
    explicit ConstantsEditor(QWidget* parent);

    // Whether the arrows run on from one end of the range to the other; they stop at the ends by default.
    void SetWrapping(bool wraps) { wraps_ = wraps; }

    // Shows the first `count` constants, the constant `selected` (held to them) chosen; none: "No constants".
    void Load(const indicators::ConstantArray& constants, int count, int selected = 0);
    // Keeps the shown value. False, after the range message and with the focus on the value, when it is out of range.
    [[nodiscard]] bool Save();

    [[nodiscard]] const indicators::ConstantArray& Constants() const { return constants_; }
    [[nodiscard]] int Count() const { return count_; }
    [[nodiscard]] int Selected() const { return selected_; }
    // Whether a value differs from what was loaded, or a step was taken.
    [[nodiscard]] bool Changed() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    [[nodiscard]] CScrolledEdit& ValueEdit() { return *value_; }
    [[nodiscard]] QListWidget& List() { return *list_; }

signals:
    // The user typed or stepped a value.
    void modified();

private:
    void ShowSelected();
    void SelectionChanged(int row);
    void Step(int direction);

    indicators::ConstantArray constants_{};
    int count_ = 0;
    int selected_ = -1;
    bool changed_ = false;
    bool wraps_ = false;
    QListWidget* list_;
    QLabel* low_;
    QLabel* high_;
    QLabel* default_;
    CScrolledEdit* value_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace tickvane::chart
