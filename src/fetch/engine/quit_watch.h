#pragma once

#include <QObject>
#include <functional>

class QEvent;

namespace tickvane::fetch {

// Holds back a request to quit the program that arrives while long work lets events run, so that the work ends
// first and leaves nothing half written; the request is posted again when the watch ends, and the program then
// quits as it was asked. Without an application object, or off its thread, it watches nothing.
class QuitWatch final : public QObject {
public:
    // `met` is called when the first request arrives, from inside the event dispatch that brought it.
    explicit QuitWatch(std::function<void()> met);
    ~QuitWatch() override;
    QuitWatch(const QuitWatch&) = delete;
    QuitWatch& operator=(const QuitWatch&) = delete;

    [[nodiscard]] bool Met() const { return met_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onMet_;
    bool met_ = false;
};

}  // namespace tickvane::fetch
