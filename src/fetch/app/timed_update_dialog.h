#pragma once

#include <QDialog>
#include <chrono>
#include <optional>

#include "fetch/engine/update_session.h"
#include "marketdb/calendar/days.h"

class QLabel;
class QTimer;

namespace tickvane::fetch {

// "Timed Update": waits for the start time of a timed update, counting down, and ends with Accepted at that time or
// by Start, Rejected by Cancel. While minimised, its icon is a clock face with the start time's hands in red.
class CTimedUpdateDlg : public QDialog {
    Q_OBJECT

public:
    // `lastStart` is when the previous timed update began, so that one day starts once.
    CTimedUpdateDlg(marketdb::TimeOfDay start, std::optional<std::chrono::local_seconds> lastStart, Clock clock,
                    QWidget* parent = nullptr);

    // When the wait ended by the clock or by Start.
    [[nodiscard]] std::chrono::local_seconds StartedAt() const { return startedAt_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void Tick();

    Clock clock_;
    marketdb::TimeOfDay target_;
    std::chrono::local_seconds start_;
    std::chrono::local_seconds startedAt_{};
    QLabel* remaining_;
    QTimer* timer_;
    int drawnMinute_ = -1;
};

// The clock face: the current time's hands, and the start time's in red.
[[nodiscard]] QPixmap ClockFace(int size, marketdb::TimeOfDay now, marketdb::TimeOfDay target);

}  // namespace tickvane::fetch
